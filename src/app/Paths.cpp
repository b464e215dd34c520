// Folder lookup by the XDG conventions; no folder is created here.
#include "app/Paths.h"

#include <cstdlib>
#include <filesystem>

namespace paths {

std::string executableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

std::string defaultAssetDir() { return executableDir() + "/assets"; }

static std::string xdg(const char* var, const char* fallback) {
    if (const char* v = std::getenv(var); v && *v == '/') return std::string(v) + "/nestmum2";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/" + fallback + "/nestmum2";
}

std::string userDataDir() { return xdg("XDG_DATA_HOME", ".local/share"); }
std::string userConfigDir() { return xdg("XDG_CONFIG_HOME", ".config"); }

}  // namespace paths

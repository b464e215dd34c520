// Folder lookup by the XDG conventions; no folder is created here.
#include "app/Paths.h"

#include <cstdlib>
#include <filesystem>

namespace paths {

// The kernel keeps /proc/self/exe pointing at the running binary, so the result depends on neither
// the working directory nor argv[0]. A failed read gives "." instead of an exception.
std::string executableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

// A folder counts only when library.pack is a regular file in it. With neither found, the build
// path comes back unchecked.
std::string assetDirBeside(const std::string& programDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string built = programDir + "/assets";
    if (fs::is_regular_file(built + "/library.pack", ec)) return built;
    const std::string installed = programDir + "/../share/nestmum2";
    // Folds the ".." as text: /opt/bin/../share/nestmum2 becomes /opt/share/nestmum2.
    if (fs::is_regular_file(installed + "/library.pack", ec)) return fs::path(installed).lexically_normal().string();
    return built;
}

std::string defaultAssetDir() { return assetDirBeside(executableDir()); }

static std::string xdg(const char* var, const char* fallback) {
    // A relative or empty value is passed over for HOME.
    if (const char* v = std::getenv(var); v && *v == '/') return std::string(v) + "/nestmum2";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/" + fallback + "/nestmum2";
}

std::string userDataDir() { return xdg("XDG_DATA_HOME", ".local/share"); }
std::string userConfigDir() { return xdg("XDG_CONFIG_HOME", ".config"); }

}  // namespace paths

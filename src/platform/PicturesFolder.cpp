// The pictures folder lookup and the exclusive write of a new picture file.
#include "platform/PicturesFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#if !defined(__EMSCRIPTEN__)
#include <spawn.h>
#include <sys/wait.h>
// posix_spawnp below is handed this environment explicitly, so the tool sees the same variables as
// the program.
extern char** environ;
#endif

namespace rt {

namespace {

// "/a/b//" becomes "/a/b", while a lone "/" stays, since stripping it would leave an empty path.
std::string withoutTrailingSlashes(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// An empty string is not absolute, so a variable set to nothing falls through to the next source
// just as an unset one does.
bool absolute(const std::string& p) { return !p.empty() && p.front() == '/'; }

// `xdg-user-dir PICTURES`: its first line, when it ran and ended well.
std::optional<std::string> runUserDirTool() {
#if defined(__EMSCRIPTEN__)
    return std::nullopt;
#else
    int out[2];
    // Close-on-exec keeps both original ends out of the tool; the copy that dup2 puts on its
    // stdout loses the flag and stays open.
    if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string prog = "xdg-user-dir", arg = "PICTURES";
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "xdg-user-dir", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // Closed before reading: while this process held a write end, read would never report the end
    // of the output.
    close(out[1]);
    std::string text;
    if (spawned == 0) {
        char buf[512];
        for (;;) {
            ssize_t n = read(out[0], buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            // Output past the cap is still read but dropped, so the tool cannot block on a full
            // pipe and leave waitpid hanging.
            if (text.size() < 8192) text.append(buf, size_t(n));
        }
    }
    close(out[0]);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    if (size_t nl = text.find('\n'); nl != std::string::npos) text.resize(nl);
    return text;
#endif
}

}  // namespace

// Only the tool's answer is checked with isFolder here; the other two come back unchecked with
// makeIfMissing set, and locate creates them.
PicturesFolder::Choice PicturesFolder::choose(const Sources& s, const std::function<bool(const std::string&)>& isFolder) {
    if (s.xdgPicturesDir && absolute(*s.xdgPicturesDir)) return {withoutTrailingSlashes(*s.xdgPicturesDir), true};
    // A relative or unset home becomes "", which rules out the last fallback below.
    const std::string home = absolute(s.home) ? withoutTrailingSlashes(s.home) : "";
    if (s.userDirTool && absolute(*s.userDirTool)) {
        const std::string tool = withoutTrailingSlashes(*s.userDirTool);
        // Both sides have lost their trailing slashes, so "/a/b/" from the tool still matches a
        // home of "/a/b".
        if (tool != home && tool != "/" && isFolder(tool)) return {tool, false};
    }
    if (!home.empty() && home != "/") return {home + "/Pictures", true};
    return {};
}

PicturesFolder::Sources PicturesFolder::fromEnvironment() {
    Sources s;
    if (const char* v = std::getenv("XDG_PICTURES_DIR")) s.xdgPicturesDir = v;
    if (const char* h = std::getenv("HOME")) s.home = h;
    // The variable decides alone when it can: the tool is not started for nothing.
    if (!(s.xdgPicturesDir && absolute(*s.xdgPicturesDir))) s.userDirTool = runUserDirTool();
    return s;
}

std::string PicturesFolder::locate(std::string* error) {
    namespace fs = std::filesystem;
    // The error_code overload turns a failed lookup into false instead of an exception.
    auto isFolder = [](const std::string& p) {
        std::error_code ec;
        return fs::is_directory(p, ec);
    };
    const Choice c = choose(fromEnvironment(), isFolder);
    if (c.folder.empty()) {
        if (error) *error = "there is no pictures folder (HOME is not set)";
        return {};
    }
    if (!isFolder(c.folder)) {
        std::error_code ec;
        if (c.makeIfMissing) fs::create_directories(c.folder, ec);
        // The folder itself decides, not ec: one that another program made in the meantime is
        // accepted.
        if (!isFolder(c.folder)) {
            if (error) *error = "cannot make the pictures folder " + c.folder + (ec ? ": " + ec.message() : "");
            return {};
        }
    }
    return c.folder;
}

std::string PicturesFolder::stampedName(const std::string& base, std::time_t when) {
    std::tm t{};
    localtime_r(&when, &t);
    // Formatted by hand rather than by strftime, whose web form alone is 2 KB of the page's
    // script as served.
    char stamp[64];
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 print as 2026-12.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return base + " " + stamp;
}

PicturesFolder::Written PicturesFolder::writeNew(const std::string& folder, const std::string& stem,
                                                 const std::vector<uint8_t>& bytes) {
    constexpr int MaxTries = 1000;
    for (int n = 1; n <= MaxTries; ++n) {
        const std::string path = folder + "/" + stem + (n > 1 ? " (" + std::to_string(n) + ")" : "") + ".png";
        // O_EXCL makes the check and the creation one step, so two writers cannot both get a name.
        // A symbolic link there also gives EEXIST, and the next number is tried.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return {"", "cannot write " + path + ": " + std::strerror(errno)};
        size_t done = 0;
        int failure = 0;
        while (done < bytes.size()) {
            ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                // A write that returns 0 sets no errno, so a full disk is reported in its place.
                failure = w < 0 ? errno : ENOSPC;
                break;
            }
            done += size_t(w);
        }
        // close can report a write error that was held back; an earlier failure keeps its own
        // reason.
        if (close(fd) != 0 && !failure) failure = errno;
        if (failure) {
            // This call created the file, so removing it costs the user nothing; the error was
            // saved in failure before unlink could change errno.
            unlink(path.c_str());
            return {"", "cannot write " + path + ": " + std::strerror(failure)};
        }
        return {path, ""};
    }
    return {"", "every name for " + stem + " in " + folder + " is taken"};
}

// The stamp is only as fine as a second, so a second save with the same base within it gets " (2)"
// from writeNew.
PicturesFolder::Written PicturesFolder::save(const std::string& base, const std::vector<uint8_t>& png, std::time_t when) {
    std::string error;
    const std::string folder = locate(&error);
    if (folder.empty()) return {"", error};
    return writeNew(folder, stampedName(base, when), png);
}

}  // namespace rt

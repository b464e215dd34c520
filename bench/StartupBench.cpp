// Desktop start-up: the time from the exec of the game to its first frame presented, over
// several launches, with the moments between (window, audio, assets, game) as the game
// marks them on the monotonic clock (NEST_MARK_START_UP), in the order they come: the game
// starts beside the window, and the sound device opens beside the game. Needs a display:
// bench/startup.sh runs it under Xvfb.
//   StartupBench [RUNS [PROGRAM...]]   RUNS launches of each PROGRAM in turn (10 of
//                               build/nestmum2 by default), one table per program
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

long long nowUs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

// One launch: the marks in microseconds after the exec, by name; empty when it failed.
std::vector<std::pair<std::string, long long>> launch(const std::string& program, const std::string& save) {
    int out[2];
    if (pipe(out) != 0) return {};
    const long long began = nowUs();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("NEST_MARK_START_UP", "1", 1);
        execl(program.c_str(), "nestmum2", "--frames", "1", "--save-dir", save.c_str(), (char*)nullptr);
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::vector<std::pair<std::string, long long>> marks;
    const std::string prefix = "nestmum2: ";
    for (size_t at = 0; (at = text.find(prefix, at)) != std::string::npos;) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at + prefix.size(), end - at - prefix.size());
        at = end;
        size_t us = line.rfind(" at ");
        if (us == std::string::npos || line.size() < 3 || line.compare(line.size() - 3, 3, " us") != 0) continue;
        marks.emplace_back(line.substr(0, us), std::atoll(line.c_str() + us + 4) - began);
    }
    return marks;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    std::vector<std::string> programs;
    for (int i = 2; i < argc; ++i) programs.push_back(argv[i]);
    if (programs.empty()) programs.push_back(NEST_BINARY_DIR "/nestmum2");
    const std::filesystem::path save = std::filesystem::temp_directory_path() / ("nestmum2-startup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(save);
    // Launches alternate between the programs, so that a load on the machine falls on each alike.
    std::vector<std::vector<std::string>> order(programs.size());
    std::vector<std::map<std::string, std::vector<double>>> ms(programs.size());
    for (int r = 0; r < runs; ++r)
        for (size_t p = 0; p < programs.size(); ++p) {
            auto marks = launch(programs[p], save.string());
            // The sound device may finish opening after the first frame: its moment comes later.
            const bool shown = std::any_of(marks.begin(), marks.end(), [](auto& m) { return m.first == "first frame presented"; });
            if (!shown) {
                std::fprintf(stderr, "StartupBench: launch %d of %s showed no frame\n", r + 1, programs[p].c_str());
                std::filesystem::remove_all(save);
                return 1;
            }
            for (auto& [name, us] : marks) {
                if (!ms[p].count(name)) order[p].push_back(name);
                ms[p][name].push_back(double(us) / 1000.0);
            }
        }
    std::filesystem::remove_all(save);
    for (size_t p = 0; p < programs.size(); ++p) {
        std::printf("%s: desktop start-up over %d launches, ms after the exec\n%-24s %8s %8s %8s\n", programs[p].c_str(), runs, "moment",
                    "min", "median", "max");
        for (const std::string& name : order[p]) {
            std::vector<double>& v = ms[p][name];
            std::sort(v.begin(), v.end());
            std::printf("%-24s %8.1f %8.1f %8.1f\n", name.c_str(), v.front(), v[v.size() / 2], v.back());
        }
    }
    return 0;
}

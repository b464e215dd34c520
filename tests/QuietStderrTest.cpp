// Stderr held while the sound device opens beside the game: the back ends' lines are
// dropped, and the game's own lines written meanwhile, from any thread, come out after.
#ifdef NEST_HAS_DESKTOP
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/desktop/QuietStderr.h"
#include "runtime/Report.h"

TEST(QuietStderr, KeepsTheGamesLinesAndDropsTheBackEnds) {
    namespace fs = std::filesystem;
    const fs::path file = fs::temp_directory_path() / ("nest-quiet-" + std::to_string(::getpid()) + ".txt");
    std::fflush(stderr);
    const int real = ::dup(STDERR_FILENO);
    const int out = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(out, 0);
    ::dup2(out, STDERR_FILENO);
    ::close(out);
    rt::reportToStderr("before");
    {
        rt::QuietStderr quiet;
        std::fputs("ALSA lib confmisc.c:855:(parse_card) cannot find card '0'\n", stderr);
        std::thread([] { rt::reportToStderr("said by the game meanwhile"); }).join();
        std::fputs("nestmum2 in the middle of a back end's line, not at its start\n", stderr);
        rt::reportToStderr("and another");
    }
    rt::reportToStderr("after");
    ::dup2(real, STDERR_FILENO);
    ::close(real);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(file);
    EXPECT_EQ(text.str(), "nestmum2: before\nnestmum2: said by the game meanwhile\nnestmum2: and another\nnestmum2: after\n");
}
#endif

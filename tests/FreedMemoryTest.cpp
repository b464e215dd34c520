// The window manager's request to reclaim memory gives the heap's freed memory back to the
// system: after a screen's pages are freed, the allocator no longer sits on them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include <memory>
#include <vector>

#include "platform/headless/HeadlessSystem.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

bool underSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

// Pages of the process in memory (the second field of /proc/self/statm).
long residentPages() {
    std::ifstream in("/proc/self/statm");
    long size = 0, resident = 0;
    in >> size >> resident;
    return resident;
}

}  // namespace

TEST(FreedMemory, AReclaimRequestGivesFreedHeapBack) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "only glibc's allocator is asked";
#else
    if (underSanitizer()) GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
    // Blocks under the allocator's mmap threshold come from the heap, as a page's many
    // small neighbours do; freed, they stay with the allocator until it is asked.
    std::vector<std::unique_ptr<char[]>> blocks;
    std::vector<std::unique_ptr<char[]>> keep;  // small neighbours that pin the heap's top
    for (int i = 0; i < 512; ++i) {
        blocks.emplace_back(new char[64 * 1024]);
        std::memset(blocks.back().get(), i, 64 * 1024);
        keep.emplace_back(new char[64]);
    }
    blocks.clear();
    ASSERT_GT(mallinfo2().fordblks, size_t(16) << 20) << "the freed blocks did not stay with the allocator";
    const long before = residentPages();
    rt::HeadlessSystem system;
    system.reclaimMemory();
    EXPECT_EQ(system.reclaimCount(), 1);
    const long pageKb = sysconf(_SC_PAGESIZE) / 1024;
    EXPECT_GT((before - residentPages()) * pageKb, 16 * 1024) << "the freed heap was not given back";
#endif
}

// glibc's malloc_trim and its mmap threshold; other C libraries keep their own counsel.
#include "platform/FreedMemory.h"

#include <cstdlib>  // defines __GLIBC__ under glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rt {

#if defined(__GLIBC__)
namespace {
// Blocks of 128 KiB and more (atlas pages, decoded sounds, the decoders' buffers) are mapped
// on their own and unmapped when freed, at once. glibc's default raises this threshold to
// the size of every mapped block freed, so after the first page was let go the next pages
// came from the heap, whose freed middle stays resident until a trim. Set before main()
// runs, in every program that links this file.
const bool g_largeBlocksApart = mallopt(M_MMAP_THRESHOLD, 128 * 1024) != 0;
}  // namespace
#endif

void returnFreedMemory() {
#if defined(__GLIBC__)
    (void)g_largeBlocksApart;
    malloc_trim(0);
#endif
}

}  // namespace rt

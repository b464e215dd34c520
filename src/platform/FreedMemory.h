// Gives the heap's freed memory back to the system. The allocator keeps what the program
// frees for its next requests; after a screen's atlas pages (megabytes each) are freed that
// is most of the heap, and it would stay resident for the rest of the run.
#pragma once

namespace rt {

void returnFreedMemory();  // a no-op where the allocator offers no way

}  // namespace rt

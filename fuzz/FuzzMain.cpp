// The libFuzzer entry of one harness, chosen when built (NEST_FUZZ_HARNESS, a name of
// FuzzTargets::all()); every harness program is this file.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzTargets.h"

namespace {

FuzzTargets::Target target() {
    static const FuzzTargets::Target chosen = [] {
        for (const auto& h : FuzzTargets::all())
            if (std::strcmp(h.name, NEST_FUZZ_HARNESS) == 0) return h.run;
        std::fprintf(stderr, "no fuzz harness named %s\n", NEST_FUZZ_HARNESS);
        std::abort();
    }();
    return chosen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    target()(data, size);
    return 0;
}

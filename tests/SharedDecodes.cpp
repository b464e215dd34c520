// Nearly every test starts a game on the real asset pack, and decoding its atlas pages was
// most of each start. Within one test process each page is decoded once: the decoded pixels
// are copied out to each page that asks, so no test can change them for another.
#include <gtest/gtest.h>

#include "values/DecodeMemo.h"

namespace {

class ShareDecodes : public ::testing::Environment {
public:
    void SetUp() override { rt::DecodeMemos::keep(true); }
    void TearDown() override { rt::DecodeMemos::keep(false); }
};

[[maybe_unused]] ::testing::Environment* const s_shareDecodes = ::testing::AddGlobalTestEnvironment(new ShareDecodes);

}  // namespace

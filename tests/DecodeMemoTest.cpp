// Decodes kept by their bytes (switched on for the whole test process): the same bytes give
// the same pixels however often they are decoded, other bytes of the same size are decoded
// for themselves, and what one decode hands out can be changed without reaching the next.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "TempFolder.h"
#include "values/DecodeMemo.h"
#include "values/ImageCodec.h"

namespace {

std::vector<uint8_t> pngOf(const rt::Image& image, const TempFolder& dir) {
    const std::string file = (dir.path() / "image.png").string();
    EXPECT_TRUE(rt::writePngFile(file, image));
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

struct KeptDecodes {
    explicit KeptDecodes(bool on) : m_was(rt::DecodeMemos::kept()) { rt::DecodeMemos::keep(on); }
    ~KeptDecodes() { rt::DecodeMemos::keep(m_was); }
    bool m_was;
};

TEST(DecodeMemo, TheSameBytesGiveTheSamePixelsAndChangesToACopyStayInIt) {
    TempFolder dir;
    rt::Image red(3, 2, 0xFFFF0000), blue(3, 2, 0xFF0000FF);
    const std::vector<uint8_t> redPng = pngOf(red, dir), bluePng = pngOf(blue, dir);
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "kept" : "not kept");
        KeptDecodes keep(on);
        rt::Image first;
        ASSERT_TRUE(rt::decodePng(redPng.data(), redPng.size(), first));
        EXPECT_EQ(first.pixels, red.pixels);
        first.setPixel(0, 0, 0xFF00FF00);  // what a page does to its pixels stays with it
        rt::Image again, other;
        ASSERT_TRUE(rt::decodePng(redPng.data(), redPng.size(), again));
        EXPECT_EQ(again.pixels, red.pixels);
        ASSERT_TRUE(rt::decodePng(bluePng.data(), bluePng.size(), other));
        EXPECT_EQ(other.pixels, blue.pixels);
        std::vector<uint8_t> broken = redPng;
        broken.resize(broken.size() / 2);
        rt::Image none;
        EXPECT_FALSE(rt::decodePng(broken.data(), broken.size(), none));
    }
}

TEST(DecodeMemo, SwitchingOffForgetsWhatWasKept) {
    KeptDecodes keep(true);
    rt::DecodeMemo<int> memo;
    const uint8_t bytes[] = {1, 2, 3};
    memo.add(bytes, sizeof bytes, std::make_shared<const int>(7));
    ASSERT_NE(memo.find(bytes, sizeof bytes), nullptr);
    EXPECT_EQ(*memo.find(bytes, sizeof bytes), 7);
    const uint8_t sameSize[] = {1, 2, 4};
    EXPECT_EQ(memo.find(sameSize, sizeof sameSize), nullptr);
    rt::DecodeMemos::keep(false);
    EXPECT_EQ(memo.find(bytes, sizeof bytes), nullptr);
    memo.add(bytes, sizeof bytes, std::make_shared<const int>(8));
    rt::DecodeMemos::keep(true);
    EXPECT_EQ(memo.find(bytes, sizeof bytes), nullptr);
}

}  // namespace

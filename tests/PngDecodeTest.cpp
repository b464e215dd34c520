// Decoding the PNG of an atlas page: an empty image-data chunk ahead of the real one (legal,
// and found by the page fuzzer) decodes to the same pixels, with nothing read from a buffer
// the decoder has not made yet.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "TempFolder.h"
#include "values/ImageCodec.h"

namespace {

std::vector<uint8_t> encoded(const rt::Image& image) {
    TempFolder dir;
    const std::string file = (dir.path() / "page.png").string();
    EXPECT_TRUE(rt::writePngFile(file, image));
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(PngDecode, AnEmptyImageDataChunkAddsNothing) {
    rt::Image art(9, 5);
    for (size_t i = 0; i < art.pixels.size(); ++i) art.pixels[i] = 0xFF000000u | uint32_t(i * 0x030507u);
    const std::vector<uint8_t> plain = encoded(art);
    // After the signature (8 bytes) and the header chunk (25): length 0, "IDAT", its CRC.
    std::vector<uint8_t> padded = plain;
    const uint8_t empty[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    padded.insert(padded.begin() + 33, std::begin(empty), std::end(empty));
    for (const std::vector<uint8_t>* bytes : std::vector<const std::vector<uint8_t>*>{&plain, &padded}) {
        rt::Image decoded;
        ASSERT_TRUE(rt::decodePng(bytes->data(), bytes->size(), decoded));
        EXPECT_EQ(decoded.width, 9);
        EXPECT_TRUE(decoded.pixels == art.pixels);
    }
}

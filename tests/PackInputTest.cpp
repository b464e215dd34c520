// The asset packs against damaged and hostile bytes: every fault is one clear message that
// names the file, the library stays as it was, and nothing throws, crashes or converts an
// out-of-range number. The Vorbis cases are real game sounds with one header field changed.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/AssetPack.h"
#include "runtime/Library.h"
#include "runtime/OggVorbisCheck.h"
#include "runtime/SoundBank.h"

namespace {

const std::string Tail = R"(,"pages":[],"drawings":[],"fonts":[],"symbols":[])";

std::string symbolPack(const std::string& symbol) {
    return R"({"format":1,"pages":[],"drawings":[],"fonts":[],"symbols":[)" + symbol + "]}";
}

TEST(PackInput, HostileLibraryPacksAreRefusedWithOneMessage) {
    const std::string child = R"({"kind":"symbol","ref":"x","span":[1,2],"keys":[[1,0,0,1,1,0,1,0]]})";
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"format as a text", R"({"format":"1"})" , "format \"1\" is not known"},
        {"format as an object", R"({"format":{"v":1}})", "is not known"},
        {"no format", R"({"pages":[]})", "format (none) is not known"},
        {"frames beyond any int", symbolPack(R"({"name":"a","frames":1e300,"labels":{},"actions":[],"children":[]})"), "frames must be a whole number"},
        {"frames of 2^64-1", symbolPack(R"({"name":"a","frames":18446744073709551615,"labels":{},"actions":[],"children":[]})"), "frames must be"},
        {"negative label frame", symbolPack(R"({"name":"a","frames":2,"labels":{"x":-3},"actions":[],"children":[]})"), "label frame must be"},
        {"fractional span", symbolPack(R"({"name":"a","frames":2,"labels":{},"actions":[],"children":[{"kind":"symbol","span":[1.5,2],"keys":[]}]})"), "span start must be"},
        {"infinite-ish transform", symbolPack(R"({"name":"a","frames":2,"labels":{},"actions":[],"children":[{"kind":"symbol","span":[1,2],"keys":[[1,1e308,0,1,1,0,1,0]]}]})"), "x must be a number"},
        {"a key row cut short", symbolPack(R"({"name":"a","frames":2,"labels":{},"actions":[],"children":[{"kind":"symbol","span":[1,2],"keys":[[1,0]]}]})"), "keyframe has too few entries"},
        {"labels as a list", symbolPack(R"({"name":"a","frames":2,"labels":[1],"actions":[],"children":[]})"), "labels must be an object"},
        {"text colour out of range", symbolPack(R"({"name":"a","frames":2,"labels":{},"actions":[],"children":[{"kind":"text","span":[1,2],"keys":[],"text":{"color":-1}}]})"), "color must be"},
        {"drawing on a page that is not there", R"({"format":1,"pages":[],"drawings":[{"name":"d","page":99999999999,"src":[1,1,1,1],"at":[0,0,1,1]}],"fonts":[],"symbols":[]})", "drawing page must be"},
        {"kerning of a huge code", R"({"format":1,"pages":[],"drawings":[],"fonts":[{"font":"f","size":1,"ascent":1,"descent":0,"glyphs":[],"kerning":[[1e20,1,0]]}],"symbols":[]})", "kerning code must be"},
        {"pages as a number", R"({"format":1,"pages":5,"drawings":[],"fonts":[],"symbols":[]})", "pages must be a list"},
        {"nested far too deep", R"({"format":1,"x":)" + std::string(100000, '[') + std::string(100000, ']') + Tail + "}", "nested deeper than 64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::Library lib;
        std::string error;
        EXPECT_FALSE(rt::AssetPack::loadFromMemory(c.text, [](const std::string&) { return std::nullopt; }, lib, &error, "x.pack"));
        EXPECT_EQ(error.rfind("x.pack: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_TRUE(lib.symbolNames().empty());
    }
    // The sound pack's own values still read.
    rt::Library lib;
    std::string error;
    EXPECT_TRUE(rt::AssetPack::loadFromMemory(symbolPack(R"({"name":"a","frames":2,"labels":{"x":2},"actions":[],"children":[)" + child + "]}"),
                                              [](const std::string&) { return std::nullopt; }, lib, &error, "x.pack"))
        << error;
}

// ---- sounds.pack ----------------------------------------------------------------------

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// The first Ogg Vorbis sound of the built bank.
std::vector<uint8_t> gameOgg() {
    std::ifstream in(NEST_BINARY_DIR "/assets/sounds.pack", std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    size_t at = 12;
    for (uint32_t i = 0, n = le32(b.data() + 8); i < n; ++i) {
        at += 4 + le32(b.data() + at);
        const uint16_t encoding = uint16_t(b[at + 6] | b[at + 7] << 8);
        const uint32_t length = le32(b.data() + at + 8);
        at += 12;
        if (encoding == 1) return std::vector<uint8_t>(b.begin() + long(at), b.begin() + long(at + length));
        at += length;
    }
    return {};
}

size_t pageLength(const std::vector<uint8_t>& ogg, size_t page) {
    size_t body = 0;
    for (int i = 0; i < ogg[page + 26]; ++i) body += ogg[page + 27 + size_t(i)];
    return 27 + ogg[page + 26] + body;
}

void reseal(std::vector<uint8_t>& ogg, size_t page) {
    put32(ogg.data() + page + 22, 0);
    put32(ogg.data() + page + 22, rt::OggVorbisCheck::crc(ogg.data() + page, pageLength(ogg, page)));
}

std::vector<uint8_t> bankOf(const std::string& name, const std::vector<uint8_t>& ogg) {
    std::vector<uint8_t> b{'N', 'S', 'N', 'D', 1, 0, 0, 0, 1, 0, 0, 0};
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    u32(uint32_t(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    u32(22050);
    b.insert(b.end(), {1, 0, 1, 0});
    u32(uint32_t(ogg.size()));
    b.insert(b.end(), ogg.begin(), ogg.end());
    return b;
}

TEST(PackInput, HostileVorbisIsRejectedBeforeOrBoundedInsideTheDecoder) {
    const std::vector<uint8_t> ogg = gameOgg();
    ASSERT_GT(ogg.size(), 100u);
    const size_t second = pageLength(ogg, 0);                 // comment and setup headers
    const size_t comment = second + 27 + ogg[second + 26];    // "\3vorbis", vendor length, vendor, count
    const size_t count = comment + 7 + 4 + le32(ogg.data() + comment + 7);
    size_t setup = comment;
    for (size_t i = 0, body = 0; i < ogg[second + 26]; ++i) {  // the comment packet's last lacing value
        body += ogg[second + 27 + i];
        if (ogg[second + 27 + i] < 255) { setup = comment + body; break; }
    }
    ASSERT_EQ(std::memcmp(ogg.data() + setup, "\5vorbis", 7), 0);

    struct Case {
        const char* what;
        std::vector<uint8_t> ogg;
        const char* message;
    } cases[] = {
        // Made the decoder allocate for a billion comments, fail, and dereference null.
        {"a billion comments", [&] { auto o = ogg; put32(o.data() + count, 0x40000000); reseal(o, second); return o; }(),
         "a comment header that does not fit"},
        // A codebook of 16 million entries: its code lengths run past the packet.
        {"a codebook of 16M entries", [&] { auto o = ogg; o[setup + 13] = o[setup + 14] = o[setup + 15] = 0xFF; reseal(o, second); return o; }(),
         "codebooks the decoder cannot size safely"},
        {"a changed byte", [&] { auto o = ogg; o[o.size() / 2] ^= 0x40; return o; }(), "bad page checksum"},
        {"cut short", std::vector<uint8_t>(ogg.begin(), ogg.end() - 10), "cut-off page"},
        {"bytes after the end", [&] { auto o = ogg; o.insert(o.end(), 30, 0); return o; }(), "data after the last page"},
        {"three channels", [&] { auto o = ogg; o[27 + 1 + 11] = 3; reseal(o, 0); return o; }(), "not mono or stereo"},
        {"ten hours long", [&] {
             auto o = ogg;
             size_t last = 0;
             for (size_t p = 0; p < o.size(); p += pageLength(o, p)) last = p;
             put32(o.data() + last + 6, 0x7FFFFFFF);
             reseal(o, last);
             return o;
         }(), "longer than a game sound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> b = bankOf("b.wav", c.ogg);
        rt::Library lib;
        std::string error;
        EXPECT_FALSE(rt::SoundBank::loadBytes(b.data(), b.size(), lib, &error));
        EXPECT_EQ(error.rfind("b.wav: undecodable Ogg Vorbis data", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(lib.soundNames().empty());
    }
    // Found by the fuzzer: a codebook whose lookup size the decoder computed with a float to
    // int conversion out of range. Its checksums are the fuzzer's, so they are not checked.
    {
        std::ifstream in(NEST_SOURCE_DIR "/fuzz/corpus/sounds_pack/codebook-lookup-overflow.pack", std::ios::binary);
        const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
        ASSERT_FALSE(b.empty());
        rt::OggVorbisCheck::verifyChecksums = false;
        rt::Library lib;
        std::string error;
        EXPECT_FALSE(rt::SoundBank::loadBytes(b.data(), b.size(), lib, &error));
        rt::OggVorbisCheck::verifyChecksums = true;
        EXPECT_NE(error.find("codebooks the decoder cannot size safely"), std::string::npos) << error;
    }
    // Unchanged, it decodes; a name made to drive the terminal is masked in the message.
    const std::vector<uint8_t> good = bankOf("b.wav", ogg);
    rt::Library lib;
    std::string error;
    EXPECT_TRUE(rt::SoundBank::loadBytes(good.data(), good.size(), lib, &error)) << error;
    auto cut = ogg;
    cut.resize(cut.size() - 1);
    const std::vector<uint8_t> named = bankOf("\x1b[2J\nforged line " + std::string(500, 'x'), cut);
    EXPECT_FALSE(rt::SoundBank::loadBytes(named.data(), named.size(), lib, &error));
    EXPECT_EQ(error.find('\x1b'), std::string::npos);
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_LT(error.size(), 200u) << error;
}

}  // namespace

// The asset packs against damaged and hostile bytes: every fault is one clear message that
// names the file, the library stays as it was, and nothing throws, crashes or converts an
// out-of-range number. What the compiler writes reads back exactly. The Vorbis cases are real game sounds with one header field changed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "runtime/AssetPack.h"
#include "runtime/ByteWriter.h"
#include "runtime/Font.h"
#include "runtime/LibraryFile.h"
#include "runtime/Library.h"
#include "runtime/OggVorbisCheck.h"
#include "runtime/SoundBank.h"

namespace {

// A pack that reads: one page still to come, a drawing on it, a font strike and a symbol
// with a label, an action and a child. Each hostile case below changes one thing of it.
rt::LibraryFile goodPack() {
    rt::LibraryFile f;
    f.pages.push_back({"page.png", 64, 64});
    // The 8 by 8 drawing fits its 64 by 64 page. The case that moves srcX to 60 makes it reach 68.
    f.drawings.push_back({"d", 0, 1, 1, 8, 8, {0, 0, 8, 8}});
    f.strikes.push_back({"sans", 12, 9.5, -2.5, {{'A', 0, 10, 1, 5, 7, 0, -7, 6.25}}, {{'A', 'V', -0.75}}});
    rt::SymbolDef s;
    s.name = "a";
    s.totalFrames = 2;
    s.labels["x"] = 2;
    // The action jumps to the label set just above, and the child below refers to the drawing by
    // its name, so the pack is consistent in itself.
    s.actions.emplace(2, rt::FrameAction{rt::FrameAction::Kind::GotoAndPlay, 0, "x"});
    rt::ChildDef c;
    c.kind = rt::ChildKind::Drawing;
    c.ref = "d";
    c.lastFrame = 2;
    c.keyframes.push_back({1, {1.5, -2, 1, 1, 0, 0.25}, true});
    s.children.push_back(c);
    f.symbols.push_back(s);
    return f;
}

// Applies one change to the good pack before encoding. The encoder writes the bad value as it
// stands, with counts and lengths still matching, so the reader meets just that one fault. Faults
// in the counts or lengths themselves are written by hand from head().
template <class Change>
std::vector<uint8_t> changed(Change change) {
    rt::LibraryFile f = goodPack();
    change(f);
    return f.encode();
}

// The start of a pack, as the reader meets it: magic, version, atlas scale.
rt::ByteWriter head(int version = rt::LibraryFile::Version) {
    rt::ByteWriter w;
    w.raw(rt::LibraryFile::Magic, 4);
    w.varint(uint64_t(version));
    w.integer(1);
    return w;
}

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// The page reader handed in finds no bytes for any file, which the good pack survives because its
// page may still be to come. The last argument is the name that messages must start with.
bool load(const std::vector<uint8_t>& bytes, rt::Library& lib, std::string& error) {
    return rt::AssetPack::loadFromMemory(bytes, [](const std::string&) { return std::vector<uint8_t>{}; }, lib, &error, "x.pack");
}

TEST(PackInput, HostileLibraryPacksAreRefusedWithOneMessage) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Only a part of the expected message. The loop below checks the prefix and the single
        // line separately.
        const char* message;
    } cases[] = {
        {"the old text form", bytesOf(R"({"format":1,"pages":[],"drawings":[],"fonts":[],"symbols":[]})"), "not an asset pack"},
        {"nothing", {}, "not an asset pack"},
        {"another version", head(7).take(), "asset pack format 7 is not known"},
        {"no version", bytesOf("NLIB"), "format (none) is not known"},
        {"frames beyond the range", changed([](auto& f) { f.symbols[0].totalFrames = 200000; }), "frames must be a whole number from 1 to 100000"},
        {"frames of 2^63", [] {
             // Three empty lists for pages, drawings and strikes lead to one symbol named "a",
             // whose frame count is the fault.
             auto w = head();
             for (int list = 0; list < 3; ++list) w.varint(0);
             w.varint(1);
             w.text("a");
             // This is 2^63 - 1, which rounds up to 2^63 as a double, a value that no long long
             // can hold.
             w.integer(std::numeric_limits<long long>::max());
             return w.take();
         }(), "frames must be"},
        {"negative label frame", changed([](auto& f) { f.symbols[0].labels["x"] = -3; }), "label frame must be"},
        {"an infinite transform", changed([&](auto& f) { f.symbols[0].children[0].keyframes[0].transform.x = inf; }), "x must be a number"},
        {"a transform that is no number", changed([](auto& f) { f.symbols[0].children[0].keyframes[0].transform.y = std::nan(""); }), "y must be a number"},
        {"alpha above one", changed([](auto& f) { f.symbols[0].children[0].keyframes[0].transform.alpha = 1.5; }), "alpha must be a number from 0"},
        {"an unknown child kind", changed([](auto& f) { f.symbols[0].children[0].kind = rt::ChildKind(7); }), "child kind must be from 0 to 2"},
        {"an unknown action", changed([](auto& f) { f.symbols[0].actions.begin()->second.kind = rt::FrameAction::Kind(9); }), "action must be from 0 to 4"},
        {"a drawing on a page far away", changed([](auto& f) { f.drawings[0].page = 99999999; }), "drawing page must be"},
        {"a drawing on a page that is not there", changed([](auto& f) { f.drawings[0].page = 5; }), "page 5 does not exist"},
        {"a drawing outside its page", changed([](auto& f) { f.drawings[0].srcX = 60; }), "drawing d lies outside its atlas page"},
        {"kerning of a code beyond Unicode", changed([](auto& f) { f.strikes[0].kerning[0].first = 0x110000; }), "kerning code must be"},
        {"a page file outside the folder", changed([](auto& f) { f.pages[0].file = "../x.png"; }), "is not a plain file name"},
        {"a count larger than the file", [] {
             auto w = head();
             // Claims 2^40 pages with nothing behind the count, so the count has to be compared
             // with the bytes left and not used to reserve room.
             w.varint(uint64_t(1) << 40);
             return w.take();
         }(), "pages count is larger than the rest of the file"},
        {"a text longer than the file", [] {
             auto w = head();
             w.varint(1);
             // One page follows, and its file name claims a billion bytes.
             w.varint(1000000000);
             return w.take();
         }(), "page file is longer than the rest of the file"},
        {"a number of eleven bytes", [] {
             auto w = head();
             // At seven bits a byte, a 64-bit number needs ten bytes at most. Here eleven come
             // with the continuation bit set in each.
             for (int i = 0; i < 11; ++i) w.byte(0xFF);
             return w.take();
         }(), "pages is longer than any number"},
        {"a number with an unknown marker", [] {
             auto w = head();
             w.varint(0);
             w.varint(0);
             w.varint(1);
             w.text("f");
             // After no pages, no drawings and one strike named "f", the size begins with a marker
             // that stands for no kind of number.
             w.varint(3);
             return w.take();
         }(), "font size is no number"},
        {"bytes after the last symbol", [] {
             auto b = goodPack().encode();
             b.push_back(0);
             return b;
         }(), "the last symbol is followed by more bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::Library lib;
        std::string error;
        EXPECT_FALSE(load(c.bytes, lib, error));
        // Finding the name at position 0 makes this a test of how the message starts.
        EXPECT_EQ(error.rfind("x.pack: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // A fault late in the pack must not leave symbols read before it in the library.
        EXPECT_TRUE(lib.symbolNames().empty());
    }
}

TEST(PackInput, APackCutShortAnywhereIsRefused) {
    const std::vector<uint8_t> whole = goodPack().encode();
    // Tries each length from 0 to one byte short of the whole. The full length is left out because
    // that pack loads. A new optional field at the end of the format would make this fail, as the
    // pack without it would read as complete.
    for (size_t n = 0; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        rt::Library lib;
        std::string error;
        EXPECT_FALSE(load(std::vector<uint8_t>(whole.begin(), whole.begin() + long(n)), lib, error));
        EXPECT_EQ(error.rfind("x.pack: ", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_TRUE(lib.symbolNames().empty());
    }
}

// What the compiler writes reads back exactly: every number bit for bit, whatever its kind.
TEST(PackInput, APackReadsBackAsWritten) {
    rt::LibraryFile f = goodPack();
    // Values that a shortened number form could spoil: fractions with no exact binary form, the
    // negative zero, the smallest double above zero, and whole numbers on both sides of zero.
    const double exact[] = {0.1, -0.0, 7, -3, 999999.5, 4.9e-324, -1e6, 1e6, 0.30000000000000004, 2.5e-7};
    // A reference into f, so the keyframes added here are encoded and later serve as the expected
    // values too.
    auto& keys = f.symbols[0].children[0].keyframes;
    // Alpha stays at 0.5 because it has a range of its own, and most of these values would be
    // refused there.
    for (double v : exact) keys.push_back({2, {v, v, v, v, v, 0.5}, false});
    // The name holds a dash of three UTF-8 bytes, so its length in bytes differs from its length
    // in characters.
    f.symbols[0].children[0].instanceName = "with a name \xE2\x80\x94 and more";
    const std::vector<uint8_t> bytes = f.encode();
    const rt::LibraryFile back = rt::LibraryFile::decode(bytes.data(), bytes.size());
    ASSERT_EQ(back.symbols.size(), 1u);
    const rt::ChildDef& c = back.symbols[0].children[0];
    ASSERT_EQ(c.keyframes.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const rt::Transform& a = keys[i].transform;
        const rt::Transform& b = c.keyframes[i].transform;
        for (auto [x, y] : {std::pair{a.x, b.x}, {a.y, b.y}, {a.scaleX, b.scaleX}, {a.rotation, b.rotation}, {a.alpha, b.alpha}})
            EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << x << " read back as " << y;
        EXPECT_EQ(keys[i].tween, c.keyframes[i].tween);
    }
    EXPECT_EQ(c.instanceName, f.symbols[0].children[0].instanceName);
    EXPECT_EQ(back.symbols[0].actions.begin()->second.label, "x");
    EXPECT_EQ(back.strikes[0].kerning[0].adjust, -0.75);
    EXPECT_EQ(back.drawings[0].placement, (rt::Rect{0, 0, 8, 8}));

    rt::Library lib;
    std::string error;
    // The same pack must also pass the full load, since decoding alone does not show that the
    // library can find the symbol and the font by name.
    ASSERT_TRUE(load(f.encode(), lib, error)) << error;
    ASSERT_TRUE(lib.symbol("a"));
    EXPECT_EQ(lib.symbol("a")->labels.at("x"), 2);
    ASSERT_TRUE(lib.font("sans"));
    EXPECT_EQ(lib.font("sans")->strikeFor(12)->kern('A', 'V'), -0.75);
}

// ---- sounds.pack ----------------------------------------------------------------------

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
// Writes the low byte first, as le32 reads it: 0x40000000 becomes 00 00 00 40. It overwrites in
// place, so four bytes must already be there.
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// The first Ogg Vorbis sound of the built bank.
std::vector<uint8_t> gameOgg() {
    std::ifstream in(NEST_BINARY_DIR "/assets/sounds.pack", std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    // The sounds begin after 12 bytes: magic, version and the count, which is read at offset 8.
    size_t at = 12;
    for (uint32_t i = 0, n = le32(b.data() + 8); i < n; ++i) {
        // Skips the name with its length. The 12 bytes that follow hold the rate, two 16-bit
        // fields, of which the second is the encoding, and the data length.
        at += 4 + le32(b.data() + at);
        const uint16_t encoding = uint16_t(b[at + 6] | b[at + 7] << 8);
        const uint32_t length = le32(b.data() + at + 8);
        at += 12;
        if (encoding == 1) return std::vector<uint8_t>(b.begin() + long(at), b.begin() + long(at + length));
        at += length;
    }
    // With no Vorbis sound in the bank the result is empty, and the size check at the start of the
    // test stops there.
    return {};
}

// An Ogg page has a fixed header of 27 bytes whose last byte counts the lacing values. The values
// follow, and their sum is the body's length. Two values of 255 and 10 give 27 + 2 + 265 = 294
// bytes.
size_t pageLength(const std::vector<uint8_t>& ogg, size_t page) {
    size_t body = 0;
    for (int i = 0; i < ogg[page + 26]; ++i) body += ogg[page + 27 + size_t(i)];
    return 27 + ogg[page + 26] + body;
}

// The checksum is computed with its own field at zero, so the field is cleared first. Any edit to
// a page needs this afterwards, or the reader stops at the checksum and never reaches the check
// the case is meant for.
void reseal(std::vector<uint8_t>& ogg, size_t page) {
    put32(ogg.data() + page + 22, 0);
    put32(ogg.data() + page + 22, rt::OggVorbisCheck::crc(ogg.data() + page, pageLength(ogg, page)));
}

// Wraps the bytes as a bank of one sound, in the layout that gameOgg walks. The data length is
// taken from the bytes given, so the bank itself is well formed and the damage lies inside the Ogg
// data alone.
std::vector<uint8_t> bankOf(const std::string& name, const std::vector<uint8_t>& ogg) {
    std::vector<uint8_t> b{'N', 'S', 'N', 'D', 1, 0, 0, 0, 1, 0, 0, 0};
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    u32(uint32_t(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    u32(22050);
    // The second pair is the encoding, where 1 means Ogg Vorbis.
    b.insert(b.end(), {1, 0, 1, 0});
    u32(uint32_t(ogg.size()));
    b.insert(b.end(), ogg.begin(), ogg.end());
    return b;
}

TEST(PackInput, HostileVorbisIsRejectedBeforeOrBoundedInsideTheDecoder) {
    const std::vector<uint8_t> ogg = gameOgg();
    ASSERT_GT(ogg.size(), 100u);
    // The offsets below are worked out from the sound itself, because the vendor text and the
    // lacing values decide where the fields lie.
    const size_t second = pageLength(ogg, 0);                 // comment and setup headers
    const size_t comment = second + 27 + ogg[second + 26];    // "\3vorbis", vendor length, vendor, count
    // The count follows the 7-byte packet mark, the 4-byte vendor length and the vendor text.
    const size_t count = comment + 7 + 4 + le32(ogg.data() + comment + 7);
    size_t setup = comment;
    for (size_t i = 0, body = 0; i < ogg[second + 26]; ++i) {  // the comment packet's last lacing value
        body += ogg[second + 27 + i];
        // A packet ends at the first lacing value below 255, so values of 255 and 40 mean a
        // comment packet of 295 bytes with the setup packet right behind it.
        if (ogg[second + 27 + i] < 255) { setup = comment + body; break; }
    }
    // Proves that the offset was found correctly. Otherwise the codebook case would change some
    // other bytes and could be refused for the wrong reason.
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
             // Walks from page to page and keeps the start of the last one, whose position field
             // gives the length of the sound.
             for (size_t p = 0; p < o.size(); p += pageLength(o, p)) last = p;
             // Sets the low half of the 64-bit position at offset 6 to 2147483647 samples, more
             // than twelve hours even at 48000 Hz.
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
        // The message names the sound inside the bank, since loadBytes is given no file name.
        EXPECT_EQ(error.rfind("b.wav: undecodable Ogg Vorbis data", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(lib.soundNames().empty());
    }
    // Found by the fuzzer: a codebook whose lookup size the decoder computed with a float to
    // int conversion out of range. Its checksums are the fuzzer's, so they are not checked.
    {
        std::ifstream in(NEST_SOURCE_DIR "/fuzz/corpus/sounds_pack/codebook-lookup-overflow.pack", std::ios::binary);
        const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
        // A file that is not found reads as empty, and an empty bank would be refused without ever
        // reaching the codebooks.
        ASSERT_FALSE(b.empty());
        // The switch is shared by the whole program, so it goes back on right after the load.
        // Nothing that can leave the test early, such as an ASSERT, may stand between the two
        // lines.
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
    // The counterpart to the refusals: the sound and the bank built around it are sound, so each
    // refusal above comes from the one change made.
    EXPECT_TRUE(rt::SoundBank::loadBytes(good.data(), good.size(), lib, &error)) << error;
    auto cut = ogg;
    // A single missing byte is enough to cut off the last page and bring the name into a message.
    cut.resize(cut.size() - 1);
    // The name holds an escape sequence, a line break and 500 letters. The message must show
    // neither control character and stay under 200 bytes, so the name has to be shortened as well
    // as masked.
    const std::vector<uint8_t> named = bankOf("\x1b[2J\nforged line " + std::string(500, 'x'), cut);
    EXPECT_FALSE(rt::SoundBank::loadBytes(named.data(), named.size(), lib, &error));
    EXPECT_EQ(error.find('\x1b'), std::string::npos);
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_LT(error.size(), 200u) << error;
}

}  // namespace

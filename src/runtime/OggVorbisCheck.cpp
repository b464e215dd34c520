// Page walk, packet reassembly of the first headers, and the header fields the decoder
// would otherwise size its allocations by.
#include "runtime/OggVorbisCheck.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace rt {

namespace {

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint64_t le64(const uint8_t* p) { return uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32; }

bool fail(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

constexpr size_t PageHeader = 27;
constexpr uint8_t Continued = 0x01, FirstPage = 0x02, LastPage = 0x04;
constexpr size_t MaxHeaderPacket = 1 << 20;   // the comment and setup headers of a game sound are a few kB

// The comment header: vendor text, then a count of texts, each with its length. The decoder
// allocates by these counts before it reads the texts, so they must fit the packet.
bool commentsFit(const std::vector<uint8_t>& p) {
    if (p.size() < 7 + 4 || p[0] != 3 || std::memcmp(p.data() + 1, "vorbis", 6) != 0) return false;
    size_t at = 7;
    auto take = [&](size_t n) {
        if (p.size() - at < n) return false;
        at += n;
        return true;
    };
    const uint32_t vendor = le32(p.data() + at);
    if (!take(4) || !take(vendor) || p.size() - at < 4) return false;
    const uint32_t count = le32(p.data() + at);
    take(4);
    if (count > (p.size() - at) / 4) return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (p.size() - at < 4) return false;
        const uint32_t len = le32(p.data() + at);
        take(4);
        if (!take(len)) return false;
    }
    return p.size() - at >= 1 && (p[at] & 1) != 0;  // the framing bit
}

// Bits of a header packet, least significant first, as the decoder reads them; reading
// past the end is a fault, never a zero.
class BitReader {
public:
    explicit BitReader(const std::vector<uint8_t>& bytes, size_t fromByte) : m_bytes(bytes), m_bit(fromByte * 8) {}
    bool bits(int n, uint64_t& out) {
        if (m_bit + size_t(n) > m_bytes.size() * 8) return false;
        out = 0;
        for (int i = 0; i < n; ++i, ++m_bit) out |= uint64_t((m_bytes[m_bit / 8] >> (m_bit % 8)) & 1) << i;
        return true;
    }
    bool skip(uint64_t n) {
        if (n > m_bytes.size() * 8 - m_bit) return false;
        m_bit += size_t(n);
        return true;
    }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_bit;
};

int bitsFor(uint64_t n) {  // the decoder's ilog: bits needed to write n
    int b = 0;
    for (; n; n >>= 1) ++b;
    return b;
}

// The codebooks that open the setup header. The decoder computes the size of a lookup
// table from a codebook's entries and dimensions in int and float arithmetic that
// overflows on hostile values (undefined behaviour, found by the fuzzer); those values are
// refused here, by the same formulas carried out in doubles.
// Codewords of 31 bits and more overflow the decoder's mask arithmetic; encoders stay far below.
constexpr uint64_t MaxCodeLength = 31;

bool codebooksFit(const std::vector<uint8_t>& setup) {
    BitReader in(setup, 7);
    uint64_t count = 0;
    if (!in.bits(8, count)) return false;
    for (uint64_t book = 0; book <= count; ++book) {
        uint64_t sync = 0, dimensions = 0, entries = 0, ordered = 0, sparse = 0;
        if (!in.bits(24, sync) || sync != 0x564342 || !in.bits(16, dimensions) || !in.bits(24, entries) || !in.bits(1, ordered))
            return false;
        if (!ordered && !in.bits(1, sparse)) return false;
        if (dimensions == 0 && entries != 0) return false;
        uint64_t v = 0;
        if (ordered) {
            uint64_t length = 0, entry = 0;
            if (!in.bits(5, length)) return false;
            for (++length; entry < entries; ++length) {
                if (!in.bits(bitsFor(entries - entry), v) || length >= MaxCodeLength || entry + v > entries) return false;
                entry += v;
            }
        } else {
            for (uint64_t e = 0; e < entries; ++e) {
                uint64_t present = 1;
                if (sparse && !in.bits(1, present)) return false;
                if (present && (!in.bits(5, v) || v + 1 >= MaxCodeLength)) return false;
            }
        }
        uint64_t lookup = 0;
        if (!in.bits(4, lookup) || lookup > 2) return false;
        if (lookup == 0) continue;
        uint64_t valueBits = 0;
        if (!in.skip(64) || !in.bits(4, valueBits) || !in.skip(1)) return false;
        const double intMax = 2147483647.0;
        if (double(entries) * double(dimensions) * 4 > intMax) return false;
        uint64_t values = entries * dimensions;
        if (lookup == 1) {
            // The decoder's lookup1_values, step by step; each pow it casts to int must fit.
            double r = std::floor(std::exp(float(std::log(float(entries))) / float(dimensions)));
            if (!(r >= 0 && r < intMax)) return false;
            const double up = std::pow(float(r) + 1, int(dimensions));
            if (!(up <= intMax)) return false;
            if (std::floor(up) <= double(entries)) r += 1;
            if (std::pow(float(r) + 1, int(dimensions)) <= double(entries)) return false;
            const double down = std::pow(float(r), int(dimensions));
            if (!(down <= intMax) || std::floor(down) > double(entries)) return false;
            values = uint64_t(r);
        }
        if (values == 0 || !in.skip(values * (valueBits + 1))) return false;
    }
    return true;
}

}  // namespace

uint32_t OggVorbisCheck::crc(const uint8_t* data, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = r & 0x80000000u ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    uint32_t c = 0;
    for (size_t i = 0; i < size; ++i) c = (c << 8) ^ table[((c >> 24) ^ data[i]) & 0xff];
    return c;
}

bool OggVorbisCheck::check(const uint8_t* data, size_t size, Stream& out, std::string* why) {
    std::vector<std::vector<uint8_t>> headers(1);  // the first three packets, reassembled
    size_t at = 0;
    uint32_t serial = 0, sequence = 0;
    uint64_t granule = 0;
    bool ended = false;
    std::vector<uint8_t> page;
    while (at < size) {
        if (ended) return fail(why, "data after the last page");
        if (size - at < PageHeader || std::memcmp(data + at, "OggS", 4) != 0 || data[at + 4] != 0)
            return fail(why, "not an Ogg page");
        const uint8_t flags = data[at + 5];
        const uint8_t segments = data[at + 26];
        if (size - at - PageHeader < segments) return fail(why, "cut-off page");
        const uint8_t* lacing = data + at + PageHeader;
        size_t body = 0;
        for (int i = 0; i < segments; ++i) body += lacing[i];
        const size_t length = PageHeader + segments + body;
        if (size - at < length) return fail(why, "cut-off page");
        page.assign(data + at, data + at + length);
        std::memset(page.data() + 22, 0, 4);
        if (verifyChecksums && crc(page.data(), page.size()) != le32(data + at + 22)) return fail(why, "bad page checksum");
        const bool first = sequence == 0;
        if (first != ((flags & FirstPage) != 0)) return fail(why, "the stream does not begin as one");
        if (first) serial = le32(data + at + 14);
        else if (le32(data + at + 14) != serial) return fail(why, "more than one stream");
        if (le32(data + at + 18) != sequence) return fail(why, "pages out of order");
        if (flags & ~(Continued | FirstPage | LastPage)) return fail(why, "unknown page flags");
        const bool midHeader = headers.size() <= 3 && !headers.back().empty();
        if (headers.size() <= 3 && ((flags & Continued) != 0) != midHeader) return fail(why, "a header packet broken across pages");
        const uint64_t g = le64(data + at + 6);
        if (g != ~uint64_t(0)) granule = g;  // -1: no packet ends on this page
        // Reassemble packets until the three headers are whole.
        const uint8_t* bytes = lacing + segments;
        for (int i = 0; i < segments && headers.size() <= 3; ++i) {
            std::vector<uint8_t>& packet = headers.back();
            packet.insert(packet.end(), bytes, bytes + lacing[i]);
            bytes += lacing[i];
            if (packet.size() > MaxHeaderPacket) return fail(why, "a header packet too large");
            if (lacing[i] < 255) headers.emplace_back();
        }
        if (first && (headers.size() != 2 || segments != 1)) return fail(why, "the first page holds more than the identification header");
        ended = (flags & LastPage) != 0;
        ++sequence;
        at += length;
    }
    if (!ended) return fail(why, "the stream has no last page");
    if (headers.size() < 4) return fail(why, "headers missing");

    // Identification header: type 1, "vorbis", version 0, channels, rate, three bit rates,
    // the two block sizes, the framing bit.
    const std::vector<uint8_t>& id = headers[0];
    if (id.size() != 30 || id[0] != 1 || std::memcmp(id.data() + 1, "vorbis", 6) != 0 || le32(id.data() + 7) != 0)
        return fail(why, "no Vorbis identification header");
    const int channels = id[11];
    const uint32_t rate = le32(id.data() + 12);
    const int small = id[28] & 15, large = id[28] >> 4;
    if (channels < 1 || channels > 2) return fail(why, "not mono or stereo");
    if (rate == 0 || rate > 192000) return fail(why, "a sample rate out of range");
    if (small < 6 || large > 13 || small > large || (id[29] & 1) == 0) return fail(why, "bad block sizes");
    if (!commentsFit(headers[1])) return fail(why, "a comment header that does not fit its packet");
    const std::vector<uint8_t>& setup = headers[2];
    if (setup.size() < 7 || setup[0] != 5 || std::memcmp(setup.data() + 1, "vorbis", 6) != 0)
        return fail(why, "no Vorbis setup header");
    if (!codebooksFit(setup)) return fail(why, "codebooks the decoder cannot size safely");
    if (granule > uint64_t(rate) * MaxSeconds) return fail(why, "longer than a game sound can be");
    out.channels = channels;
    out.sampleRate = int(rate);
    out.frames = granule;
    return true;
}

}  // namespace rt

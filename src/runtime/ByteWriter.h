// Appends the compact values of the game's binary files: whole numbers as variable-length
// bytes, numbers exactly (a whole number in a byte or two, any other double in eight), texts
// with their length. ByteReader reads them back and checks each one.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace rt {

class ByteWriter {
public:
    void byte(uint8_t b) { m_bytes.push_back(b); }
    void raw(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), p, p + size);
    }
    void varint(uint64_t v) {                              // 7 bits a byte, low bits first
        for (; v >= 0x80; v >>= 7) byte(uint8_t(v | 0x80));
        byte(uint8_t(v));
    }
    void integer(long long v) {                            // zigzag: small negatives stay short
        varint(uint64_t(v) << 1 ^ uint64_t(v >> 63));
    }
    // A whole number of small size as (zigzag << 1); anything else (fractions, -0, huge,
    // NaN) as the marker 1 and the eight bytes of the double, so every value reads back exact.
    void number(double v) {
        if (v == std::trunc(v) && std::fabs(v) < 1e15 && !(v == 0 && std::signbit(v))) {
            const long long n = (long long)v;
            varint((uint64_t(n) << 1 ^ uint64_t(n >> 63)) << 1);
            return;
        }
        varint(1);
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i) byte(uint8_t(bits >> (8 * i)));
    }
    void text(const std::string& s) {
        varint(s.size());
        raw(s.data(), s.size());
    }

    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    std::vector<uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

}  // namespace rt

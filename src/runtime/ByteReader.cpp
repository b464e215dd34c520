// Checked reads of the binary files' values.
#include "runtime/ByteReader.h"

#include <cmath>
#include <cstring>

namespace rt {

// Reads move one cursor, m_at, through the bytes, and varints are built from byte(), whose end
// check therefore covers integers, numbers, lengths and counts too. The values carry no type, so
// calls must follow the order they were written in. Readers that refuse a complete value first put
// the cursor back to its start, because fault() prints m_at; a value that is cut off reports the
// end instead.
void ByteReader::fault(const char* what, const std::string& why) const {
    throw Fault(std::string(what) + " " + why + " (byte " + std::to_string(m_at) + ")");
}

uint8_t ByteReader::byte(const char* what) {
    if (m_at >= m_size) fault(what, "is cut off: the file ends");
    return m_data[m_at++];
}

uint8_t ByteReader::byte(uint8_t hi, const char* what) {
    const uint8_t b = byte(what);
    if (b > hi) {
        // Steps back so that the fault names the refused byte, not the one after it.
        --m_at;
        fault(what, "must be from 0 to " + std::to_string(hi));
    }
    return b;
}

uint64_t ByteReader::varint(const char* what) {
    uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t b = byte(what);
        // The tenth byte holds the 64th bit only; more would be lost.
        if (shift == 63 && b > 1) fault(what, "is longer than any number");
        // Low bits come first: 0xAC 0x02 gives 44 + (2 << 7) = 300.
        v |= uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return v;
    }
}

long long ByteReader::integer(long long lo, long long hi, const char* what) {
    const size_t at = m_at;
    const uint64_t z = varint(what);
    // Undoes the zigzag, whose low bit is the sign: z = 4 gives 2, z = 3 gives 1 ^ -1 = -2.
    const long long v = (long long)(z >> 1) ^ -(long long)(z & 1);
    if (v < lo || v > hi) {
        m_at = at;
        fault(what, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    }
    return v;
}

double ByteReader::number(double lo, double hi, const char* what) {
    const size_t at = m_at;
    const uint64_t h = varint(what);
    double d;
    // Exactly 1 announces a raw double; an even header is a zigzag number doubled, so 12 gives z =
    // 6 and d = 3.
    if (h == 1) {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= uint64_t(byte(what)) << (8 * i);
        std::memcpy(&d, &bits, sizeof d);
    } else if (h & 1) {
        m_at = at;
        fault(what, "is no number");
    } else {
        const uint64_t z = h >> 1;
        d = double((long long)(z >> 1) ^ -(long long)(z & 1));
    }
    // NaN passes both range comparisons, so only isfinite refuses it.
    if (!std::isfinite(d) || d < lo || d > hi) {
        m_at = at;
        fault(what, "must be a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    }
    return d;
}

std::string ByteReader::text(const char* what) {
    const size_t at = m_at;
    const uint64_t n = varint(what);
    // Compared with the bytes left, as m_at + n could wrap round.
    if (n > m_size - m_at) {
        m_at = at;
        fault(what, "is longer than the rest of the file");
    }
    std::string s(reinterpret_cast<const char*>(m_data + m_at), size_t(n));
    m_at += size_t(n);
    return s;
}

size_t ByteReader::count(const char* what) {
    const size_t at = m_at;
    const uint64_t n = varint(what);
    if (n > m_size - m_at) {
        m_at = at;
        fault(what, "count is larger than the rest of the file");
    }
    return size_t(n);
}

// Tests the start of the data, wherever the cursor is, and does not move it.
bool ByteReader::startsWith(const char* bytes, size_t n) const {
    return m_size >= n && std::memcmp(m_data, bytes, n) == 0;
}

void ByteReader::skip(size_t n, const char* what) {
    if (n > m_size - m_at) fault(what, "is cut off: the file ends");
    m_at += n;
}

}  // namespace rt

// Reads the values ByteWriter writes from bytes that came from outside, checking each one:
// a read past the end, an over-long number, a value outside its range or a count larger
// than the bytes left throws ByteReader::Fault naming the value and the byte it sits at.
// Nothing is converted out of range and nothing is allocated beyond the input's size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace rt {

class ByteReader {
public:
    struct Fault : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    uint8_t byte(const char* what);
    uint8_t byte(uint8_t hi, const char* what);                    // one of 0..hi
    bool flag(const char* what) { return byte(1, what) != 0; }
    uint64_t varint(const char* what);
    long long integer(long long lo, long long hi, const char* what);
    int integer(int lo, int hi, const char* what) { return int(integer((long long)lo, (long long)hi, what)); }
    double number(double lo, double hi, const char* what);         // finite, in [lo, hi]
    std::string text(const char* what);
    // The number of entries of a list that follows, each at least one byte long.
    size_t count(const char* what);
    bool startsWith(const char* bytes, size_t n) const;
    void skip(size_t n, const char* what);

    size_t offset() const { return m_at; }
    bool atEnd() const { return m_at == m_size; }
    [[noreturn]] void fault(const char* what, const std::string& why) const;

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

}  // namespace rt

// Sound bank parsing and Ogg Vorbis decoding (the decoder is compiled into this unit only).
#include "runtime/SoundBank.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include "runtime/Library.h"
#include "runtime/SoundData.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"  // a GCC-only group; clang (the web build) has none
#endif
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wtype-limits"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace rt {

namespace {

constexpr uint32_t MaxName = 256;
constexpr uint32_t MaxRate = 192000;

class Cursor {
public:
    Cursor(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool u32(uint32_t& v) {
        if (m_size - m_pos < 4) return false;
        v = uint32_t(m_data[m_pos]) | uint32_t(m_data[m_pos + 1]) << 8 | uint32_t(m_data[m_pos + 2]) << 16 |
            uint32_t(m_data[m_pos + 3]) << 24;
        m_pos += 4;
        return true;
    }
    bool u16(uint16_t& v) {
        if (m_size - m_pos < 2) return false;
        v = uint16_t(m_data[m_pos] | m_data[m_pos + 1] << 8);
        m_pos += 2;
        return true;
    }
    const uint8_t* bytes(size_t n) {
        if (m_size - m_pos < n) return nullptr;
        const uint8_t* p = m_data + m_pos;
        m_pos += n;
        return p;
    }

private:
    const uint8_t* m_data;
    size_t m_size, m_pos = 0;
};

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

bool SoundBank::isSoundBank(const uint8_t* data, size_t size) {
    return size >= 4 && std::memcmp(data, "NSND", 4) == 0;
}

bool SoundBank::load(const std::string& file, Library& library, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(error, file + ": cannot open the sound bank");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (!loadBytes(bytes.data(), bytes.size(), library, error)) {
        if (error) *error = file + ": " + *error;
        return false;
    }
    return true;
}

bool SoundBank::loadBytes(const uint8_t* data, size_t size, Library& library, std::string* error) {
    if (!isSoundBank(data, size)) return fail(error, "not a sound bank");
    Cursor c(data + 4, size - 4);
    uint32_t version = 0, count = 0;
    if (!c.u32(version) || version != 1) return fail(error, "unknown sound bank version");
    if (!c.u32(count)) return fail(error, "truncated sound bank");
    std::vector<std::shared_ptr<SoundData>> sounds;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameLen = 0, rate = 0, length = 0;
        uint16_t channels = 0, encoding = 0;
        if (!c.u32(nameLen) || nameLen == 0 || nameLen > MaxName) return fail(error, "bad sound name");
        const uint8_t* name = c.bytes(nameLen);
        if (!name || !c.u32(rate) || !c.u16(channels) || !c.u16(encoding) || !c.u32(length))
            return fail(error, "truncated sound bank");
        auto sound = std::make_shared<SoundData>();
        sound->name.assign(reinterpret_cast<const char*>(name), nameLen);
        if (rate == 0 || rate > MaxRate || channels < 1 || channels > 2)
            return fail(error, sound->name + ": bad rate or channel count");
        const uint8_t* body = c.bytes(length);
        if (!body) return fail(error, sound->name + ": truncated sound data");
        sound->sampleRate = int(rate);
        sound->channels = channels;
        if (encoding == 0) {
            if (length % (2u * channels) != 0) return fail(error, sound->name + ": partial sample frame");
            sound->samples.resize(length / 2);
            for (size_t k = 0; k < sound->samples.size(); ++k)
                sound->samples[k] = int16_t(uint16_t(body[2 * k] | body[2 * k + 1] << 8));
        } else if (encoding == 1) {
            int decodedChannels = 0, decodedRate = 0;
            short* out = nullptr;
            int frames = stb_vorbis_decode_memory(body, int(length), &decodedChannels, &decodedRate, &out);
            std::unique_ptr<short, void (*)(void*)> owned(out, std::free);
            if (frames <= 0 || !out || decodedChannels < 1 || decodedChannels > 2 || decodedRate <= 0)
                return fail(error, sound->name + ": undecodable Ogg Vorbis data");
            sound->sampleRate = decodedRate;
            sound->channels = decodedChannels;
            sound->samples.assign(out, out + size_t(frames) * size_t(decodedChannels));
        } else {
            return fail(error, sound->name + ": unknown encoding " + std::to_string(encoding));
        }
        sounds.push_back(std::move(sound));
    }
    for (auto& s : sounds) library.addSound(std::move(s));
    return true;
}

}  // namespace rt

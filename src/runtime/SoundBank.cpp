// Sound bank parsing and Ogg Vorbis decoding (the decoder is compiled into this unit only).
#include "runtime/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/RegularFile.h"
#include "runtime/Library.h"
#include "runtime/MessageText.h"
#include "runtime/OggVorbisCheck.h"
#include "runtime/Report.h"
#include "values/SoundData.h"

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
constexpr uint32_t MaxSounds = 4096;
constexpr size_t MaxBankBytes = size_t(256) << 20;  // the game's bank is under 1 MB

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

// The decoder works inside one fixed arena and never calls malloc: a header that asks for
// more than the arena fails cleanly instead of driving a huge allocation. The game's sounds
// need under a tenth of it.
constexpr int DecoderArena = 4 << 20;

int16_t toSample(float value) {
    const double scaled = double(value) * 32768.0;
    if (!(scaled > -32768.0)) return -32768;  // NaN too
    if (scaled >= 32767.0) return 32767;
    return int16_t(std::lround(scaled));
}

// The stream passed OggVorbisCheck when the bank was read; `stream` is what it found.
bool decodeVorbis(const uint8_t* body, uint32_t length, const OggVorbisCheck::Stream& stream, SoundData& sound, std::string* why) {
    std::unique_ptr<char[]> arena(new char[DecoderArena]);  // not cleared: the decoder writes before it reads
    stb_vorbis_alloc alloc{arena.get(), DecoderArena};
    int status = 0;
    stb_vorbis* v = stb_vorbis_open_memory(body, int(length), &status, &alloc);
    if (!v) return fail(why, "the decoder refused its headers (error " + std::to_string(status) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels != stream.channels || int(info.sample_rate) != stream.sampleRate) {
        stb_vorbis_close(v);
        return fail(why, "headers that disagree");
    }
    // Decoding stops at the length the last page gives (plus one block), whatever the packets say.
    const size_t limit = size_t(stream.frames) + 8192;
    std::vector<int16_t> samples;
    samples.reserve(size_t(stream.frames) * size_t(stream.channels));
    // Frames come as floats and are turned into samples here: the decoder's own fast
    // conversion overflows on the wild values a hostile stream decodes to.
    for (;;) {
        float** channels = nullptr;
        const int frames = stb_vorbis_get_frame_float(v, nullptr, &channels);
        if (frames <= 0 || !channels) break;
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < stream.channels; ++c) samples.push_back(toSample(channels[c][i]));
        if (samples.size() / size_t(stream.channels) > limit) {
            stb_vorbis_close(v);
            return fail(why, "more sound than the stream says it holds");
        }
    }
    stb_vorbis_close(v);
    if (samples.empty()) return fail(why, "no sound in it");
    sound.sampleRate = stream.sampleRate;
    sound.channels = stream.channels;
    sound.samples = std::move(samples);
    return true;
}

// A cursor over one stream: its own decoder and arena, the frame of floats the decoder
// handed out last, and the frame count the stream's last page gives. Samples come out as
// decodeVorbis makes them, so a streamed sound plays exactly what its whole decode holds.
class VorbisCursor : public SoundCursor {
public:
    VorbisCursor(std::shared_ptr<const std::vector<uint8_t>> body, const OggVorbisCheck::Stream& stream)
        : m_body(std::move(body)), m_channels(stream.channels), m_total(int64_t(stream.frames)), m_arena(new char[DecoderArena]) {
        stb_vorbis_alloc alloc{m_arena.get(), DecoderArena};
        int status = 0;
        m_v = stb_vorbis_open_memory(m_body->data(), int(m_body->size()), &status, &alloc);
        if (m_v) {
            const stb_vorbis_info info = stb_vorbis_get_info(m_v);
            if (info.channels != stream.channels || int(info.sample_rate) != stream.sampleRate) close();
        }
    }
    ~VorbisCursor() override { close(); }
    bool ok() const { return m_v != nullptr; }

    // To the start of the decoder's frame that holds `frame`, which the decoder names, then
    // on through the samples before it: exactly where a decode from the start would be.
    bool seek(int64_t frame) override {
        if (!m_v || frame < 0 || frame > m_total) return false;
        m_have = m_used = 0;
        m_ended = false;
        m_pos = frame;
        if (frame == m_total) return true;
        int64_t at = -1;
        if (frame > 0 && stb_vorbis_seek_frame(m_v, unsigned(frame)) != 0) {
            const int offset = stb_vorbis_get_sample_offset(m_v);
            if (offset >= 0 && offset <= frame) at = offset;
        }
        if (at < 0) {
            if (stb_vorbis_seek_start(m_v) == 0) return false;
            at = 0;
        }
        while (at < frame && refill()) {
            m_used = int(std::min<int64_t>(m_have, frame - at));
            at += m_used;
        }
        return true;
    }
    int read(int16_t* out, int frames) override {
        int done = 0;
        while (done < frames && m_pos < m_total) {
            if (m_used == m_have && !refill()) {
                // The decoder stopped short of the length the stream gives: silence to its end.
                const int rest = int(std::min<int64_t>(frames - done, m_total - m_pos));
                std::fill(out + size_t(done) * size_t(m_channels), out + size_t(done + rest) * size_t(m_channels), int16_t(0));
                done += rest;
                m_pos += rest;
                break;
            }
            const int n = int(std::min<int64_t>({int64_t(frames - done), int64_t(m_have - m_used), m_total - m_pos}));
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < m_channels; ++c) out[size_t(done + i) * size_t(m_channels) + size_t(c)] = toSample(m_frame[c][m_used + i]);
            m_used += n;
            done += n;
            m_pos += n;
        }
        return done;
    }

private:
    bool refill() {
        if (!m_v || m_ended) return false;
        float** channels = nullptr;
        const int n = stb_vorbis_get_frame_float(m_v, nullptr, &channels);
        if (n <= 0 || !channels) {
            m_ended = true;
            return false;
        }
        m_frame = channels;
        m_have = n;
        m_used = 0;
        return true;
    }
    void close() {
        if (m_v) stb_vorbis_close(m_v);
        m_v = nullptr;
    }

    std::shared_ptr<const std::vector<uint8_t>> m_body;
    int m_channels;
    int64_t m_total, m_pos = 0;
    std::unique_ptr<char[]> m_arena;  // not cleared: the decoder writes before it reads
    stb_vorbis* m_v = nullptr;
    float** m_frame = nullptr;
    int m_have = 0, m_used = 0;
    bool m_ended = false;
};

class VorbisStream : public SoundStream {
public:
    VorbisStream(std::shared_ptr<const std::vector<uint8_t>> body, const OggVorbisCheck::Stream& stream)
        : m_body(std::move(body)), m_stream(stream) {}
    std::unique_ptr<SoundCursor> open() const override {
        auto c = std::make_unique<VorbisCursor>(m_body, m_stream);
        if (!c->ok()) return nullptr;
        return c;
    }

private:
    std::shared_ptr<const std::vector<uint8_t>> m_body;
    OggVorbisCheck::Stream m_stream;
};

}  // namespace

bool SoundBank::isSoundBank(const uint8_t* data, size_t size) {
    return size >= 4 && std::memcmp(data, "NSND", 4) == 0;
}

bool SoundBank::load(const std::string& file, Library& library, std::string* error, double streamedSeconds) {
    const RegularFile::Result in = RegularFile::read(file, MaxBankBytes);
    if (in.status != RegularFile::Status::Read)
        return fail(error, file + ": the sound bank " + RegularFile::describe(in, MaxBankBytes));
    const auto* bytes = reinterpret_cast<const uint8_t*>(in.bytes.data());
    if (!loadBytes(bytes, in.bytes.size(), library, error, streamedSeconds)) {
        if (error) *error = file + ": " + *error;
        return false;
    }
    return true;
}

// The tunes run for half a minute and more and are streamed: decoded in pieces as a voice
// plays them. Effects last a few seconds and are decoded whole when first played.
bool SoundBank::loadBytes(const uint8_t* data, size_t size, Library& library, std::string* error, double streamedSeconds) {
    if (!isSoundBank(data, size)) return fail(error, "not a sound bank");
    Cursor c(data + 4, size - 4);
    uint32_t version = 0, count = 0;
    if (!c.u32(version) || version != 1) return fail(error, "unknown sound bank version");
    if (!c.u32(count)) return fail(error, "truncated sound bank");
    if (count > MaxSounds) return fail(error, "more sounds than a bank holds");
    std::vector<std::shared_ptr<SoundData>> sounds;
    struct Encoded {
        SoundData info;
        OggVorbisCheck::Stream stream;
        std::shared_ptr<const std::vector<uint8_t>> body;
    };
    std::vector<Encoded> encoded;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameLen = 0, rate = 0, length = 0;
        uint16_t channels = 0, encoding = 0;
        if (!c.u32(nameLen) || nameLen == 0 || nameLen > MaxName) return fail(error, "bad sound name");
        const uint8_t* name = c.bytes(nameLen);
        if (!name || !c.u32(rate) || !c.u16(channels) || !c.u16(encoding) || !c.u32(length))
            return fail(error, "truncated sound bank");
        auto sound = std::make_shared<SoundData>();
        sound->name.assign(reinterpret_cast<const char*>(name), nameLen);
        const std::string shownName = MessageText::shown(sound->name);
        if (rate == 0 || rate > MaxRate || channels < 1 || channels > 2)
            return fail(error, shownName + ": bad rate or channel count");
        const uint8_t* body = c.bytes(length);
        if (!body) return fail(error, shownName + ": truncated sound data");
        sound->sampleRate = int(rate);
        sound->channels = channels;
        if (encoding == 0) {
            if (length % (2u * channels) != 0) return fail(error, shownName + ": partial sample frame");
            sound->samples.resize(length / 2);
            for (size_t k = 0; k < sound->samples.size(); ++k)
                sound->samples[k] = int16_t(uint16_t(body[2 * k] | body[2 * k + 1] << 8));
        } else if (encoding == 1) {
            // Checked now, decoded when first played (see Library::addEncodedSound).
            std::string why;
            OggVorbisCheck::Stream stream;
            if (!OggVorbisCheck::check(body, length, stream, &why))
                return fail(error, shownName + ": undecodable Ogg Vorbis data (" + why + ")");
            sound->sampleRate = stream.sampleRate;  // the stream's own word, as its samples will be
            sound->channels = stream.channels;
            encoded.push_back({std::move(*sound), stream, std::make_shared<const std::vector<uint8_t>>(body, body + length)});
            continue;
        } else {
            return fail(error, shownName + ": unknown encoding " + std::to_string(encoding));
        }
        sounds.push_back(std::move(sound));
    }
    for (auto& s : sounds) library.addSound(std::move(s));
    for (Encoded& e : encoded) {
        const std::string name = e.info.name;
        const bool streamed = double(e.stream.frames) >= streamedSeconds * double(e.stream.sampleRate);
        library.addEncodedSound(std::move(e.info), [stream = e.stream, body = e.body, streamed](SoundData& out) {
            if (streamed) {
                auto tune = std::make_shared<VorbisStream>(body, stream);
                if (!tune->open()) {
                    report("sound " + MessageText::shown(out.name) + " cannot be decoded (the decoder refused its headers); it plays as silence");
                    return false;
                }
                out.sampleRate = stream.sampleRate;
                out.channels = stream.channels;
                out.streamFrames = size_t(stream.frames);
                out.stream = std::move(tune);
                return true;
            }
            std::string why;
            if (decodeVorbis(body->data(), uint32_t(body->size()), stream, out, &why)) return true;
            report("sound " + MessageText::shown(out.name) + " cannot be decoded (" + why + "); it plays as silence");
            return false;
        });
        library.setEncodedSoundFrames(name, size_t(e.stream.frames));
    }
    return true;
}

}  // namespace rt

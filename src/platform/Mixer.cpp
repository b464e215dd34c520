// Mixer: sections are the rings, the game side (start, stop, gains, collect), and the audio
// side (commands, ramps, resampling and looping per voice, the block mix).
#include "platform/Mixer.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
constexpr double MaxGain = 4.0;

void panGains(double volume, double pan, float& l, float& r) {
    volume = std::clamp(volume, 0.0, MaxGain);
    pan = std::clamp(pan, -1.0, 1.0);
    l = float(volume * (pan > 0 ? 1 - pan : 1));
    r = float(volume * (pan < 0 ? 1 + pan : 1));
}
}  // namespace

// ---- rings --------------------------------------------------------------------------

template <class T, size_t N>
bool Mixer::Ring<T, N>::push(const T& v) {
    size_t head = m_head.load(std::memory_order_relaxed);
    size_t next = (head + 1) % N;
    if (next == m_tail.load(std::memory_order_acquire)) return false;
    m_items[head] = v;
    m_head.store(next, std::memory_order_release);
    return true;
}

template <class T, size_t N>
bool Mixer::Ring<T, N>::pop(T& v) {
    size_t tail = m_tail.load(std::memory_order_relaxed);
    if (tail == m_head.load(std::memory_order_acquire)) return false;
    v = m_items[tail];
    m_tail.store((tail + 1) % N, std::memory_order_release);
    return true;
}

// ---- game side ----------------------------------------------------------------------

Mixer::Mixer(int outputRate, int maxVoices, int maxBlockFrames)
    : m_rate(std::max(outputRate, 1000)),
      m_rampFrames(std::max(1, m_rate / 200)),  // 5 ms: short enough to feel instant, long enough not to click
      m_maxBlock(std::max(maxBlockFrames, 64)) {
    maxVoices = std::clamp(maxVoices, 1, 1000);  // every voice must fit the retired ring at once
    m_slots.resize(size_t(maxVoices));
    m_voices.resize(size_t(maxVoices));
    m_positions = std::make_unique<std::atomic<int64_t>[]>(size_t(maxVoices));
    m_acc.resize(size_t(m_maxBlock) * OutputChannels);
    m_backlog.reserve(64);
}

void Mixer::send(const Command& c) {
    // Commands keep their order: once one waits, the later ones wait behind it.
    if (m_backlog.empty() && m_commands.push(c)) return;
    m_backlog.push_back(c);
}

void Mixer::collect() {
    while (!m_backlog.empty() && m_commands.push(m_backlog.front())) m_backlog.erase(m_backlog.begin());
    Retired r;
    while (m_retired.pop(r)) {
        Slot& s = m_slots[size_t(r.slot)];
        if (r.natural && !s.stopped) m_ended.push_back(s.voice);
        m_slotOf.erase(s.voice);
        s = Slot{};
    }
}

VoiceId Mixer::start(std::shared_ptr<const SoundData> sound, double startMs, int plays, double volume, double pan) {
    collect();
    if (!sound || sound->channels < 1 || sound->channels > 2 || sound->sampleRate <= 0) return 0;
    auto free = std::find_if(m_slots.begin(), m_slots.end(), [](const Slot& s) { return !s.busy; });
    if (free == m_slots.end()) return 0;
    int slot = int(free - m_slots.begin());

    Command c;
    c.kind = Command::Start;
    c.slot = slot;
    c.samples = sound->samples.data();
    c.frames = int64_t(sound->frameCount());
    c.channels = sound->channels;
    c.plays = std::max(plays, 1);
    c.startFrame = std::clamp(int64_t(std::llround(std::max(startMs, 0.0) * sound->sampleRate / 1000.0)), int64_t(0), c.frames);
    std::unique_ptr<Stream> stream;
    if (sound->stream) {
        // Opened and filled here, where allocation and the first decode are free to happen.
        stream = std::make_unique<Stream>();
        stream->cursor = sound->stream->open();
        stream->window.resize(size_t(WindowFrames) * size_t(sound->channels));
        if (!stream->cursor || !stream->fill(c.startFrame, sound->channels)) return 0;
        if (stream->count > 0) {
            stream->loopL = stream->window[0];
            stream->loopR = stream->window[size_t(sound->channels - 1)];
        }
        c.stream = stream.get();
    }
    c.step = double(sound->sampleRate) / m_rate;
    panGains(volume, pan, c.gainL, c.gainR);

    VoiceId id = m_nextVoice++;
    *free = Slot{true, false, id, sound->sampleRate, std::move(sound), std::move(stream)};
    m_slotOf[id] = slot;
    m_positions[size_t(slot)].store(c.startFrame, std::memory_order_relaxed);
    send(c);
    return id;
}

void Mixer::stop(VoiceId voice) {
    collect();
    auto it = m_slotOf.find(voice);
    if (it == m_slotOf.end() || m_slots[size_t(it->second)].stopped) return;
    m_slots[size_t(it->second)].stopped = true;
    Command c;
    c.kind = Command::Stop;
    c.slot = it->second;
    send(c);
}

void Mixer::setVolume(VoiceId voice, double volume, double pan) {
    collect();
    auto it = m_slotOf.find(voice);
    if (it == m_slotOf.end() || m_slots[size_t(it->second)].stopped) return;
    Command c;
    c.kind = Command::SetGain;
    c.slot = it->second;
    panGains(volume, pan, c.gainL, c.gainR);
    send(c);
}

double Mixer::positionMs(VoiceId voice) const {
    auto it = m_slotOf.find(voice);
    if (it == m_slotOf.end()) return 0;
    const Slot& s = m_slots[size_t(it->second)];
    return double(m_positions[size_t(it->second)].load(std::memory_order_relaxed)) * 1000.0 / s.sampleRate;
}

bool Mixer::isPlaying(VoiceId voice) const {
    // Between the audio thread's end and the next collect the voice still counts as playing:
    // its end notice has not been handed out yet.
    auto it = m_slotOf.find(voice);
    return it != m_slotOf.end() && !m_slots[size_t(it->second)].stopped;
}

void Mixer::stopAll() {
    collect();
    for (Slot& s : m_slots)
        if (s.busy) s.stopped = true;
    Command c;
    c.kind = Command::StopAll;
    send(c);
}

std::vector<VoiceId> Mixer::takeEnded() {
    collect();
    std::vector<VoiceId> out;
    out.swap(m_ended);
    return out;
}

// ---- audio side ---------------------------------------------------------------------

void Mixer::rampTo(Voice& v, float l, float r) {
    v.targetL = l;
    v.targetR = r;
    v.rampLeft = m_rampFrames;
    v.stepL = (l - v.gainL) / float(m_rampFrames);
    v.stepR = (r - v.gainR) / float(m_rampFrames);
}

void Mixer::apply(const Command& c) {
    if (c.kind == Command::StopAll) {
        for (Voice& v : m_voices)
            if (v.active && !v.stopping) {
                v.stopping = true;
                rampTo(v, 0, 0);
            }
        return;
    }
    Voice& v = m_voices[size_t(c.slot)];
    switch (c.kind) {
    case Command::Start:
        v = Voice{};
        v.active = true;
        v.samples = c.samples;
        v.stream = c.stream;
        v.frames = c.frames;
        v.startFrame = c.startFrame;
        v.channels = c.channels;
        v.playsLeft = c.plays;
        v.step = c.step;
        v.pos = double(c.startFrame);
        rampTo(v, c.gainL, c.gainR);  // from silence: a start in the middle of a sound does not click
        break;
    case Command::Stop:
        if (v.active && !v.stopping) {
            v.stopping = true;
            rampTo(v, 0, 0);
        }
        break;
    case Command::SetGain:
        if (v.active && !v.stopping) rampTo(v, c.gainL, c.gainR);
        break;
    case Command::StopAll:
        break;
    }
}

bool Mixer::Stream::fill(int64_t from, int channels) {
    // Onward from the window's end keeps its last frame first, so that a frame and the next
    // are always in the window together; the cursor stands at the window's end already.
    // Anywhere else is a seek.
    int kept = 0;
    if (count > 0 && from == first + count - 1) {
        std::copy_n(window.begin() + ptrdiff_t(count - 1) * channels, channels, window.begin());
        kept = 1;
    } else if (from != first + count && !cursor->seek(from)) {
        return false;
    }
    first = from;
    count = kept + std::max(0, cursor->read(window.data() + ptrdiff_t(kept) * channels, WindowFrames - kept));
    return true;
}

bool Mixer::frameAt(Voice& v, int64_t i, float& l, float& r) {
    const int ch = v.channels;
    if (!v.stream) {
        l = v.samples[i * ch];
        r = v.samples[i * ch + ch - 1];
        return true;
    }
    Stream& s = *v.stream;
    if (i < s.first || i >= s.first + s.count) {
        const int64_t end = s.first + s.count;
        const bool onward = s.count > 0 && i >= end && i < end + WindowFrames - 1;
        if (!s.fill(onward ? end - 1 : i, ch) || i < s.first || i >= s.first + s.count) return false;
    }
    const size_t at = size_t(i - s.first) * size_t(ch);
    l = s.window[at];
    r = s.window[at + size_t(ch - 1)];
    return true;
}

void Mixer::mixVoice(Voice& v, int slot, float* acc, int frames) {
    bool finished = v.frames <= v.startFrame;  // nothing to play from there
    for (int i = 0; i < frames && !finished; ++i) {
        int64_t i0 = int64_t(v.pos);
        float frac = float(v.pos - double(i0));
        int64_t i1 = i0 + 1;
        // Across the end the next sample is the loop's first, or silence after the last play.
        bool hasNext = i1 < v.frames || v.playsLeft > 1;
        float l0 = 0, r0 = 0, l1 = 0, r1 = 0;
        if (!frameAt(v, i0, l0, r0)) {
            finished = true;  // a stream that fails ends its voice
            break;
        }
        if (!hasNext) {
            // silence after the last play
        } else if (i1 < v.frames) {
            frameAt(v, i1, l1, r1);
        } else if (v.stream) {
            l1 = v.stream->loopL;
            r1 = v.stream->loopR;
        } else {
            frameAt(v, v.startFrame, l1, r1);
        }
        float l = l0 + (l1 - l0) * frac, r = r0 + (r1 - r0) * frac;

        if (v.rampLeft > 0) {
            v.gainL += v.stepL;
            v.gainR += v.stepR;
            if (--v.rampLeft == 0) {
                v.gainL = v.targetL;
                v.gainR = v.targetR;
                if (v.stopping) finished = true;
            }
        }
        acc[2 * i] += l * v.gainL;
        acc[2 * i + 1] += r * v.gainR;

        v.pos += v.step;
        while (v.pos >= double(v.frames) && !finished) {
            if (v.playsLeft > 1) {
                --v.playsLeft;
                v.pos = double(v.startFrame) + (v.pos - double(v.frames));
            } else {
                finished = true;
            }
        }
    }
    m_positions[size_t(slot)].store(std::min(int64_t(v.pos), v.frames), std::memory_order_relaxed);
    if (finished) {
        bool natural = !v.stopping;
        v.active = false;
        // Never fails: the ring holds more entries than there are voices, and a slot is only
        // reused after the game side has taken its entry.
        m_retired.push({slot, natural});
    }
}

void Mixer::mixBlock(int frames) {
    Command c;
    while (m_commands.pop(c)) apply(c);
    std::fill(m_acc.begin(), m_acc.begin() + ptrdiff_t(frames) * OutputChannels, 0.f);
    for (size_t i = 0; i < m_voices.size(); ++i)
        if (m_voices[i].active) mixVoice(m_voices[i], int(i), m_acc.data(), frames);
}

void Mixer::mix(int16_t* out, int frames) {
    while (frames > 0) {
        int n = std::min(frames, m_maxBlock);
        mixBlock(n);
        for (int i = 0; i < n * OutputChannels; ++i) {
            float v = std::clamp(m_acc[size_t(i)], -32768.f, 32767.f);
            out[i] = int16_t(std::lrint(v));
        }
        out += n * OutputChannels;
        frames -= n;
    }
}

void Mixer::mix(float* out, int frames) {
    while (frames > 0) {
        int n = std::min(frames, m_maxBlock);
        mixBlock(n);
        for (int i = 0; i < n * OutputChannels; ++i) out[i] = std::clamp(m_acc[size_t(i)] / 32768.f, -1.f, 1.f);
        out += n * OutputChannels;
        frames -= n;
    }
}

}  // namespace rt

// Oscillators, envelopes and filters of the synthesiser.
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {
// Renders voices and ready samples into one float buffer and turns it into 16-bit PCM. Synth::add
// builds a voice in a buffer of its own, oscillator and envelope first, then filters and gain, and
// mixAt sums it into m_out, which grows for a one-shot and wraps for a loop. echo works on what
// has been mixed so far, so it has to follow the sounds it should repeat. finish comes last, since
// it trims and fades a one-shot in place before scaling.
constexpr double Tau = 6.283185307179586;

// Second-order filter section (the usual cookbook forms).
struct Biquad {
    // z1 and z2 carry history from sample to sample, so each signal needs a filter of its own,
    // starting at zero.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    static Biquad make(const char* kind, double freq, double q, int rate) {
        Biquad f;
        // Keeps the frequency below half the sample rate, where these formulas stop working: at
        // 22050 Hz the ceiling is 9922.5 Hz.
        freq = std::clamp(freq, 10.0, rate * 0.45);
        double w = Tau * freq / rate, cw = std::cos(w), alpha = std::sin(w) / (2 * std::max(q, 0.1));
        double a0 = 1 + alpha;
        std::string k = kind;
        if (k == "lp") {
            f.b0 = (1 - cw) / 2; f.b1 = 1 - cw; f.b2 = (1 - cw) / 2;
        } else if (k == "hp") {
            f.b0 = (1 + cw) / 2; f.b1 = -(1 + cw); f.b2 = (1 + cw) / 2;
        } else {  // band pass, 0 dB peak
            f.b0 = alpha; f.b1 = 0; f.b2 = -alpha;
        }
        f.a1 = -2 * cw; f.a2 = 1 - alpha;
        // Dividing by a0 here lets run leave it out.
        f.b0 /= a0; f.b1 /= a0; f.b2 /= a0; f.a1 /= a0; f.a2 /= a0;
        return f;
    }
    double run(double x) {
        double y = b0 * x + z1;
        // z1 needs the old z2, so it has to be updated first.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Phase counts cycles, not radians, and only its fraction matters. rng changes for noise alone.
double wave(Wave w, double phase, uint32_t& rng) {
    double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine: return std::sin(Tau * p);
    // Rises from -1 at p = 0 to 1 at p = 0.5 and falls back to -1.
    case Wave::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Square: return p < 0.5 ? 0.7 : -0.7;
    case Wave::Saw: return (2 * p - 1) * 0.7;
    case Wave::Noise:
        // Unsigned overflow wraps by definition, so a seed gives the same noise everywhere. The
        // shift leaves 24 bits; dividing by 2^23 and subtracting 1 maps them to -1 up to just
        // under 1.
        rng = rng * 1664525u + 1013904223u;
        return double(rng >> 8) / double(1u << 23) - 1.0;
    }
    return 0;
}

double envelope(const Voice& v, double t) {
    double level;
    // Time stops at dur for attack and decay, so the release starts from the level reached: attack
    // 0.2 with dur 0.1 fades out from 0.5.
    double held = std::min(t, v.dur);
    if (held < v.attack) level = held / std::max(v.attack, 1e-6);
    else if (v.decay > 0) level = v.sustain + (1 - v.sustain) * std::exp(-(held - v.attack) / v.decay);
    else level = 1;
    // A linear fall to zero, multiplied onto the held level.
    if (t > v.dur) level *= std::max(0.0, 1 - (t - v.dur) / std::max(v.release, 1e-6));
    return level;
}
}  // namespace

Synth::Synth(int rate, double lengthSeconds, bool loop)
    : m_rate(rate), m_loop(loop), m_out(size_t(std::max(0.0, lengthSeconds) * rate), 0.f) {}

void Synth::mixAt(const std::vector<float>& signal, size_t start) {
    if (m_loop) {
        // Also keeps the modulo below from dividing by zero.
        if (m_out.empty()) return;
        // In a loop of 1000 samples a signal of 200 starting at 900 puts its second half at 0..99.
        for (size_t i = 0; i < signal.size(); ++i) m_out[(start + i) % m_out.size()] += signal[i];
        return;
    }
    if (m_out.size() < start + signal.size()) m_out.resize(start + signal.size(), 0.f);
    for (size_t i = 0; i < signal.size(); ++i) m_out[start + i] += signal[i];
}

void Synth::add(const Voice& v) {
    // The release is rendered in addition to dur.
    size_t n = size_t((v.dur + v.release) * m_rate);
    std::vector<float> sig(n);
    uint32_t rng = v.seed * 2654435761u + 12345u;
    double phase = 0, phase2 = 0;
    double ratio = v.freqEnd > 0 ? v.freqEnd / v.freq : 1;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / m_rate;
        // An exponential sweep covers equal intervals in equal times: 800 to 200 Hz passes 400 Hz
        // halfway. The min holds the end frequency through the release.
        double f = v.freq * std::pow(ratio, std::min(t / std::max(v.dur, 1e-6), 1.0));
        if (v.vibratoDepth > 0) f *= std::pow(2.0, v.vibratoDepth / 12 * std::sin(Tau * v.vibratoRate * t));
        // Phase is summed up from the current frequency rather than computed as f * t, which would
        // jump when a sweep or vibrato changes f.
        phase += f / m_rate;
        phase2 += f * std::pow(2.0, v.detune / 1200) / m_rate;
        double s = 0;
        if (v.wave == Wave::Sine) {
            for (size_t h = 0; h < v.harmonics.size(); ++h) {
                // Partials only go up in frequency, so the first one too high ends the loop.
                if (f * double(h + 1) > m_rate * 0.45) break;  // no aliasing partials
                s += v.harmonics[h] * std::sin(Tau * phase * double(h + 1));
                if (v.detune != 0) s += v.harmonics[h] * std::sin(Tau * phase2 * double(h + 1));
            }
        } else {
            s = wave(v.wave, phase, rng);
            if (v.detune != 0) s += wave(v.wave, phase2, rng);
        }
        // The gain swings between 1 and 1 - tremoloDepth.
        if (v.tremoloDepth > 0) s *= 1 - v.tremoloDepth * 0.5 * (1 + std::sin(Tau * v.tremoloRate * t));
        sig[i] = float(s * envelope(v, t));
    }
    // Takes the filter by value and runs it over the whole signal; the filters below work in
    // series.
    auto filter = [&](Biquad f) {
        for (float& x : sig) x = float(f.run(x));
    };
    if (v.highpass > 0) filter(Biquad::make("hp", v.highpass, 0.707, m_rate));
    if (v.lowpass > 0) filter(Biquad::make("lp", v.lowpass, 0.707, m_rate));
    if (v.bandpass > 0) filter(Biquad::make("bp", v.bandpass, v.q, m_rate));
    if (!v.formants.empty()) {
        // Each formant band filters the same dry copy and the results are added up, with gains 1,
        // 0.6, 0.36 and so on. In series the bands would mostly cancel each other.
        std::vector<float> dry = sig;
        std::fill(sig.begin(), sig.end(), 0.f);
        double gain = 1.0;
        for (double fc : v.formants) {
            Biquad f = Biquad::make("bp", fc, 6, m_rate);
            for (size_t i = 0; i < n; ++i) sig[i] += float(gain * f.run(dry[i]));
            gain *= 0.6;  // higher formants are weaker
        }
    }
    for (float& x : sig) x *= float(v.amp);
    mixAt(sig, size_t(v.at * m_rate));
}

// Samples have to be at the synthesiser's rate already; nothing is resampled here.
void Synth::addSamples(const std::vector<float>& samples, double at, double amp) {
    std::vector<float> sig(samples);
    for (float& x : sig) x *= float(amp);
    // Trimmed speech starts and stops mid-wave: 5 ms fades keep both ends from clicking.
    size_t fade = std::min(sig.size() / 2, size_t(m_rate / 200));
    for (size_t i = 0; i < fade; ++i) {
        float g = float(i) / float(fade);
        sig[i] *= g;
        sig[sig.size() - 1 - i] *= g;
    }
    mixAt(sig, size_t(at * m_rate));
}

void Synth::echo(const Echo& e) {
    size_t d = size_t(e.delay * m_rate);
    if (d == 0 || m_out.empty()) return;
    // Gives a one-shot room for four more delays of echo tail; a loop must keep its length.
    if (!m_loop) m_out.resize(m_out.size() + size_t(double(d) * 4), 0.f);
    std::vector<float> wet(m_out.size(), 0.f);
    size_t n = m_out.size();
    // wet[i] = dry[i - d] + feedback * wet[i - d]; a loop goes round twice so that its echo
    // tail reaches its own start.
    for (int round = 0; round < (m_loop ? 2 : 1); ++round)
        for (size_t i = 0; i < n; ++i) {
            if (!m_loop && i < d) continue;
            // Adding n before subtracting keeps the unsigned index from going below zero: n =
            // 1000, d = 300, i = 100 reads sample 800.
            size_t j = m_loop ? (i + n - d % n) % n : i - d;
            wet[i] = float(m_out[j] + wet[j] * e.feedback);
        }
    for (size_t i = 0; i < m_out.size(); ++i) m_out[i] += float(e.mix) * wet[i];
}

std::vector<int16_t> Synth::finish(double peak) {
    // A loop skips all of this, since a trim would change its length and a fade would break its
    // seam.
    if (!m_loop) {
        // Trim silence at the end, then fade the last 5 ms so the end never clicks.
        size_t end = m_out.size();
        while (end > 0 && std::fabs(m_out[end - 1]) < 1e-5f) --end;
        m_out.resize(end);
        size_t fade = std::min(m_out.size(), size_t(m_rate / 200));
        for (size_t i = 0; i < fade; ++i) m_out[m_out.size() - 1 - i] *= float(i) / float(fade);
        size_t in = std::min(m_out.size(), size_t(m_rate / 1000));
        for (size_t i = 0; i < in; ++i) m_out[i] *= float(i) / float(in);
    }
    float top = 0;
    for (float x : m_out) top = std::max(top, std::fabs(x));
    // A silent buffer gets scale 0 instead of a division by zero.
    double scale = top > 0 ? peak * 32767.0 / top : 0;
    std::vector<int16_t> pcm(m_out.size());
    // With peak 0.8 the loudest sample lands at 26214 after rounding; the clamp keeps rounding and
    // large peaks inside 16 bits.
    for (size_t i = 0; i < m_out.size(); ++i) pcm[i] = int16_t(std::lrint(std::clamp(m_out[i] * scale, -32767.0, 32767.0)));
    return pcm;
}

}  // namespace soundgen

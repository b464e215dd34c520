// The synthesiser: tones (waves, sweeps, harmonics, vibrato, envelopes, filters, formants)
// and noise bursts mixed into a mono buffer; loops are rendered around a circle so that
// their end runs into their start without a seam.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace soundgen {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Voice {                          // one event; every field has a usable default
    double at = 0, dur = 0.1;           // seconds; the release sounds after dur
    Wave wave = Wave::Sine;
    double freq = 440, freqEnd = 0;     // freqEnd > 0: exponential sweep over dur
    double amp = 0.5;
    double attack = 0.005, decay = 0, sustain = 1, release = 0.05;
    std::vector<double> harmonics{1};   // amplitudes of partials 1, 2, 3...
    double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
    double tremoloRate = 0, tremoloDepth = 0;  // Hz, 0..1
    double detune = 0;                  // cents of a second oscillator, 0 for none
    double lowpass = 0, highpass = 0;   // Hz, 0 for none
    double bandpass = 0, q = 1;         // centre Hz and quality, 0 for none
    std::vector<double> formants;       // centre Hz of parallel vowel bands
    double pan = 0;                     // unused in mono, kept for sources that say it
    uint32_t seed = 1;                  // noise
};

struct Echo {
    double delay = 0, feedback = 0, mix = 0;
};

class Synth {
public:
    Synth(int rate, double lengthSeconds, bool loop);
    void add(const Voice& v);
    void addSamples(const std::vector<float>& samples, double at, double amp);  // spoken lines
    void echo(const Echo& e);
    // Scales to the peak level (0..1 of full scale) and fades the ends of a one-shot.
    std::vector<int16_t> finish(double peak);
    int rate() const { return m_rate; }
    size_t size() const { return m_out.size(); }

private:
    void mixAt(const std::vector<float>& signal, size_t start);
    int m_rate;
    bool m_loop;
    std::vector<float> m_out;
};

}  // namespace soundgen

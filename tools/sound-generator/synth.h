// Building blocks of the sound generator: oscillators, envelopes, filters,
// seeded noise, and the finishing and writing of 16-bit PCM WAV files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

// Seeded xorshift noise, so every run of the generator gives the same bytes.
struct Noise {
    uint64_t state;
    explicit Noise(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    double Uniform() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double White() { return Uniform() * 2.0 - 1.0; }                          // [-1, 1)
};

// Band-limited oscillators (polyBLEP), phase in cycles [0, 1).
double Pulse(double phase, double phaseStep, double duty);
double Saw(double phase, double phaseStep);
double Triangle(double phase);
double Sine(double phase);

// Attack, decay, sustain level, release; times in seconds. Gate is the held
// length; the level after the gate releases from wherever it stood.
struct Adsr {
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
    double At(double t, double gate) const;
};

// Topology-preserving state-variable filter; cutoff may change every sample.
struct Svf {
    double ic1 = 0, ic2 = 0;
    double low = 0, band = 0, high = 0;
    void Run(double input, double cutoffHz, double q, double sampleRate);
};

double MidiToHz(double note);
double Lerp(double a, double b, double t);
// Exponential glide from a to b as t runs 0..1.
double Glide(double a, double b, double t);

// Linear fades over the first and last milliseconds.
void Fade(Buffer& samples, int sampleRate, double inMs, double outMs);
// Finishing: remove DC, scale the peak to peakLevel, fade both ends.
void Finish(Buffer& samples, int sampleRate, double peakLevel, double fadeInMs, double fadeOutMs);
// Cut leading and trailing stretches quieter than threshold (relative to peak).
void TrimSilence(Buffer& samples, int sampleRate, double threshold, double keepMs);

struct Levels {
    double peak = 0, rms = 0, seconds = 0;
};
Levels Measure(const Buffer& samples, int sampleRate, int channels);

// Writes a canonical 44-byte-header PCM WAV (interleaved when channels is 2).
bool WriteWav(const std::string& path, const Buffer& samples, int sampleRate, int channels);

}  // namespace synth

/*
 * Implements the synth building blocks: pulse and saw oscillators with polyBLEP edge smoothing,
 * plain triangle and sine, the ADSR curve, one step of a state-variable filter, pitch and glide
 * helpers, post-processing of finished buffers, and the 16-bit little-endian WAV writer.
 * Oscillators wrap phase themselves, so callers may let it grow without bound. Svf keeps its
 * integrator state between calls, so one instance is run once per sample, in order. Finish removes
 * DC first, then fades, then scales the peak.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace synth {

namespace {

// Smooths the step of a naive waveform at phase 0 across one sample each side.
double PolyBlep(double t, double dt) {
    if (dt <= 0) return 0;
    // Just after the jump, t in [0, dt) maps to [0, 1). For example, dt 0.1 and t 0.05 give 0.5 +
    // 0.5 - 0.25 - 1 = -0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

double Wrap(double phase) { return phase - std::floor(phase); }

void PutLe16(std::FILE* f, uint16_t v) {
    std::fputc(v & 0xFF, f);
    std::fputc(v >> 8, f);
}

void PutLe32(std::FILE* f, uint32_t v) {
    PutLe16(f, v & 0xFFFF);
    PutLe16(f, v >> 16);
}

}  // namespace

// The rising edge at phase 0 gets +BLEP. The falling edge at duty is corrected by shifting phase
// so that edge sits at 0, then subtracting. With duty 0.25 the naive mean is -0.5, so 0.5 is
// added.
double Pulse(double phase, double phaseStep, double duty) {
    phase = Wrap(phase);
    double v = phase < duty ? 1.0 : -1.0;
    v += PolyBlep(phase, phaseStep);
    v -= PolyBlep(Wrap(phase - duty + 1.0), phaseStep);
    // Centre the wave so narrow duties carry no offset.
    return v - (2.0 * duty - 1.0);
}

// A ramp from -1 to 1 with one falling jump at phase 0, hence the BLEP is subtracted.
double Saw(double phase, double phaseStep) {
    phase = Wrap(phase);
    return 2.0 * phase - 1.0 - PolyBlep(phase, phaseStep);
}

double Triangle(double phase) {
    phase = Wrap(phase);
    return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
}

double Sine(double phase) { return std::sin(2.0 * kPi * phase); }

// Past the gate, the release falls linearly from held(gate). With the defaults and a 0.05 s gate,
// that is 1 - 0.3 * 0.45 = 0.865. A zero attack or decay skips its branch, so there is no division
// by zero.
double Adsr::At(double t, double gate) const {
    auto held = [this](double s) {
        if (s < 0) return 0.0;
        if (s < attack) return s / attack;
        s -= attack;
        if (s < decay) return 1.0 + (sustain - 1.0) * (s / decay);
        return sustain;
    };
    if (t < gate) return held(t);
    double r = t - gate;
    if (r >= release) return 0.0;
    return held(gate) * (1.0 - r / release);
}

void Svf::Run(double input, double cutoffHz, double q, double sampleRate) {
    // Capping at 0.45 of the rate keeps tan well below pi/2, and the q floor caps the damping k at
    // 20.
    cutoffHz = std::clamp(cutoffHz, 10.0, sampleRate * 0.45);
    double g = std::tan(kPi * cutoffHz / sampleRate);
    double k = 1.0 / std::max(q, 0.05);
    double a1 = 1.0 / (1.0 + g * (g + k));
    double a2 = g * a1;
    double a3 = g * a2;
    double v3 = input - ic2;
    double v1 = a1 * ic1 + a2 * v3;
    double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    low = v2;
    band = v1;
    // High is whatever remains, so low + k * band + high equals the input.
    high = input - k * v1 - v2;
}

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

// Geometric interpolation, so a and b must be nonzero and of one sign. Glide(160, 45, 0.5) is
// about 84.85.
double Glide(double a, double b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return a * std::pow(b / a, t);
}

void Fade(Buffer& samples, int sampleRate, double inMs, double outMs) {
    size_t n = samples.size();
    // Each fade is limited to half the buffer; at 44100 Hz, 10 ms gives 441 samples.
    size_t in = std::min(n / 2, size_t(inMs * sampleRate / 1000.0));
    size_t out = std::min(n / 2, size_t(outMs * sampleRate / 1000.0));
    for (size_t i = 0; i < in; ++i) samples[i] *= float(double(i) / in);
    for (size_t i = 0; i < out; ++i) samples[n - 1 - i] *= float(double(i) / out);
}

void Finish(Buffer& samples, int sampleRate, double peakLevel, double fadeInMs, double fadeOutMs) {
    if (samples.empty()) return;
    // One-pole high-pass at about 15 Hz takes out any offset the voices left.
    double r = 1.0 - 2.0 * kPi * 15.0 / sampleRate, prevIn = 0, prevOut = 0;
    for (float& s : samples) {
        double out = s - prevIn + r * prevOut;
        prevIn = s;
        prevOut = out;
        s = float(out);
    }
    Fade(samples, sampleRate, fadeInMs, fadeOutMs);
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    if (peak > 0)
        for (float& s : samples) s = float(s * peakLevel / peak);
}

void TrimSilence(Buffer& samples, int sampleRate, double threshold, double keepMs) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    // A silent buffer is returned untouched.
    if (peak <= 0) return;
    float limit = float(peak * threshold);
    size_t first = 0, last = samples.size();
    while (first < last && std::fabs(samples[first]) < limit) ++first;
    while (last > first && std::fabs(samples[last - 1]) < limit) --last;
    size_t keep = size_t(keepMs * sampleRate / 1000.0);
    first = first > keep ? first - keep : 0;
    last = std::min(samples.size(), last + keep);
    samples = Buffer(samples.begin() + first, samples.begin() + last);
}

Levels Measure(const Buffer& samples, int sampleRate, int channels) {
    Levels l;
    double sum = 0;
    for (float s : samples) {
        l.peak = std::max(l.peak, double(std::fabs(s)));
        sum += double(s) * s;
    }
    if (!samples.empty()) l.rms = std::sqrt(sum / samples.size());
    // Samples are divided by channels, so 88200 stereo samples at 44100 Hz give 1 s.
    l.seconds = double(samples.size()) / channels / sampleRate;
    return l;
}

bool WriteWav(const std::string& path, const Buffer& samples, int sampleRate, int channels) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    PutLe32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    PutLe32(f, 16);
    PutLe16(f, 1);  // PCM
    PutLe16(f, uint16_t(channels));
    PutLe32(f, uint32_t(sampleRate));
    PutLe32(f, uint32_t(sampleRate * channels * 2));
    PutLe16(f, uint16_t(channels * 2));
    PutLe16(f, 16);
    std::fwrite("data", 1, 4, f);
    PutLe32(f, dataBytes);
    for (float s : samples) {
        // Clamping happens before scaling, so overs clip to ±32767.
        long v = std::lround(std::clamp(double(s), -1.0, 1.0) * 32767.0);
        PutLe16(f, uint16_t(int16_t(v)));
    }
    // The error flag is checked once, after all writes.
    bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

}  // namespace synth

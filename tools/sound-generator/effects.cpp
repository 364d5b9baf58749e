// The sixteen sound effects, each synthesised from oscillators and seeded
// noise at 44.1 kHz.
#include <algorithm>
#include <cmath>
#include <functional>

#include "generator.h"

using namespace synth;

namespace {

constexpr int kRate = 44100;

Buffer Render(double seconds, const std::function<double(double t)>& sample) {
    Buffer out(size_t(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i) out[i] = float(sample(double(i) / kRate));
    return out;
}

double Decay(double t, double time) { return t < 0 ? 0 : std::exp(-t / time); }

// A struck metal or glass partial set: ratios and weights give the timbre.
double Bell(double t, double hz, double decay, const double* ratios, const double* weights, int count) {
    if (t < 0) return 0;
    double v = 0;
    for (int k = 0; k < count; ++k) v += weights[k] * Sine(hz * ratios[k] * t) * Decay(t, decay / (1.0 + k * 0.6));
    return v * std::min(1.0, t / 0.001);
}

// A square-wave note with a fast attack and exponential decay, the menu voice.
struct Blip {
    double start, length, hz, duty, decay;
};

double Blips(double t, const Blip* blips, int count, double& phase) {
    double v = 0;
    for (int k = 0; k < count; ++k) {
        const Blip& b = blips[k];
        double local = t - b.start;
        if (local < 0 || local >= b.length) continue;
        double step = b.hz / kRate;
        phase += step;
        double gate = std::min(1.0, local / 0.002) * std::min(1.0, (b.length - local) / 0.004);
        v += Pulse(phase, step, b.duty) * Decay(local, b.decay) * gate;
    }
    return v;
}

Buffer Push1() {
    // Start of a game: a rising C major arpeggio that rings on the top note.
    const Blip notes[] = {{0.0, 0.07, MidiToHz(84), 0.25, 0.2},
                          {0.06, 0.07, MidiToHz(91), 0.25, 0.2},
                          {0.12, 0.30, MidiToHz(96), 0.25, 0.12}};
    double phase = 0;
    return Render(0.42, [&](double t) {
        double v = Blips(t, notes, 3, phase) * 0.6;
        // A soft sine an octave below gives the blip body.
        if (t > 0.12) v += 0.35 * Sine(MidiToHz(84) * (t - 0.12)) * Decay(t - 0.12, 0.12);
        return v;
    });
}

Buffer Push2() {
    const Blip notes[] = {{0.0, 0.055, MidiToHz(81), 0.5, 0.1}, {0.05, 0.14, MidiToHz(88), 0.5, 0.06}};
    double phase = 0;
    return Render(0.2, [&](double t) { return Blips(t, notes, 2, phase); });
}

Buffer Push3() {
    // Going back: the confirm notes turned downward and mellower.
    const Blip notes[] = {{0.0, 0.055, MidiToHz(84), 0.5, 0.1}, {0.05, 0.16, MidiToHz(76), 0.5, 0.07}};
    double phase = 0;
    Svf soften;
    return Render(0.22, [&](double t) {
        soften.Run(Blips(t, notes, 2, phase), 3500, 0.7, kRate);
        return soften.low;
    });
}

Buffer Select() {
    double phase = 0;
    return Render(0.06, [&](double t) {
        double hz = Glide(1760, 1560, t / 0.06);
        phase += hz / kRate;
        return Pulse(phase, hz / kRate, 0.125) * Decay(t, 0.018);
    });
}

Buffer ItemGet() {
    // A bell arpeggio up to the octave, then a high sparkle.
    const double ratios[] = {1, 2, 3, 4.2};
    const double weights[] = {1, 0.45, 0.2, 0.12};
    const int notes[] = {84, 88, 91, 96};
    return Render(0.6, [&](double t) {
        double v = 0;
        for (int k = 0; k < 4; ++k) v += Bell(t - k * 0.045, MidiToHz(notes[k]), 0.2, ratios, weights, 4);
        v += 0.3 * Bell(t - 0.2, MidiToHz(103), 0.12, ratios, weights, 2);
        return v;
    });
}

Buffer KeyGet() {
    // A ring of keys shaken: a dozen small metal strikes at seeded times.
    struct Strike {
        double at, hz, gain;
    };
    Noise noise(5);
    std::vector<Strike> strikes;
    double at = 0;
    for (int k = 0; k < 12; ++k) {
        strikes.push_back({at, 2600 + 2600 * noise.Uniform(), 1.0 - k * 0.055});
        at += 0.025 + 0.03 * noise.Uniform();
    }
    const double ratios[] = {1, 1.47, 2.09, 2.56};
    const double weights[] = {1, 0.6, 0.4, 0.25};
    return Render(0.65, [&](double t) {
        double v = 0;
        for (const Strike& s : strikes) v += s.gain * Bell(t - s.at, s.hz, 0.09, ratios, weights, 4);
        return v;
    });
}

Buffer Atack() {
    // A hit: a bright noise smack over a tone that drops fast.
    Noise noise(7);
    Svf band;
    double phase = 0;
    return Render(0.24, [&](double t) {
        band.Run(noise.White(), Glide(2500, 900, t / 0.08), 1.2, kRate);
        double hz = Glide(700, 110, t / 0.12);
        phase += hz / kRate;
        double tone = Triangle(phase) * 0.7 + Pulse(phase, hz / kRate, 0.5) * 0.3;
        double v = band.band * 2.2 * Decay(t, 0.035) + tone * Decay(t, 0.06);
        return std::tanh(1.8 * v);
    });
}

Buffer Damage() {
    // A dull body blow: a falling low sine, a short muffled burst and grit.
    Noise noise(8);
    Svf muffle;
    double phase = 0, gritPhase = 0;
    return Render(0.45, [&](double t) {
        double hz = Glide(150, 42, t / 0.3);
        phase += hz / kRate;
        gritPhase += hz * 2 / kRate;
        muffle.Run(noise.White(), 500, 0.7, kRate);
        double v = Sine(phase) * Decay(t, 0.14) + muffle.low * 1.5 * Decay(t, 0.05) +
                   Pulse(gritPhase, hz * 2 / kRate, 0.3) * 0.15 * Decay(t, 0.08);
        return std::tanh(1.6 * v);
    });
}

Buffer Fire() {
    // A whoosh: noise through a band that sweeps up and settles, with crackle.
    Noise noise(9);
    Svf band, pop;
    double phase = 0;
    return Render(0.5, [&](double t) {
        double sweep = t < 0.15 ? Glide(350, 3200, t / 0.15) : Glide(3200, 900, (t - 0.15) / 0.35);
        band.Run(noise.White(), sweep, 1.4, kRate);
        double swell = t < 0.06 ? t / 0.06 : Decay(t - 0.06, 0.16);
        // Crackles are single impulses rung through a band, so they pop
        // rather than tick.
        pop.Run(noise.Uniform() < 0.002 ? noise.White() * 8 : 0.0, 2200, 2.5, kRate);
        double crackle = pop.band * Decay(t, 0.2);
        phase += Glide(200, 90, t / 0.4) / kRate;
        return band.band * 2.5 * swell + crackle * 0.6 + Sine(phase) * 0.35 * swell;
    });
}

Buffer Explosion() {
    // A crack, a rumble whose brightness falls away, and a sub-bass boom.
    Noise noise(10);
    Svf rumble, pop;
    double phase = 0;
    return Render(1.0, [&](double t) {
        double white = noise.White();
        rumble.Run(white, Glide(3000, 120, t / 0.8), 0.9, kRate);
        phase += Glide(75, 32, t / 0.6) / kRate;
        double v = white * Decay(t, 0.018) + rumble.low * 2.0 * Decay(t, 0.35) * std::min(1.0, t / 0.004) +
                   Sine(phase) * 0.8 * Decay(t, 0.28);
        pop.Run(noise.Uniform() < 0.003 ? noise.White() * 6 : 0.0, 1500, 2.0, kRate);
        v += pop.band * Decay(t, 0.3);
        return std::tanh(1.4 * v);
    });
}

Buffer Reflex() {
    // A deflection ping: a hard tick, then a ringing metal partial set that
    // bends up into pitch, echoed once.
    Noise noise(11);
    Svf tick;
    const double ratios[] = {1, 2.76, 5.4};
    const double weights[] = {1, 0.5, 0.25};
    auto ping = [&](double t) {
        if (t < 0) return 0.0;
        double hz = t < 0.02 ? Glide(1800, 2300, t / 0.02) : 2300;
        double v = 0;
        for (int k = 0; k < 3; ++k) v += weights[k] * Sine(hz * ratios[k] * t) * Decay(t, 0.16 / (1 + 1.3 * k));
        return v * std::min(1.0, t / 0.0008);
    };
    return Render(0.45, [&](double t) {
        tick.Run(noise.White(), 6000, 0.7, kRate);
        return ping(t) + 0.3 * ping(t - 0.075) + tick.high * Decay(t, 0.004);
    });
}

Buffer Break() {
    // Crumbling stone: seeded grains of filtered noise over a low thump.
    struct Grain {
        double at, length, hz, gain;
    };
    Noise noise(12);
    std::vector<Grain> grains;
    for (int k = 0; k < 26; ++k) {
        double at = 0.3 * std::pow(noise.Uniform(), 1.6);
        grains.push_back({at, 0.005 + 0.02 * noise.Uniform(), 700 + 3500 * noise.Uniform(),
                          (1.0 - at / 0.35) * (0.5 + 0.5 * noise.Uniform())});
    }
    std::vector<Svf> filters(grains.size());
    Svf body;
    double phase = 0;
    return Render(0.5, [&](double t) {
        double white = noise.White();
        double v = 0;
        for (size_t k = 0; k < grains.size(); ++k) {
            const Grain& g = grains[k];
            double local = t - g.at;
            filters[k].Run(local >= 0 && local < g.length ? white : 0.0, g.hz, 2.0, kRate);
            v += filters[k].band * g.gain * 3.0;
        }
        body.Run(white, 1400, 0.7, kRate);
        phase += Glide(120, 55, t / 0.15) / kRate;
        v += body.low * Decay(t, 0.1) + Sine(phase) * 0.7 * Decay(t, 0.06);
        return std::tanh(1.3 * v);
    });
}

Buffer Worp() {
    // A warp: detuned voices gliding up two octaves with vibrato and a
    // tremolo, sprinkled with high glints.
    Noise noise(13);
    double phases[4] = {0, 0.25, 0.5, 0.75};
    const double detune[4] = {1.0, 1.006, 0.994, 2.003};
    struct Glint {
        double at, hz;
    };
    std::vector<Glint> glints;
    for (int k = 0; k < 14; ++k) glints.push_back({0.05 + 0.6 * noise.Uniform(), 3000 + 3500 * noise.Uniform()});
    return Render(0.8, [&](double t) {
        double hz = Glide(330, 1320, t / 0.7) * (1.0 + 0.03 * Sine(11 * t));
        double v = 0;
        for (int k = 0; k < 4; ++k) {
            phases[k] += hz * detune[k] / kRate;
            v += Sine(phases[k]) * (k == 3 ? 0.3 : 0.5);
        }
        double env = std::min(1.0, t / 0.06) * std::min(1.0, (0.8 - t) / 0.35);
        v *= env * (0.75 + 0.25 * Sine(17 * t));
        for (const Glint& g : glints)
            v += 0.15 * Sine(g.hz * (t - g.at)) *
                 (t >= g.at ? Decay(t - g.at, 0.05) * std::min(1.0, (t - g.at) / 0.003) : 0);
        return v;
    });
}

Buffer Key() {
    // The lock: a light click as the key turns, then the bolt's heavier clack.
    Noise noise(14);
    Svf click, clack;
    return Render(0.17, [&](double t) {
        double white = noise.White();
        click.Run(t < 0.003 ? white : 0.0, 3600, 5, kRate);
        double late = t - 0.075;
        clack.Run(late >= 0 && late < 0.004 ? white : 0.0, 1900, 4, kRate);
        double thump = late >= 0 ? Sine(280 * late) * Decay(late, 0.02) : 0;
        return click.band * 4 + clack.band * 6 + thump * 0.5;
    });
}

Buffer Door() {
    // A heavy door sliding open: rough friction noise, a low grinding tone
    // and a thunk as it stops.
    Noise noise(15);
    Svf friction, roughness, grind, stopNoise;
    double phase = 0;
    return Render(0.75, [&](double t) {
        double white = noise.White();
        roughness.Run(noise.White(), 18, 0.7, kRate);
        double rough = 0.6 + 3.0 * std::fabs(roughness.low);
        friction.Run(white, Glide(650, 320, t / 0.55), 2.2, kRate);
        phase += Glide(72, 58, t / 0.55) / kRate;
        grind.Run(Saw(phase, 65.0 / kRate), 400, 0.8, kRate);
        double slide = std::min(1.0, t / 0.05) * std::clamp((0.58 - t) / 0.06, 0.0, 1.0);
        double stop = t - 0.56;
        stopNoise.Run(white, 700, 0.7, kRate);
        double thunk = stop >= 0 ? (Sine(95 * stop) + stopNoise.low) * Decay(stop, 0.05) : 0;
        return (friction.band * 2.5 * rough + grind.low * 0.5) * slide + thunk;
    });
}

Buffer Page() {
    // A page turning: a quick rustle that brightens as the page swings over
    // and a soft flap as it lands.
    Noise noise(16);
    Svf rustle, flutter, flap;
    return Render(0.24, [&](double t) {
        double white = noise.White();
        flutter.Run(noise.White(), 60, 0.7, kRate);
        rustle.Run(white, Glide(1400, 5200, t / 0.14), 0.8, kRate);
        double swell = std::sin(kPi * std::clamp(t / 0.15, 0.0, 1.0));
        double land = t - 0.14;
        flap.Run(land >= 0 ? white : 0.0, 900, 0.7, kRate);
        return rustle.band * swell * (0.6 + 4.0 * std::fabs(flutter.low)) + flap.low * 1.2 * Decay(land, 0.025);
    });
}

struct EffectEntry {
    const char* file;
    Buffer (*make)();
    double peak;  // loudness balance: menu blips sit below hits and blasts
};

// In SoundId order.
// clang-format off
const EffectEntry kEffects[] = {
    {"push1.wav", Push1, 0.72},       {"push2.wav", Push2, 0.62},      {"push3.wav", Push3, 0.62},
    {"select.wav", Select, 0.5},      {"item_get.wav", ItemGet, 0.8},  {"key_get.wav", KeyGet, 0.7},
    {"atack.wav", Atack, 0.89},       {"damage.wav", Damage, 0.89},    {"fire.wav", Fire, 0.8},
    {"explosion.wav", Explosion, 0.89}, {"reflex.wav", Reflex, 0.8},   {"break.wav", Break, 0.89},
    {"worp.wav", Worp, 0.75},         {"key.wav", Key, 0.8},           {"door.wav", Door, 0.85},
    {"page.wav", Page, 0.7},
};
// clang-format on

}  // namespace

bool MakeSoundEffects(const std::string& materialDir) {
    bool ok = true;
    for (const EffectEntry& e : kEffects) {
        Buffer samples = e.make();
        Finish(samples, kRate, e.peak, 1.0, 4.0);
        ok &= WriteOutput(materialDir + "/SE/" + e.file, samples, kRate, 1);
    }
    return ok;
}

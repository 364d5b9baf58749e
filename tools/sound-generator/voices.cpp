// The ten voices: espeak-ng speaks each line, sox colours it (pitch, drive,
// tremolo, echo, reverb) and a tape-speed warble in code gives the cartoon
// wobble, so they sound like game characters rather than a screen reader.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "generator.h"

using namespace synth;

namespace {

constexpr int kRate = 22050;
constexpr double kMaxSeconds = 1.9;

// One spoken line. Texts in [[...]] are espeak phonemes, for cries that are
// not words; they are plain ASCII with no shell quoting characters.
struct Take {
    const char* voice;
    int pitch;  // espeak base pitch 0..99
    int speed;  // words per minute
    const char* text;
    const char* sox;  // sox effects applied to the spoken line
    double warbleHz = 0, warbleSemitones = 0;
    double bendFrom = 0, bendTo = 0;  // tape-speed glide in semitones over the line
    double offset = 0, gain = 1;      // for layered takes
};

struct VoiceEntry {
    const char* file;
    std::vector<Take> takes;
    double peak;
};

std::string TempDir() {
    static std::string dir;
    if (dir.empty()) {
        char pattern[] = "/tmp/kelvara-voices-XXXXXX";
        if (char* made = mkdtemp(pattern)) dir = made;
    }
    return dir;
}

bool Speak(const Take& take, Buffer& out) {
    std::string dir = TempDir();
    if (dir.empty()) return false;
    std::string in = dir + "/line.wav", raw = dir + "/line.f32";
    char command[1024];
    std::snprintf(command, sizeof command,
                  "espeak-ng -v %s -p %d -s %d -w %s \"%s\" && "
                  "sox -R -D %s -t raw -e floating-point -b 32 -c 1 -r %d %s gain -12 %s",
                  take.voice, take.pitch, take.speed, in.c_str(), take.text, in.c_str(), kRate, raw.c_str(), take.sox);
    if (std::system(command) != 0) {
        std::fprintf(stderr, "failed: %s\n", command);
        return false;
    }
    std::FILE* f = std::fopen(raw.c_str(), "rb");
    if (!f) return false;
    out.clear();
    float v;
    while (std::fread(&v, sizeof v, 1, f) == 1) out.push_back(v);
    std::fclose(f);
    return !out.empty();
}

// Replays the line at a varying tape speed: a glide plus a periodic warble.
Buffer Warble(const Buffer& in, const Take& take) {
    if (take.warbleSemitones == 0 && take.bendFrom == 0 && take.bendTo == 0) return in;
    Buffer out;
    double length = double(in.size()) / kRate;
    double pos = 0;
    while (pos < in.size() - 1) {
        double t = pos / kRate;
        size_t i = size_t(pos);
        double frac = pos - i;
        out.push_back(float(in[i] * (1 - frac) + in[i + 1] * frac));
        double semitones =
            Lerp(take.bendFrom, take.bendTo, t / length) + take.warbleSemitones * std::sin(2 * kPi * take.warbleHz * t);
        pos += std::pow(2.0, semitones / 12.0);
    }
    return out;
}

// In VoiceId order.
std::vector<VoiceEntry> Voices() {
    return {
        // The maker's name, said warmly for the logo, doubled by a chorus.
        {"morivane.wav",
         {{"en-us+m3", 48, 140, "Morivane!",
           "pitch 120 chorus 0.7 0.9 45 0.35 0.25 2 -s treble 2 pad 0 0.5 reverb 40 50 70"}},
         0.85},
        // Slime: a low gloop that wobbles like jelly.
        {"enemy00.wav",
         {{"en+m1", 30, 110, "[[bl'u:::Vb]]", "pitch -300 lowpass 2200 pad 0 0.2 reverb 25", 9, 1.6}},
         0.85},
        // Test tube: a high glassy squeal with a ringing comb.
        {"enemy01.wav",
         {{"en+f2", 80, 170, "[[pj'i::u:]]", "pitch 700 highpass 300 echo 0.8 0.8 7 0.5 pad 0 0.2 reverb 20", 0, 0, 2,
           -3}},
         0.8},
        // Pool of blood: a deep bubbling gurgle.
        {"enemy02.wav",
         {{"en+croak", 15, 90, "[[gw'0:::@]]",
           "pitch -700 overdrive 12 tremolo 24 60 lowpass 1800 pad 0 0.3 reverb 45"}},
         0.85},
        // Chaser: a sharp angry shout.
        {"enemy03.wav",
         {{"en+m7", 50, 190, "[[gj'a::]]", "pitch -100 overdrive 18 highpass 160 treble 4 pad 0 0.2 reverb 15", 0, 0, 1,
           -2}},
         0.85},
        // Bouncer: a springy boing.
        {"enemy04.wav", {{"en+m4", 70, 120, "[[b'OI::N]]", "pitch 400 pad 0 0.2 reverb 15", 13, 2.2}}, 0.8},
        // Homer, which drifts through walls: a ghostly falling moan.
        {"enemy05.wav",
         {{"en+f5", 55, 80, "[[h'u::::]]", "pitch 300 phaser 0.8 0.74 3 0.4 0.5 -t pad 0 0.5 reverb 85 50 100", 5, 0.5,
           1, -6}},
         0.8},
        // Fireball shooter: a deep roar with a cavern echo.
        {"enemy06.wav",
         {{"en+m2", 20, 130, "[[gr'A::@]]", "pitch -500 overdrive 22 bass 4 echo 0.8 0.7 110 0.35 pad 0 0.3", 0, 0, 0,
           -2}},
         0.85},
        // The player, hit: a short young yelp.
        {"player.wav",
         {{"en-us+m3", 68, 200, "[[w'a:]]", "pitch 250 treble 2 pad 0 0.2 reverb 15", 0, 0, 1, -3}},
         0.85},
        // Everyone cheering as the last enemy falls: several voices rising.
        {"ooooo.wav",
         {{"en+m1", 40, 110, "[[w'u::::]]", "pitch 0 pad 0 0.4 reverb 40", 6, 0.3, -2, 2, 0.0, 1.0},
          {"en+m3", 55, 115, "[[w'o::::]]", "pitch 100 pad 0 0.4 reverb 40", 5.5, 0.3, -1, 3, 0.03, 0.8},
          {"en+f2", 60, 105, "[[w'u::::]]", "pitch 200 pad 0 0.4 reverb 40", 6.5, 0.3, -2, 2, 0.05, 0.7},
          {"en+f4", 70, 120, "[[h'o::::]]", "pitch 300 pad 0 0.4 reverb 40", 6, 0.35, -1, 3, 0.02, 0.6},
          {"en+m6", 35, 100, "[[w'o::::]]", "pitch -200 pad 0 0.4 reverb 40", 5, 0.3, -2, 2, 0.07, 0.7}},
         0.85},
    };
}

}  // namespace

bool MakeVoices(const std::string& materialDir) {
    bool ok = true;
    for (const VoiceEntry& v : Voices()) {
        Buffer mix;
        for (const Take& take : v.takes) {
            Buffer line;
            if (!Speak(take, line)) {
                ok = false;
                continue;
            }
            TrimSilence(line, kRate, 0.01, 5);
            Fade(line, kRate, 3, 30);
            line = Warble(line, take);
            size_t offset = size_t(take.offset * kRate);
            if (mix.size() < offset + line.size()) mix.resize(offset + line.size());
            for (size_t i = 0; i < line.size(); ++i) mix[offset + i] += float(line[i] * take.gain);
        }
        if (mix.empty()) continue;
        TrimSilence(mix, kRate, 0.003, 10);
        if (mix.size() > size_t(kMaxSeconds * kRate)) mix.resize(size_t(kMaxSeconds * kRate));
        Finish(mix, kRate, v.peak, 4.0, 60.0);
        ok &= WriteOutput(materialDir + "/CV/" + v.file, mix, kRate, 1);
    }
    std::error_code ec;
    std::filesystem::remove_all(TempDir(), ec);
    return ok;
}

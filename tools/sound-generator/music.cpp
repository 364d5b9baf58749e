// The four music tracks, written as small scores (chords, a lead line, bass,
// arpeggio and drum patterns) and played by chiptune voices: pulse waves, a
// triangle bass and noise drums. Each track is rendered as a loop, so the
// tails of its last notes and echoes sound over its first bar and the end
// flows into the start; libmp3lame encodes it with the gapless header that
// lets the player loop it without a seam.
#include <lame/lame.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "generator.h"

using namespace synth;

namespace {

constexpr int kRate = 44100;
constexpr int kStepsPerBar = 16;

struct Chord {
    int root;  // pitch class 0..11
    int tones[4];
};

// A song's score. Patterns hold one character per sixteenth of a bar.
// Bass: R root, T third, F fifth, O octave, A leading note into the next
// bar's root, - hold, . rest. Arpeggio: digits index the chord's tones (4 is
// the root an octave up). Drums: any letter strikes.
struct Song {
    const char* file;
    double bpm;
    std::string chords;   // one token a bar; "C.G" splits the bar in halves
    std::string lead;     // "E5:4" a note of 4 sixteenths, "r:2" a rest, "|" a bar line
    std::string counter;  // a second, quieter line in the same notation, or empty
    const char* bass;
    const char* arp;
    const char* kick;
    const char* snare;
    const char* hat;
    const char* fillSnare;  // the snare in the last bar of every eight
    double leadDuty;
    Adsr leadEnvelope;
    double leadVibrato;  // semitones
    double bassPulse;    // 0 a pure triangle bass, up to 1 a pulse-wave growl
    double padGain;
    double arpGain;
    double echoFeedback;
    bool crash;  // cymbal at the top of every eight bars
    uint64_t seed;
};

int PitchClass(char letter) {
    static const int kClasses[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    return kClasses[std::toupper(letter) - 'A'];
}

bool ParseChord(const std::string& name, Chord& chord) {
    if (name.empty() || std::toupper(name[0]) < 'A' || std::toupper(name[0]) > 'G') return false;
    size_t i = 1;
    chord.root = PitchClass(name[0]);
    if (i < name.size() && name[i] == '#') chord.root = (chord.root + 1) % 12, ++i;
    else if (i < name.size() && name[i] == 'b') chord.root = (chord.root + 11) % 12, ++i;
    std::string quality = name.substr(i);
    bool minor = quality.rfind("m", 0) == 0 && quality.rfind("maj", 0) != 0;
    bool seventh = quality.find('7') != std::string::npos;
    bool major7 = quality.find("maj7") != std::string::npos;
    chord.tones[0] = 0;
    chord.tones[1] = minor ? 3 : 4;
    chord.tones[2] = 7;
    chord.tones[3] = major7 ? 11 : seventh ? 10 : 12;
    return true;
}

struct Note {
    int step, length;
    int midi;
};

bool ParseLine(const std::string& text, std::vector<Note>& notes, int& steps, const char* file) {
    size_t pos = 0;
    steps = 0;
    int bar = 0;
    while (pos < text.size()) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
        if (pos >= text.size()) break;
        size_t end = text.find_first_of(" \t\n", pos);
        std::string token = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : end;
        if (token == "|") {
            ++bar;
            if (steps != bar * kStepsPerBar) {
                std::fprintf(stderr, "%s: bar %d holds %d sixteenths\n", file, bar, steps - (bar - 1) * kStepsPerBar);
                return false;
            }
            continue;
        }
        size_t colon = token.find(':');
        if (colon == std::string::npos) return false;
        int length = std::atoi(token.c_str() + colon + 1);
        std::string pitch = token.substr(0, colon);
        if (pitch != "r") {
            int midi = PitchClass(pitch[0]);
            size_t k = 1;
            if (pitch[k] == '#') ++midi, ++k;
            else if (pitch[k] == 'b') --midi, ++k;
            midi += 12 * (std::atoi(pitch.c_str() + k) + 1);
            notes.push_back({steps, length, midi});
        }
        steps += length;
    }
    return true;
}

// A stereo loop that notes are added into; positions wrap around its end.
struct Loop {
    std::vector<double> left, right;
    explicit Loop(size_t frames) : left(frames), right(frames) {}
    size_t Frames() const { return left.size(); }
    void Add(size_t frame, double v, double pan) {  // pan -1 left .. 1 right
        size_t i = frame % Frames();
        double angle = (pan + 1) * kPi / 4;
        left[i] += v * std::cos(angle);
        right[i] += v * std::sin(angle);
    }
};

// Feedback echo on a loop: a few passes around it settle the tail that wraps
// from the end into the start.
std::vector<double> LoopEcho(const std::vector<double>& dry, size_t delay, double feedback) {
    std::vector<double> wet(dry.size(), 0.0);
    size_t n = dry.size();
    for (int pass = 0; pass < 4; ++pass)
        for (size_t i = 0; i < n; ++i) wet[i] = feedback * (dry[(i + n - delay) % n] + wet[(i + n - delay) % n]);
    return wet;
}

struct Renderer {
    const Song& song;
    double stepSeconds;
    Loop mix;
    std::vector<double> leadBus;
    Noise noise;

    Renderer(const Song& s, int bars)
        : song(s),
          stepSeconds(60.0 / s.bpm / 4.0),
          mix(size_t(std::lround(bars * kStepsPerBar * (60.0 / s.bpm / 4.0) * kRate))),
          leadBus(mix.Frames()),
          noise(s.seed) {}

    size_t StepFrame(double step) const { return size_t(std::lround(step * stepSeconds * kRate)); }

    // A pitched voice: wave 0 pulse, 1 triangle, 2 triangle with a pulse edge.
    template <typename Out>
    void Tone(double step, double lengthSteps, double midi, int wave, double duty, const Adsr& env, double gain,
              double vibrato, Out out) {
        double gate = lengthSteps * stepSeconds * 0.92;
        size_t frames = size_t((gate + env.release) * kRate);
        size_t start = StepFrame(step);
        double hz = MidiToHz(midi), phase = 0;
        for (size_t i = 0; i < frames; ++i) {
            double t = double(i) / kRate;
            // Vibrato creeps in after the note has spoken, as a player's would.
            double depth = vibrato * std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
            double f = hz * std::pow(2.0, depth * std::sin(2 * kPi * 5.5 * t) / 12.0);
            double stepSize = f / kRate;
            phase += stepSize;
            double v = wave == 0   ? Pulse(phase, stepSize, duty)
                       : wave == 1 ? Triangle(phase)
                                   : Triangle(phase) * (1 - duty) + Pulse(phase, stepSize, 0.5) * duty;
            out(start + i, v * env.At(t, gate) * gain);
        }
    }

    void Drum(int step, char kind, double gain) {
        size_t start = StepFrame(step);
        Svf filter;
        double phase = 0;
        double seconds = kind == 'c' ? 1.2 : kind == 'o' ? 0.25 : 0.2;
        for (size_t i = 0; i < size_t(seconds * kRate); ++i) {
            double t = double(i) / kRate, white = noise.White(), v = 0, pan = 0;
            switch (kind) {
            case 'k':  // kick: a sine thump falling in pitch, with a click
                phase += Glide(160, 45, t / 0.08) / kRate;
                v = Sine(phase) * std::exp(-t / 0.11) + white * 0.3 * std::exp(-t / 0.003);
                break;
            case 's':  // snare: a band of noise over a short body tone
                filter.Run(white, 2000, 0.8, kRate);
                phase += 190.0 / kRate;
                v = filter.band * 1.6 * std::exp(-t / 0.09) + Triangle(phase) * 0.5 * std::exp(-t / 0.04);
                break;
            case 'h':
            case 'o':  // closed and open hat
                filter.Run(white, 7500, 0.7, kRate);
                v = filter.high * 0.5 * std::exp(-t / (kind == 'h' ? 0.025 : 0.12));
                pan = 0.3;
                break;
            case 'c':  // crash
                filter.Run(white, 5000, 0.6, kRate);
                v = filter.high * 0.45 * std::exp(-t / 0.5);
                pan = -0.3;
                break;
            }
            mix.Add(start + i, v * gain * std::min(1.0, t / 0.0005), pan);
        }
    }
};

// The chord sounding at a step.
const Chord& ChordAt(const std::vector<std::vector<Chord>>& bars, int step) {
    const std::vector<Chord>& bar = bars[size_t(step / kStepsPerBar) % bars.size()];
    int within = step % kStepsPerBar;
    return bar[size_t(within * int(bar.size()) / kStepsPerBar)];
}

int BassNote(char code, const Chord& chord, const Chord& next) {
    int root = 36 + chord.root;  // C2..B2
    switch (code) {
    case 'R': return root;
    case 'T': return root + chord.tones[1];
    case 'F': return root + 7;
    case 'O': return root + 12;
    case 'A': return 36 + next.root - 1 + (next.root == 0 ? 12 : 0);
    }
    return -1;
}

bool RenderSong(const Song& song, Buffer& out) {
    std::vector<std::vector<Chord>> bars;
    for (size_t pos = 0; pos < song.chords.size();) {
        size_t end = song.chords.find(' ', pos);
        std::string token = song.chords.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? song.chords.size() : end + 1;
        if (token.empty()) continue;
        std::vector<Chord> bar;
        for (size_t p = 0; p <= token.size();) {
            size_t dot = token.find('.', p);
            Chord c;
            if (!ParseChord(token.substr(p, dot == std::string::npos ? std::string::npos : dot - p), c)) {
                std::fprintf(stderr, "%s: bad chord %s\n", song.file, token.c_str());
                return false;
            }
            bar.push_back(c);
            if (dot == std::string::npos) break;
            p = dot + 1;
        }
        bars.push_back(bar);
    }
    std::vector<Note> lead, counter;
    int leadSteps = 0, counterSteps = 0;
    if (!ParseLine(song.lead, lead, leadSteps, song.file)) return false;
    if (!song.counter.empty() && !ParseLine(song.counter, counter, counterSteps, song.file)) return false;
    int totalSteps = int(bars.size()) * kStepsPerBar;
    if (leadSteps != totalSteps || (!song.counter.empty() && counterSteps != totalSteps)) {
        std::fprintf(stderr, "%s: the lines do not fill the %zu bars\n", song.file, bars.size());
        return false;
    }

    Renderer r(song, int(bars.size()));
    for (const Note& n : lead)
        r.Tone(n.step, n.length, n.midi, 0, song.leadDuty, song.leadEnvelope, 0.26, song.leadVibrato,
               [&](size_t f, double v) { r.leadBus[f % r.leadBus.size()] += v; });
    const Adsr counterEnv{0.01, 0.15, 0.5, 0.1};
    for (const Note& n : counter)
        r.Tone(n.step, n.length, n.midi, 0, 0.125, counterEnv, 0.12, song.leadVibrato * 0.5,
               [&](size_t f, double v) { r.mix.Add(f, v, -0.45); });

    const Adsr bassEnv{0.004, 0.12, 0.8, 0.04};
    const Adsr arpEnv{0.002, 0.07, 0.25, 0.05};
    const Adsr padEnv{0.25, 0.5, 0.7, 0.4};
    for (int step = 0; step < totalSteps; ++step) {
        int within = step % kStepsPerBar;
        const Chord& chord = ChordAt(bars, step);
        const Chord& next = ChordAt(bars, (step / kStepsPerBar + 1) * kStepsPerBar);
        // Bass: the note plus however many holds follow it.
        int bassMidi = BassNote(song.bass[within], chord, next);
        if (bassMidi >= 0) {
            int length = 1;
            while (within + length < kStepsPerBar && song.bass[within + length] == '-') ++length;
            r.Tone(step, length, bassMidi, 2, song.bassPulse, bassEnv, 0.42, 0,
                   [&](size_t f, double v) { r.mix.Add(f, v, 0); });
        }
        char a = song.arp[within];
        if (a >= '0' && a <= '4' && song.arpGain > 0) {
            int tone = a == '4' ? 12 : chord.tones[a - '0'];
            r.Tone(step, 1, 72 + chord.root + tone - (chord.root > 6 ? 12 : 0), 0, 0.125, arpEnv, song.arpGain, 0,
                   [&](size_t f, double v) { r.mix.Add(f, v, 0.5); });
        }
        // Pad: the chord held for as long as it lasts, voiced around middle C.
        bool chordStarts = within == 0 || &ChordAt(bars, step - 1) != &chord;
        if (song.padGain > 0 && chordStarts) {
            int length = 1;
            while (within + length < kStepsPerBar && &ChordAt(bars, step + length) == &chord) ++length;
            for (int k = 0; k < 3; ++k) {
                int midi =
                    60 + (chord.root + chord.tones[k]) % 12 - (((chord.root + chord.tones[k]) % 12) > 7 ? 12 : 0);
                double pan = (k - 1) * 0.6;
                r.Tone(step, length, midi, 2, 0.3, padEnv, song.padGain, 0.08,
                       [&](size_t f, double v) { r.mix.Add(f, v, pan); });
            }
        }
        bool fillBar = (step / kStepsPerBar) % 8 == 7;
        if (song.kick[within] != '.') r.Drum(step, 'k', 0.55);
        const char* snare = fillBar ? song.fillSnare : song.snare;
        if (snare[within] != '.') r.Drum(step, 's', within >= 12 && fillBar ? 0.3 : 0.38);
        if (song.hat[within] != '.') r.Drum(step, song.hat[within] == 'o' ? 'o' : 'h', within % 4 == 0 ? 0.32 : 0.22);
        if (song.crash && step % (8 * kStepsPerBar) == 0) r.Drum(step, 'c', 0.35);
    }

    // The lead sits in the middle with its echoes to either side, a dotted
    // eighth and a quarter behind.
    size_t dotted = r.StepFrame(3), quarter = r.StepFrame(4);
    std::vector<double> echoLeft = LoopEcho(r.leadBus, dotted, song.echoFeedback);
    std::vector<double> echoRight = LoopEcho(r.leadBus, quarter, song.echoFeedback);
    size_t frames = r.mix.Frames();
    out.assign(frames * 2, 0.0f);
    double peak = 0, power = 0;
    for (size_t i = 0; i < frames; ++i) {
        double l = r.mix.left[i] + r.leadBus[i] * 0.707 + echoLeft[i] * 0.6;
        double rt = r.mix.right[i] + r.leadBus[i] * 0.707 + echoRight[i] * 0.6;
        out[2 * i] = float(l);
        out[2 * i + 1] = float(rt);
        peak = std::max({peak, std::fabs(l), std::fabs(rt)});
        power += l * l + rt * rt;
    }
    // The four tracks play at one loudness, a little under the sound effects
    // so those stay clear over the music, and with headroom below full scale
    // for the encoder's overshoot.
    double rms = std::sqrt(power / (2.0 * frames));
    double scale = std::min(0.84 / peak, 0.11 / rms);
    for (float& s : out) s = float(s * scale);
    return true;
}

bool EncodeMp3(const std::string& path, const Buffer& stereo) {
    lame_global_flags* gf = lame_init();
    if (!gf) return false;
    lame_set_in_samplerate(gf, kRate);
    lame_set_out_samplerate(gf, kRate);
    lame_set_num_channels(gf, 2);
    lame_set_mode(gf, JOINT_STEREO);
    lame_set_brate(gf, 112);
    lame_set_VBR(gf, vbr_off);
    lame_set_quality(gf, 2);
    lame_set_bWriteVbrTag(gf, 1);  // the Info frame carries the gapless delay and padding
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return false;
    }
    size_t frames = stereo.size() / 2;
    std::vector<short> pcm(stereo.size());
    for (size_t i = 0; i < stereo.size(); ++i)
        pcm[i] = short(std::lround(std::clamp(double(stereo[i]), -1.0, 1.0) * 32767.0));
    std::vector<unsigned char> mp3(frames * 5 / 4 + 7200 + 8192);
    std::vector<unsigned char> file;
    const size_t chunk = 8192;
    for (size_t at = 0; at < frames; at += chunk) {
        int n = int(std::min(chunk, frames - at));
        int made = lame_encode_buffer_interleaved(gf, pcm.data() + at * 2, n, mp3.data(), int(mp3.size()));
        if (made < 0) {
            lame_close(gf);
            return false;
        }
        file.insert(file.end(), mp3.begin(), mp3.begin() + made);
    }
    int made = lame_encode_flush(gf, mp3.data(), int(mp3.size()));
    if (made > 0) file.insert(file.end(), mp3.begin(), mp3.begin() + made);
    size_t tagSize = lame_get_lametag_frame(gf, mp3.data(), mp3.size());
    if (tagSize > 0 && tagSize <= file.size()) std::copy(mp3.begin(), mp3.begin() + tagSize, file.begin());
    lame_close(gf);

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    ok &= std::fclose(f) == 0;
    Levels l = Measure(stereo, kRate, 2);
    std::printf("%-28s %6.3f s  peak %5.3f  rms %5.3f  %zu bytes\n", path.c_str(), l.seconds, l.peak, l.rms,
                file.size());
    return ok;
}

std::vector<Song> Songs();

}  // namespace

bool MakeMusic(const std::string& materialDir) {
    bool ok = true;
    for (const Song& song : Songs()) {
        Buffer stereo;
        if (!RenderSong(song, stereo)) {
            ok = false;
            continue;
        }
        ok &= EncodeMp3(materialDir + "/BGM/" + song.file, stereo);
    }
    return ok;
}

namespace {

// The same line moved whole octaves: every note's octave figure changes.
std::string OctavesShifted(const std::string& line, int octaves) {
    std::string out = line;
    for (size_t i = 1; i + 1 < out.size(); ++i) {
        bool afterPitch = std::isalpha(static_cast<unsigned char>(out[i - 1])) || out[i - 1] == '#';
        if (afterPitch && std::isdigit(static_cast<unsigned char>(out[i])) && out[i + 1] == ':')
            out[i] = char(out[i] + octaves);
    }
    return out;
}

std::vector<Song> Songs() {
    std::vector<Song> songs;

    // Area 1: light and curious, C major, bouncing bass and a skipping lead.
    songs.push_back({"area1.mp3",
                     120,
                     "C Am F G C Em F.G C "
                     "F G Em Am Dm G C.Am F.G",
                     "E5:2 G5:2 C6:4 B5:2 G5:2 E5:4 | A5:4 C6:2 B5:2 A5:4 E5:4 | "
                     "F5:2 A5:2 C6:2 A5:2 G5:4 F5:4 | G5:6 A5:2 B5:4 D6:4 | "
                     "E6:4 D6:2 C6:2 G5:4 E5:4 | G5:2 B5:2 E6:4 D6:4 B5:4 | "
                     "C6:4 A5:4 B5:4 D6:4 | C6:8 r:4 G5:2 A5:2 | "
                     "A5:4 F5:2 A5:2 C6:4 A5:4 | B5:4 G5:2 B5:2 D6:4 B5:4 | "
                     "G5:2 A5:2 B5:2 G5:2 E5:4 G5:4 | A5:6 B5:2 C6:4 E6:4 | "
                     "F6:4 E6:2 D6:2 A5:4 D6:4 | D6:2 C6:2 B5:2 A5:2 G5:4 B5:4 | "
                     "C6:4 E6:4 A5:4 C6:4 | A5:4 G5:2 F5:2 G5:4 D5:2 r:2 |",
                     "",
                     "R.O.F.O.R.O.F.A.",
                     "..0.2.1...0.2.4.",
                     "k.....k.k.......",
                     "....s.......s...",
                     "h.h.h.h.h.h.h.h.",
                     "....s.......s.ss",
                     0.25,
                     Adsr{0.005, 0.08, 0.6, 0.08},
                     0.12,
                     0.0,
                     0.0,
                     0.07,
                     0.3,
                     true,
                     101});

    // Area 2: tense, D minor, a pulsing bass under held chords.
    songs.push_back({"area2.mp3",
                     112,
                     "Dm Dm Bb A Dm Gm Bb.C A "
                     "Gm Dm Bb A Gm Dm Bb.C A7",
                     "D5:6 E5:2 F5:4 E5:4 | D5:4 A4:4 r:4 C5:2 D5:2 | "
                     "F5:6 E5:2 D5:4 F5:4 | E5:8 C#5:4 A4:4 | "
                     "D5:2 F5:2 A5:4 G5:2 F5:2 E5:4 | G5:6 F5:2 D5:4 Bb4:4 | "
                     "D5:4 F5:4 E5:4 G5:4 | A5:8 G#5:4 E5:4 | "
                     "Bb5:4 A5:2 G5:2 D5:4 G5:4 | F5:4 E5:2 D5:2 A4:4 D5:4 | "
                     "D5:2 F5:2 Bb5:4 A5:4 F5:4 | E5:6 F5:2 E5:4 C#5:4 | "
                     "D5:4 G5:4 Bb5:4 A5:2 G5:2 | A5:6 F5:2 D5:8 | "
                     "F5:4 D5:4 E5:4 G5:4 | A5:4 G5:2 E5:2 C#5:4 A4:4 |",
                     "",
                     "R.R.R.R.R.R.F.A.",
                     "2...2...2...2.4.",
                     "k.......k..k....",
                     "....s.......s...",
                     "h.hhh.hhh.hhh.hh",
                     "....s.....s.ssss",
                     0.5,
                     Adsr{0.01, 0.2, 0.55, 0.12},
                     0.2,
                     0.25,
                     0.05,
                     0.05,
                     0.25,
                     false,
                     202});

    // Area 3: urgent and dark, E minor at a gallop; the second time round the
    // opening theme a low line doubles it.
    const std::string a3A = "Em Em C D Em Em C B ";
    const std::string a3B = "Am Em C B Am Em C.D B7 ";
    const std::string a3LeadA =
        "E5:2 E5:2 G5:2 E5:2 B5:4 A5:2 G5:2 | F#5:4 G5:2 F#5:2 E5:4 B4:4 | "
        "C5:2 E5:2 G5:4 F#5:2 E5:2 G5:4 | F#5:4 A5:4 D6:4 C6:2 A5:2 | "
        "B5:4 G5:2 E5:2 B5:4 C6:2 B5:2 | A5:2 G5:2 F#5:2 G5:2 E5:8 | "
        "E5:2 G5:2 C6:4 B5:2 A5:2 G5:4 | F#5:4 D#5:4 B4:4 D#5:4 | ";
    const std::string a3LeadB =
        "A5:6 B5:2 C6:4 A5:4 | G5:6 A5:2 B5:4 G5:4 | "
        "E5:2 G5:2 C6:2 E6:2 D6:4 C6:4 | B5:8 D#6:4 F#6:4 | "
        "E6:4 C6:4 A5:4 C6:4 | B5:4 G5:4 E5:4 G5:4 | "
        "A5:4 G5:4 F#5:4 A5:4 | B5:4 A5:2 F#5:2 D#5:4 B4:4 | ";
    std::string a3Silent;
    for (int bar = 0; bar < 16; ++bar) a3Silent += "r:16 | ";
    const std::string a3Low = OctavesShifted(a3LeadA, -1);
    songs.push_back({"area3.mp3",
                     160,
                     a3A + a3B + a3A,
                     a3LeadA + a3LeadB + a3LeadA,
                     a3Silent + a3Low,
                     "RRORRRORRRORRROA",
                     "0121012101210121",
                     "k...k...k...k...",
                     "....s.......s...",
                     "h.o.h.o.h.o.h.o.",
                     "....s.....ssssss",
                     0.25,
                     Adsr{0.003, 0.06, 0.65, 0.05},
                     0.1,
                     0.5,
                     0.0,
                     0.045,
                     0.22,
                     true,
                     303});

    // Ending: warm and triumphant, G major, broad chords and a singing lead.
    songs.push_back({"ending.mp3",
                     100,
                     "G D Em C G C Am.D G "
                     "C D Bm Em C D Am.D G",
                     "D5:4 G5:4 B5:6 A5:2 | A5:4 F#5:4 D5:8 | "
                     "E5:4 G5:4 B5:4 E6:4 | D6:6 C6:2 B5:4 A5:4 | "
                     "B5:4 D6:4 G6:6 F#6:2 | E6:4 C6:4 G5:4 E5:4 | "
                     "A5:4 C6:4 B5:4 A5:4 | G5:12 D5:4 | "
                     "E5:4 G5:4 C6:6 B5:2 | A5:4 F#5:4 D6:6 C6:2 | "
                     "B5:4 F#5:4 D6:4 B5:4 | E6:6 D6:2 B5:4 G5:4 | "
                     "C6:4 E6:4 G6:4 E6:4 | F#6:4 E6:2 D6:2 A5:4 D6:4 | "
                     "C6:4 B5:4 A5:4 F#5:4 | G5:8 r:4 D5:4 |",
                     "",
                     "R-----F-O-----F-",
                     "0.1.2.4.2.1.2.1.",
                     "k.......k.k.....",
                     "....s.......s...",
                     "h...h...h...h...",
                     "....s.....s.s.ss",
                     0.5,
                     Adsr{0.015, 0.25, 0.7, 0.18},
                     0.18,
                     0.15,
                     0.06,
                     0.04,
                     0.32,
                     true,
                     404});
    return songs;
}

}  // namespace

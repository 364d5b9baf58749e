// The shipped sound material: every effect and voice the game loads is a
// short, clean 16-bit PCM WAV, and every music track an MP3 long enough to
// loop for half a minute.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t Le(const std::vector<unsigned char>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}

struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Walks the RIFF chunks; empty error text means the file is a usable WAV.
std::string ParseWav(const std::vector<unsigned char>& b, Wav& wav) {
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return "not RIFF/WAVE";
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id(b.begin() + at, b.begin() + at + 4);
        size_t size = Le(b, at + 4, 4);
        if (at + 8 + size > b.size()) return "chunk " + id + " runs past the end";
        if (id == "fmt ") {
            if (size < 16) return "short fmt chunk";
            wav.format = int(Le(b, at + 8, 2));
            wav.channels = int(Le(b, at + 10, 2));
            wav.rate = int(Le(b, at + 12, 4));
            wav.bits = int(Le(b, at + 22, 2));
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return "data before fmt";
            for (size_t i = 0; i + 1 < size; i += 2) wav.samples.push_back(int16_t(Le(b, at + 8 + i, 2)));
            return "";
        }
        at += 8 + size + (size & 1);
    }
    return "no data chunk";
}

struct SoundFile {
    const char* path;
    double maxSeconds;
};

// clang-format off
const SoundFile kWavs[] = {
    {"SE/push1.wav", 1},     {"SE/push2.wav", 1},    {"SE/push3.wav", 1},      {"SE/select.wav", 1},
    {"SE/item_get.wav", 1},  {"SE/key_get.wav", 1},  {"SE/atack.wav", 1},      {"SE/damage.wav", 1},
    {"SE/fire.wav", 1},      {"SE/explosion.wav", 1}, {"SE/reflex.wav", 1},    {"SE/break.wav", 1},
    {"SE/worp.wav", 1},      {"SE/key.wav", 1},      {"SE/door.wav", 1},       {"SE/page.wav", 1},
    {"CV/morivane.wav", 2},  {"CV/enemy00.wav", 2},  {"CV/enemy01.wav", 2},    {"CV/enemy02.wav", 2},
    {"CV/enemy03.wav", 2},   {"CV/enemy04.wav", 2},  {"CV/enemy05.wav", 2},    {"CV/enemy06.wav", 2},
    {"CV/player.wav", 2},    {"CV/ooooo.wav", 2},
};
// clang-format on

const std::string kMaterial = std::string(KELVARA_SOURCE_DIR) + "/material/";

TEST(SoundMaterial, EveryEffectAndVoiceIsAShortCleanMonoPcmWav) {
    for (const SoundFile& f : kWavs) {
        SCOPED_TRACE(f.path);
        std::vector<unsigned char> bytes = ReadFile(kMaterial + f.path);
        ASSERT_FALSE(bytes.empty()) << "missing or empty";
        Wav wav;
        ASSERT_EQ(ParseWav(bytes, wav), "");
        EXPECT_EQ(wav.format, 1);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_TRUE(wav.rate == 22050 || wav.rate == 44100) << wav.rate;
        ASSERT_GT(wav.rate, 0);
        double seconds = double(wav.samples.size()) / wav.rate;
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, f.maxSeconds);
        ASSERT_FALSE(wav.samples.empty());

        // Audible but never clipped, and faded at both ends so it starts and
        // stops without a click.
        int peak = 0;
        for (int16_t s : wav.samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 32767 / 4);
        EXPECT_LT(peak, 32767);
        EXPECT_LT(std::abs(int(wav.samples.front())), 1000);
        EXPECT_LT(std::abs(int(wav.samples.back())), 1000);
    }
}

// Bit rate in kbit/s of an MPEG-1 Layer III frame header, 0 if it is none.
int Mp3FrameBitRate(const std::vector<unsigned char>& b, size_t at) {
    static const int kRates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    if (at + 4 > b.size() || b[at] != 0xFF || (b[at + 1] & 0xFE) != 0xFA) return 0;
    return kRates[b[at + 2] >> 4];
}

TEST(SoundMaterial, EveryMusicTrackIsAnMp3OfAtLeastThirtySeconds) {
    for (const char* name : {"area1.mp3", "area2.mp3", "area3.mp3", "ending.mp3"}) {
        SCOPED_TRACE(name);
        std::vector<unsigned char> bytes = ReadFile(kMaterial + "BGM/" + name);
        ASSERT_GE(bytes.size(), 10u) << "missing or empty";
        size_t at = 0;
        if (std::string(bytes.begin(), bytes.begin() + 3) == "ID3") {
            // The tag size is four 7-bit bytes after the ten-byte header.
            at = 10 + ((bytes[6] & 0x7F) << 21 | (bytes[7] & 0x7F) << 14 | (bytes[8] & 0x7F) << 7 | (bytes[9] & 0x7F));
        }
        int kbps = Mp3FrameBitRate(bytes, at);
        ASSERT_GT(kbps, 0) << "no MPEG-1 Layer III frame where the audio should begin";
        EXPECT_GE(kbps, 96);
        EXPECT_LE(kbps, 128);
        EXPECT_GE(double(bytes.size() - at), 30.0 * kbps * 1000 / 8);
    }
}

}  // namespace

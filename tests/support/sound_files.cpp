/*
 * Builds small sound files in memory and writes them through WriteBytes, which makes missing
 * folders and throws when writing fails. The WAV is a 44-byte header followed by square-wave
 * samples, low byte first. The MP3 repeats one fixed 4-byte frame header, each followed by zero
 * bytes.
 */
#include "support/sound_files.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void WriteToneWav(const std::filesystem::path& path, int milliseconds) {
    constexpr int rate = 22050;
    // For 100 ms: 2205 samples, 4410 data bytes, and a RIFF size of 36 + 4410 = 4446.
    const int samples = rate * milliseconds / 1000;
    std::vector<uint8_t> wav;
    auto text = [&wav](const char* s) { wav.insert(wav.end(), s, s + 4); };
    text("RIFF");
    PutLittleEndian(wav, 36 + 2 * samples, 4);
    text("WAVE");
    text("fmt ");
    PutLittleEndian(wav, 16, 4);
    PutLittleEndian(wav, 1, 2);  // PCM
    PutLittleEndian(wav, 1, 2);  // mono
    PutLittleEndian(wav, rate, 4);
    PutLittleEndian(wav, 2 * rate, 4);
    PutLittleEndian(wav, 2, 2);
    PutLittleEndian(wav, 16, 2);
    text("data");
    PutLittleEndian(wav, 2 * samples, 4);
    for (int i = 0; i < samples; ++i) {
        // 25 samples up and 25 down make a period of 50 samples, about 441 Hz at 22050 Hz.
        const int16_t sample = i % 50 < 25 ? 800 : -800;
        PutLittleEndian(wav, static_cast<uint16_t>(sample), 2);
    }
    WriteBytes(path, wav);
}

void WriteSilentMp3(const std::filesystem::path& path, int milliseconds) {
    constexpr int frameBytes = 144 * 128000 / 44100;
    // Integer division truncates, so one frame is added. For 1000 ms this gives 38 + 1 = 39 frames
    // of 1152 samples, about 1019 ms, where 38 frames would fall short.
    const int frames = milliseconds * 44100 / 1152 / 1000 + 1;
    std::vector<uint8_t> mp3;
    for (int i = 0; i < frames; ++i) {
        mp3.insert(mp3.end(), {0xFF, 0xFB, 0x90, 0xC4});
        mp3.resize(mp3.size() + frameBytes - 4, 0);
    }
    WriteBytes(path, mp3);
}

// Fixture sounds and tunes: short, quiet and made in the test.
#pragma once

#include <filesystem>

// A mono 16-bit 22.05 kHz WAV of a quiet square tone lasting the given
// milliseconds.
void WriteToneWav(const std::filesystem::path& path, int milliseconds);

// Silent MPEG-1 Layer III of at least the given milliseconds: 128 kbit/s,
// 44.1 kHz, mono frames of 417 bytes whose side information and data are all
// zero, which decodes as silence.
void WriteSilentMp3(const std::filesystem::path& path, int milliseconds);

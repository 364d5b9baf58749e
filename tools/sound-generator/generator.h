// The three families of sound the generator makes, each into its folder
// under the material folder (SE/, CV/, BGM/).
#pragma once

#include <string>

#include "synth.h"

bool MakeSoundEffects(const std::string& materialDir);
// Needs espeak-ng and sox on the PATH.
bool MakeVoices(const std::string& materialDir);
bool MakeMusic(const std::string& materialDir);

// Writes a finished mono or stereo WAV and prints its levels.
bool WriteOutput(const std::string& path, const synth::Buffer& samples, int sampleRate, int channels);

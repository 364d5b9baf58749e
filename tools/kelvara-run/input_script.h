// The runner's input script: one line per change, "<frame> <keys>", meaning
// that from presented frame <frame> on exactly these keys are held.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The random seed a script is played with unless told otherwise: the stages'
// proof scripts are made and replayed with it.
constexpr uint64_t DEFAULT_SCRIPT_SEED = 20240601;

struct ScriptStep {
    int frame = 0;                 // first presented frame (from 1) it holds for
    unsigned char keys[256] = {};  // set-1 scan codes held
    int padBits = 0;               // INPUT_* bits of the first joypad
};

// Reads the script's text into steps in increasing frame order. On a
// malformed line returns false with error naming the line.
bool ParseInputScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);

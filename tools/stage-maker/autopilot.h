// The autopilot: plays the real game in this process, headless, on the
// runner's clock, seed and frame hook, steering the player through each
// stage's plan, and records the keys it held as a kelvara-run script.
#pragma once

#include <string>
#include <vector>

#include "stage_source.h"

struct ProofResult {
    bool cleared = false;  // stood on the stage-clear screen (or in the ending)
    int frames = 0;        // frames the script runs for
    int endingFrame = -1;  // the whole game: the first frame of the ending
    std::string script;    // "<frame> <keys>" lines
    std::string failure;   // what went wrong, when not cleared
};

// One stage from the title menu, as `kelvara-run --stage N` starts it; or,
// with startStage 0, the whole game from stage 1 into the ending.
ProofResult PlayThrough(const std::string& runDir, const std::vector<StageSource>& stages, int startStage,
                        bool verbose);

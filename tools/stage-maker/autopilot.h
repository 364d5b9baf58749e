// The autopilot: plays the real game in this process, headless, on the
// runner's clock, seed and frame hook, steering the player through each
// stage's plan, and records the keys it held as a kelvara-run script.
#pragma once

#include <string>
#include <vector>

#include "dead_end_search.h"
#include "stage_source.h"

// What a stage's proof went through, from the stage load to the stairs.
struct StageFigures {
    int startFrame = -1;          // the stage's first frame (its caption)
    int clearFrame = -1;          // the first frame of the stage-clear screen
    int threats = 0;              // times it came within 80 px of an enemy it could not beat then
    int longestQuiet = 0;         // frames without a pick-up, defeat, door, warp, arrow ride or threat
    int closestKeyChange = 1000;  // the fewest frames between two changes of the direction keys
    int Frames() const { return clearFrame - startFrame; }
};

struct ProofResult {
    bool cleared = false;  // stood on the stage-clear screen (or in the ending)
    int frames = 0;        // frames the script runs for
    int endingFrame = -1;  // the whole game: the first frame of the ending
    int retries = 0;       // the whole game: stages retried after a hit
    std::string script;    // "<frame> <keys>" lines
    std::string failure;   // what went wrong, when not cleared
    StageFigures figures;  // a one-stage run's
    std::vector<PlayedStep> steps;  // a wrong move's: every moment of its stage, as the dead-end search sees it
};

// One stage from the title menu, as `kelvara-run --stage N` starts it; or,
// with startStage 0, the whole game from stage 1 into the ending.
// With `wrong`, the start stage is played by that wrong move's plan instead,
// and the run succeeds when it ends as the move expects.
ProofResult PlayThrough(const std::string& runDir, const std::vector<StageSource>& stages, int startStage, bool verbose,
                        const WrongMove* wrong = nullptr);

// Every wrong move of the stage that should lose it, played in the game:
// each in a process of its own, in a scratch folder holding the stage's data
// files (the game plays on without its pictures and sounds).
std::vector<SectionPlay> PlayLosingWrongMoves(const StageSource& stage);

// A stage as its designer writes it: a drawn map with one character per cell,
// the objects placed on it by marker, and the plan by which the autopilot
// plays it through. The stage maker turns it into the game's three files.
#pragma once

#include <string>
#include <vector>

#include "file_batch.h"

constexpr int FIELD = 64;
// Frames one plan step may take: the autopilot gives up on it after them.
constexpr int STEP_LIMIT = 3000;

struct SourceObject {
    char marker = 0;
    std::string keyword;  // the object file's kind keyword, or "SPOT" for a named cell
    int col = 0, row = 0;
    std::string vector = "VECTOR0";
    bool key = false;
    char warpTo = 0;  // marker of the warp's destination cell
    int warpCol = 0, warpRow = 0;
    int sense = 0, fire = 0;
    int tileUnder = 0;  // the tile code drawn under the object
};

struct PlanStep {
    int line = 0;                    // in the source, for messages
    std::vector<std::string> words;  // the verb first
};

// A wrong move a player would plausibly make, played from the stage's start
// by its own plan: either the stage forgives it and the plan still clears
// the stage, or it ends in the loss it names.
struct WrongMove {
    std::string name;
    // "clear", or a loss: "unbeatable" (more enemies of a kind than weapons
    // left for them), "no-shoes" (the stone shoes gone) or "stranded" (in a
    // room from which the stairs cannot be won)
    std::string expect;
    char enemy = 0;  // unbeatable: an enemy of the kind; stranded: a marker in the room
    std::vector<PlanStep> plan;
};

struct StageSource {
    int number = 0;
    std::string path;
    std::string idea;
    int tile[FIELD][FIELD] = {};
    int obstacle[FIELD][FIELD] = {};
    std::vector<SourceObject> objects;  // in the object file's order
    std::vector<PlanStep> plan;
    std::vector<WrongMove> wrongMoves;

    const SourceObject* Find(char marker) const;
};

// Reads stage source `path`; false with a message naming the line on a fault.
bool ReadStageSource(const std::string& path, StageSource& stage, std::string& error);

// The design rules every stage keeps; each broken rule adds a message.
std::vector<std::string> CheckStageRules(const StageSource& stage);
// Of those, the rules that keep a player from being hit unseen: shooters fire
// from on the screen, and arrivals by warp or slide leave time to look.
std::vector<std::string> CheckThreatRules(const StageSource& stage);

// The rules that only the twelve stages together keep.
std::vector<std::string> CheckGameRules(const std::vector<StageSource>& stages);
// The fewest enemies a stage may hold: at least two in the first, rising to twelve.
int MinimumEnemies(int stage);
// Cells of the field one can stand on (obstacle 0).
int OpenCells(const StageSource& stage);

// Writes data/map/MapDataNN.txt, data/map/JMapDataNN.txt and
// data/object/ObjectDataNN.txt under `dataDir` into `batch`; false with a
// message naming the file and the system's reason.
bool WriteStageFiles(const StageSource& stage, const std::string& dataDir, FileBatch& batch, std::string& error);
// The same as a batch of its own, renamed in at once: all three or none.
bool WriteStageFiles(const StageSource& stage, const std::string& dataDir, std::string& error);

// Kind keyword helpers shared with the autopilot.
bool IsEnemyKeyword(const std::string& keyword);
bool IsWeaponKeyword(const std::string& keyword);

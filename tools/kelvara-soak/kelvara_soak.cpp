// The whole game headless under random input: every stage whose three files
// are present is played in turn, with random keys that change every 1 to 60
// frames, retries, Esc to the title menu and back in, and visits to the
// manual. Random keys never clear a stage, so now and then the game starts
// again and plays a stage's proof script to its stage-clear screen (or the
// whole game's into the ending), then goes on under random keys: the next
// stage's load, the ending and the credits run under the checks too. After
// every presented frame the stage's invariants are checked; a broken one
// stops the run with its frame, the seed and the state.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "game/program.h"
#include "game/scene_table.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "screens/title_menu.h"
#include "shell/frame_loop.h"
#include "shell/game_progress.h"
#include "stage/stage_invariants.h"
#include "tools/kelvara-run/input_script.h"

namespace {

const char* const usage =
    "usage: kelvara-soak --dir DIR --frames N [--seed S] [--report N]\n"
    "\n"
    "Plays Kelvara headless on the virtual clock for N presented frames with\n"
    "random input drawn from seed S (default 1): random keys held for 1 to 60\n"
    "frames, retries, Esc to the title menu and back into the next stage\n"
    "present under DIR/data (1-12, whichever have their three files), and the\n"
    "manual. Every 1,000 to 6,000 frames (3,000 at most the first time) the\n"
    "game starts again and plays one of the proof scripts under\n"
    "DIR/tests/stages (stageNN.txt of a stage present, whole-game.txt when all\n"
    "twelve are; stage 12's one time in four, the road to the ending) as\n"
    "kelvara-run does, to the stage-clear screen or the ending, then goes on\n"
    "under random input. After every frame it checks the object\n"
    "list's links, the count of enemies left, that no position is NaN or\n"
    "infinite, the camera's cell window and the scene number; a proof that\n"
    "does not reach its end counts as broken.\n"
    "\n"
    "  --report N  a progress line every N frames (resident size included)\n"
    "\n"
    "Prints the counts (clears, endings and proofs among them) and the\n"
    "resident size at the start and the end. Exit status: 0 when every frame\n"
    "held, 1 when a rule broke (frame, seed and state on standard error) or\n"
    "the game ended early, 2 for a bad command line or proof script.\n";

// A proof script: the keys of every frame from the game's start, and the
// stage its title menu start goes to (1 for the whole game).
struct Proof {
    std::string path;
    int stage = 1;
    std::vector<ScriptStep> steps;
};

// Frames of random input between two proofs; before the first, fewer, so
// even a short run (CI's 12,000 frames) plays a proof to its clear.
constexpr int RANDOM_STRETCH_MIN = 1000;
constexpr int RANDOM_STRETCH_MAX = 6000;
constexpr int FIRST_STRETCH_MAX = 3000;
// Frames after a proof's last step within which it must stand on the
// stage-clear screen or in the ending.
constexpr int PROOF_GRACE = 1200;

struct Soak {
    uint64_t seed = 1;
    long long frames = 0;
    long long report = 0;
    std::mt19937_64 random;
    std::vector<int> stages;  // present, in order
    std::vector<Proof> proofs;
    size_t nextStage = 0;
    int holdLeft = 0;          // frames the current random keys stay held
    int menuTarget = 0;        // the item the title menu is steered to
    bool menuRelease = false;  // a frame with nothing held between menu presses
    int lastScene = SCENE_LOGO;
    // The start of the game now running: the proof it plays (null: random
    // input only), the next step of it, and the frames of random input it
    // ends with.
    const Proof* proof = nullptr;
    size_t nextStep = 0;
    bool proofDone = false;
    long long randomLeft = 0;
    long long framesBefore = 0;  // presented by the starts before this one
    bool startEnded = false;     // this start was ended by the soak
    long long presented = 0;
    long long rssStartKb = 0;
    std::string broken;
    // What the run went through.
    long long stageStarts = 0, retries = 0, escapes = 0, manuals = 0, clears = 0, gameOvers = 0, endings = 0,
              proofsPlayed = 0;
};

Soak soak;

long long ResidentKb() {
    FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr) return -1;
    long long pages = 0, resident = 0;
    const int got = std::fscanf(file, "%lld %lld", &pages, &resident);
    std::fclose(file);
    return got == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

bool StagePresent(int stage) {
    char name[3][64];
    std::snprintf(name[0], sizeof name[0], "data/map/MapData%02d.txt", stage);
    std::snprintf(name[1], sizeof name[1], "data/map/JMapData%02d.txt", stage);
    std::snprintf(name[2], sizeof name[2], "data/object/ObjectData%02d.txt", stage);
    for (const char* file : name)
        if (!std::filesystem::is_regular_file(file)) return false;
    return true;
}

int Draw(int low, int high) { return std::uniform_int_distribution<int>(low, high)(soak.random); }
bool Chance(int percent) { return Draw(1, 100) <= percent; }

bool IsStageScene(int scene) { return scene >= SCENE_STAGE_INTRO && scene <= SCENE_GAME_OVER; }

// The area and the tune a play from stage 1 would have brought to a stage
// (the stage load steps the area and changes the tune at stages 5 and 9), as
// kelvara-run's --stage sets them.
void StartAtStage(int stage) {
    currentStage = stage;
    currentArea = stage <= 5 ? 1 : stage <= 9 ? 2 : 3;
    if (currentArea > 1 && stage != 9) {
        StopMusicPlayback();
        PlayMusicFile(currentArea == 2 ? "./Material/BGM/area2.mp3" : "./Material/BGM/area3.mp3", PLAY_LOOP);
    }
}

// The title menu as the game runs it; while a proof plays, its start goes to
// the proof's stage; otherwise to the next present stage. The end item,
// which random keys left over from the scene before can reach (a press of
// down and Z together), is taken back: the soak plays on.
void TitleMenuToNextStage() {
    SceneTitleMenu();
    if (soak.proof != nullptr && !soak.proofDone) {
        if (currentScene == SCENE_STAGE_LOAD && currentStage == 1) StartAtStage(soak.proof->stage);
        return;
    }
    if (currentScene == SCENE_QUIT) {
        currentScene = SCENE_TITLE_MENU;
        menuCursor = 0;
        return;
    }
    if (currentScene != SCENE_STAGE_LOAD || soak.stages.empty()) return;
    StartAtStage(soak.stages[soak.nextStage++ % soak.stages.size()]);
}

void Hold(std::initializer_list<int> scanCodes) {
    unsigned char keys[256] = {};
    for (int code : scanCodes) keys[code] = 1;
    SetScriptedKeys(keys);
    SetScriptedJoypad(0);
}

// The menu is steered, not left to chance: its end item would end the run.
// One press a frame, a frame of nothing between, until the cursor stands on
// the chosen item; then Z.
void SteerMenu() {
    if (soak.menuRelease) {
        Hold({});
        soak.menuRelease = false;
        return;
    }
    soak.menuRelease = true;
    if (menuCursor == soak.menuTarget) {
        Hold({SCAN_Z});
    } else {
        Hold({menuCursor > soak.menuTarget ? SCAN_UP : SCAN_DOWN});
    }
}

// Keys held for 1 to 60 frames: any of the directions, sometimes Z (a retry
// in a stage, the next stage after a clear) or X, seldom Esc. Never F12.
void NewRandomKeys(int scene) {
    soak.holdLeft = Draw(1, 60);
    unsigned char keys[256] = {};
    const int directions[4][2] = {
        {SCAN_UP, SCAN_KEYPAD_8}, {SCAN_DOWN, SCAN_KEYPAD_2}, {SCAN_LEFT, SCAN_KEYPAD_4}, {SCAN_RIGHT, SCAN_KEYPAD_6}};
    for (const auto& direction : directions)
        if (Chance(30)) keys[direction[Draw(0, 1)]] = 1;
    if (Chance(scene == SCENE_STAGE_CLEAR ? 50 : 5)) {
        keys[SCAN_Z] = 1;
        if (IsStageScene(scene) && scene != SCENE_STAGE_CLEAR) ++soak.retries;
    }
    if (Chance(scene == SCENE_MANUAL ? 25 : 8)) keys[SCAN_X] = 1;
    if (Chance(scene == SCENE_ENDING ? 10 : 4)) {
        keys[SCAN_ESCAPE] = 1;
        if (IsStageScene(scene)) ++soak.escapes;
    }
    SetScriptedKeys(keys);
    // The joypad, now and then, instead of the keys' directions.
    SetScriptedJoypad(Chance(10) ? Draw(0, 0x3F) : 0);
}

void CountScene(int scene) {
    if (scene == soak.lastScene) return;
    if (scene == SCENE_STAGE_INTRO && !IsStageScene(soak.lastScene)) ++soak.stageStarts;
    if (scene == SCENE_MANUAL) ++soak.manuals;
    if (scene == SCENE_STAGE_CLEAR) ++soak.clears;
    if (scene == SCENE_GAME_OVER) ++soak.gameOvers;
    if (scene == SCENE_ENDING) ++soak.endings;
    if (scene == SCENE_TITLE_MENU) soak.menuTarget = Chance(85) ? 0 : 1;
    soak.lastScene = scene;
}

void ChooseInput(int scene) {
    if (scene == SCENE_TITLE_MENU) {
        SteerMenu();
        soak.holdLeft = 0;
        return;
    }
    if (--soak.holdLeft <= 0) {
        NewRandomKeys(scene);
    } else if (soak.holdLeft == 1) {
        // Keys let go for a frame now and then, so a held Z or Esc presses again.
        Hold({});
    }
}

// Holds the proof's keys for presented frame `frame` of this start, as
// kelvara-run does.
void HoldProofKeysFor(int frame) {
    const std::vector<ScriptStep>& steps = soak.proof->steps;
    bool changed = false;
    while (soak.nextStep < steps.size() && steps[soak.nextStep].frame <= frame) {
        ++soak.nextStep;
        changed = true;
    }
    if (!changed) return;
    SetScriptedKeys(steps[soak.nextStep - 1].keys);
    SetScriptedJoypad(steps[soak.nextStep - 1].padBits);
}

// A proof ends once its last step is held and the game stands where every
// proof ends: on the stage-clear screen, or in the ending. One that is not
// there in time has not replayed as it was made.
void FollowProof(int presentedFrames) {
    const int lastStep = soak.proof->steps.empty() ? 0 : soak.proof->steps.back().frame;
    if (presentedFrames >= lastStep && (currentScene == SCENE_STAGE_CLEAR || currentScene == SCENE_ENDING)) {
        soak.proofDone = true;
        ++soak.proofsPlayed;
        return;
    }
    if (presentedFrames > lastStep + PROOF_GRACE) {
        soak.broken = soak.proof->path + " did not reach the stage-clear screen or the ending: scene " +
                      std::to_string(currentScene) + ", stage " + std::to_string(currentStage) + " at its frame " +
                      std::to_string(presentedFrames);
        return;
    }
    HoldProofKeysFor(presentedFrames + 1);
}

bool OnFramePresented(int presentedFrames, void*) {
    soak.presented = soak.framesBefore + presentedFrames;
    if (soak.presented == 1) soak.rssStartKb = ResidentKb();
    soak.broken = BrokenStageInvariant();
    if (!soak.broken.empty()) return false;
    CountScene(currentScene);
    if (soak.report > 0 && soak.presented % soak.report == 0)
        std::printf("frame=%lld scene=%d stage=%d rss=%lld KiB\n", soak.presented, currentScene, currentStage,
                    ResidentKb()),
            std::fflush(stdout);
    bool startDone = false;
    if (soak.proof != nullptr && !soak.proofDone) FollowProof(presentedFrames);
    if (!soak.broken.empty()) return false;
    if (soak.proof == nullptr || soak.proofDone) {
        ChooseInput(currentScene);
        // This start has had its random stretch: the next one plays a proof.
        startDone = --soak.randomLeft <= 0 && !soak.proofs.empty();
    }
    if (startDone || soak.presented >= soak.frames) {
        soak.startEnded = true;
        return false;
    }
    return true;
}

// The proofs of the stages present, and of the whole game when all twelve
// are, read afresh from DIR/tests/stages: their lengths are theirs.
bool ReadProofs() {
    std::vector<std::pair<std::string, int>> wanted;
    char name[64];
    for (int stage : soak.stages) {
        std::snprintf(name, sizeof name, "tests/stages/stage%02d.txt", stage);
        wanted.push_back({name, stage});
    }
    if (soak.stages.size() == 12) wanted.push_back({"tests/stages/whole-game.txt", 1});
    for (const auto& [path, stage] : wanted) {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) continue;
        std::string text;
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
        std::fclose(file);
        Proof proof{path, stage, {}};
        std::string error;
        if (!ParseInputScript(text, proof.steps, error)) {
            std::fprintf(stderr, "kelvara-soak: %s: %s\n", path.c_str(), error.c_str());
            return false;
        }
        soak.proofs.push_back(std::move(proof));
    }
    return true;
}

// Any proof alike, but one time in four stage 12's when it is there: the
// ending and the credits lie only behind its clear (random keys press Z on
// the stage-clear screen soon enough), and the whole game's proof is too
// long for a short run to see its end.
const Proof* ChooseProof() {
    const Proof* twelfth = nullptr;
    for (const Proof& proof : soak.proofs)
        if (proof.stage == 12) twelfth = &proof;
    if (twelfth != nullptr && Chance(25)) return twelfth;
    return &soak.proofs[Draw(0, static_cast<int>(soak.proofs.size()) - 1)];
}

// One start of the game: the first on the soak's own seed and random input
// only; every later one plays a proof on the seed the proofs are made with.
// Both end with a random stretch of frames.
void PrepareStart(bool first) {
    soak.proof = first ? nullptr : ChooseProof();
    soak.nextStep = 0;
    soak.proofDone = false;
    soak.randomLeft = Draw(RANDOM_STRETCH_MIN, first ? FIRST_STRETCH_MAX : RANDOM_STRETCH_MAX);
    soak.startEnded = false;
    soak.holdLeft = 0;
    soak.menuRelease = false;
    soak.lastScene = SCENE_LOGO;

    KitStartOptions options;
    options.headless = true;
    options.virtualClock = true;
    options.scriptedInput = true;
    // 0 would seed from the time of day; the run must replay from its seed.
    options.randomSeed = soak.proof ? DEFAULT_SCRIPT_SEED : soak.seed == 0 ? 1 : soak.seed;
    options.questionAnswer = 0;
    options.onFramePresented = OnFramePresented;
    ConfigureKitStart(options);
    Hold({});
    if (soak.proof != nullptr) HoldProofKeysFor(1);
}

bool ParseCount(const char* text, long long low, long long high, long long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir;
    long long seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool good = value != nullptr;
        if (option == "--help") {
            std::fputs(usage, stdout);
            return 0;
        } else if (option == "--dir" && good) {
            dir = value;
        } else if (option == "--frames" && good) {
            good = ParseCount(value, 1, 2000000000, soak.frames);
        } else if (option == "--seed" && good) {
            good = ParseCount(value, 0, INT64_MAX, seed);
        } else if (option == "--report" && good) {
            good = ParseCount(value, 1, 2000000000, soak.report);
        } else {
            good = false;
        }
        if (!good) {
            std::fprintf(stderr, "kelvara-soak: bad or incomplete option %s\n%s", argv[i], usage);
            return 2;
        }
        ++i;
    }
    if (dir.empty() || soak.frames == 0) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (chdir(dir.c_str()) != 0) {
        std::fprintf(stderr, "kelvara-soak: cannot enter %s: %s\n", dir.c_str(), std::strerror(errno));
        return 2;
    }
    soak.seed = static_cast<uint64_t>(seed);
    soak.random.seed(soak.seed);
    for (int stage = 1; stage <= 12; ++stage)
        if (StagePresent(stage)) soak.stages.push_back(stage);
    if (soak.stages.empty()) {
        std::fprintf(stderr, "kelvara-soak: no stage has its three files under %s/data\n", dir.c_str());
        return 2;
    }
    if (!ReadProofs()) return 2;
    if (soak.proofs.empty())
        std::fprintf(stderr, "kelvara-soak: no proof script under %s/tests/stages: no stage will be cleared\n",
                     dir.c_str());
    sceneTable[SCENE_TITLE_MENU] = TitleMenuToNextStage;

    int exitCode = 0;
    for (bool first = true; soak.presented < soak.frames && soak.broken.empty(); first = false) {
        PrepareStart(first);
        exitCode = RunProgram();
        soak.framesBefore = soak.presented;
        if (exitCode != 0 || !soak.startEnded) break;
    }
    if (!soak.broken.empty()) {
        std::fprintf(stderr, "kelvara-soak: broken at frame %lld (seed %llu): %s\n%s", soak.presented,
                     static_cast<unsigned long long>(soak.seed), soak.broken.c_str(), DescribeStageState().c_str());
        return 1;
    }
    std::string stages;
    for (int stage : soak.stages) stages += (stages.empty() ? "" : ",") + std::to_string(stage);
    std::printf(
        "soak seed=%llu frames=%lld stages=%s stage-starts=%lld retries=%lld escapes=%lld manuals=%lld "
        "clears=%lld game-overs=%lld endings=%lld proofs=%lld\n",
        static_cast<unsigned long long>(soak.seed), soak.presented, stages.c_str(), soak.stageStarts, soak.retries,
        soak.escapes, soak.manuals, soak.clears, soak.gameOvers, soak.endings, soak.proofsPlayed);
    std::printf("rss start=%lld KiB end=%lld KiB\n", soak.rssStartKb, ResidentKb());
    if (exitCode != 0 || soak.presented < soak.frames) {
        std::fprintf(stderr, "kelvara-soak: the game ended at frame %lld of %lld (exit %d)\n", soak.presented,
                     soak.frames, exitCode);
        return 1;
    }
    return 0;
}

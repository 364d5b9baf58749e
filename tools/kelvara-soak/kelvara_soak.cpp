// The whole game headless under random input: every stage whose three files
// are present is played in turn, with random keys that change every 1 to 60
// frames, retries, Esc to the title menu and back in, and visits to the
// manual. After every presented frame the stage's invariants are checked; a
// broken one stops the run with its frame, the seed and the state.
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

namespace {

const char* const usage =
    "usage: kelvara-soak --dir DIR --frames N [--seed S] [--report N]\n"
    "\n"
    "Plays Kelvara headless on the virtual clock for N presented frames with\n"
    "random input drawn from seed S (default 1): random keys held for 1 to 60\n"
    "frames, retries, Esc to the title menu and back into the next stage\n"
    "present under DIR/data (1-12, whichever have their three files), and the\n"
    "manual. After every frame it checks the object list's links, the count\n"
    "of enemies left, that no position is NaN or infinite, the camera's cell\n"
    "window and the scene number.\n"
    "\n"
    "  --report N  a progress line every N frames (resident size included)\n"
    "\n"
    "Prints the counts and the resident size at the start and the end. Exit\n"
    "status: 0 when every frame held, 1 when a rule broke (frame, seed and\n"
    "state on standard error) or the game ended early, 2 for a bad command line.\n";

struct Soak {
    uint64_t seed = 1;
    long long frames = 0;
    long long report = 0;
    std::mt19937_64 random;
    std::vector<int> stages;  // present, in order
    size_t nextStage = 0;
    int holdLeft = 0;          // frames the current random keys stay held
    int menuTarget = 0;        // the item the title menu is steered to
    bool menuRelease = false;  // a frame with nothing held between menu presses
    int lastScene = SCENE_LOGO;
    long long presented = 0;
    long long rssStartKb = 0;
    std::string broken;
    // What the run went through.
    long long stageStarts = 0, retries = 0, escapes = 0, manuals = 0, clears = 0, gameOvers = 0;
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

// The title menu as the game runs it; a start goes to the next present
// stage, with the area and the tune a play from stage 1 would have brought.
// The end item, which random keys left over from the scene before can reach
// (a press of down and Z together), is taken back: the soak plays on.
void TitleMenuToNextStage() {
    SceneTitleMenu();
    if (currentScene == SCENE_QUIT) {
        currentScene = SCENE_TITLE_MENU;
        menuCursor = 0;
        return;
    }
    if (currentScene != SCENE_STAGE_LOAD || soak.stages.empty()) return;
    const int stage = soak.stages[soak.nextStage++ % soak.stages.size()];
    currentStage = stage;
    currentArea = stage <= 5 ? 1 : stage <= 9 ? 2 : 3;
    if (currentArea > 1 && stage != 9) {
        StopMusicPlayback();
        PlayMusicFile(currentArea == 2 ? "./Material/BGM/area2.mp3" : "./Material/BGM/area3.mp3", PLAY_LOOP);
    }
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

bool OnFramePresented(int presentedFrames, void*) {
    soak.presented = presentedFrames;
    if (presentedFrames == 1) soak.rssStartKb = ResidentKb();
    soak.broken = BrokenStageInvariant();
    if (!soak.broken.empty()) return false;
    CountScene(currentScene);
    if (soak.report > 0 && presentedFrames % soak.report == 0)
        std::printf("frame=%d scene=%d stage=%d rss=%lld KiB\n", presentedFrames, currentScene, currentStage,
                    ResidentKb()),
            std::fflush(stdout);
    ChooseInput(currentScene);
    return presentedFrames < soak.frames;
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

    KitStartOptions options;
    options.headless = true;
    options.virtualClock = true;
    options.scriptedInput = true;
    // 0 would seed from the time of day; the run must replay from its seed.
    options.randomSeed = soak.seed == 0 ? 1 : soak.seed;
    options.questionAnswer = 0;
    options.onFramePresented = OnFramePresented;
    ConfigureKitStart(options);
    Hold({});
    sceneTable[SCENE_TITLE_MENU] = TitleMenuToNextStage;

    const int exitCode = RunProgram();
    if (!soak.broken.empty()) {
        std::fprintf(stderr, "kelvara-soak: broken at frame %lld (seed %llu): %s\n%s", soak.presented,
                     static_cast<unsigned long long>(soak.seed), soak.broken.c_str(), DescribeStageState().c_str());
        return 1;
    }
    std::string stages;
    for (int stage : soak.stages) stages += (stages.empty() ? "" : ",") + std::to_string(stage);
    std::printf(
        "soak seed=%llu frames=%lld stages=%s stage-starts=%lld retries=%lld escapes=%lld manuals=%lld "
        "clears=%lld game-overs=%lld\n",
        static_cast<unsigned long long>(soak.seed), soak.presented, stages.c_str(), soak.stageStarts, soak.retries,
        soak.escapes, soak.manuals, soak.clears, soak.gameOvers);
    std::printf("rss start=%lld KiB end=%lld KiB\n", soak.rssStartKb, ResidentKb());
    if (exitCode != 0 || soak.presented < soak.frames) {
        std::fprintf(stderr, "kelvara-soak: the game ended at frame %lld of %lld (exit %d)\n", soak.presented,
                     soak.frames, exitCode);
        return 1;
    }
    return 0;
}

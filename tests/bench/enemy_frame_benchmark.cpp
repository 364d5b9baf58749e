// Whole play frames on a stage with thirty enemies of all seven kinds: the
// chasers and shooters planning their paths, fireballs flying, the player
// walking to and fro. Reported per frame: the object pass (every record's
// behaviour, drawing left out) and the whole frame with the field, the
// objects, the frame-rate figure and the flip. Prints the whole frame's share
// of the 16 ms budget; the object pass has to stay under 1 ms.
//
// It runs the game's own material (the repository's material/ folder) from a
// run-time folder of its own that holds the stage.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_control.h"
#include "shell/fps_meter.h"
#include "shell/frame_loop.h"
#include "shell/game_progress.h"
#include "shell/input.h"
#include "stage/behaviors.h"
#include "stage/stage_files.h"
#include "stage/stage_load.h"
#include "stage/stage_scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double FRAME_BUDGET_MS = 16;
constexpr double OBJECT_PASS_LIMIT_MS = 1;
// A stage played this long is loaded afresh, so every run sees the same mix
// of hunting, shooting and walking, not a field where everything has fallen.
constexpr int FRAMES_PER_ATTEMPT = 900;

// ---- The stage ----

struct Placed {
    const char* kind;
    int col, row;
    const char* vector;
    int sense, fire;
};

// A walled field with wall pieces to walk round, slippery floor for the
// shooters to plan around and barricades for the fireballs to break.
void WriteStage(const std::filesystem::path& root) {
    int tiles[MAP_SIZE][MAP_SIZE] = {};
    int obstacles[MAP_SIZE][MAP_SIZE] = {};
    auto wall = [&](int col, int row) { tiles[row][col] = obstacles[row][col] = TILE_WALL; };
    for (int i = 0; i < MAP_SIZE; ++i) {
        wall(i, 0);
        wall(i, MAP_SIZE - 1);
        wall(0, i);
        wall(MAP_SIZE - 1, i);
    }
    for (int i = 0; i < 9; ++i) {
        wall(20 + i, 22);
        wall(36 + i, 42);
        wall(22, 34 + i);
        wall(42, 20 + i);
    }
    for (int i = 0; i < 6; ++i) {
        tiles[27][30 + i] = TILE_SLIDE_RIGHT;
        tiles[37][28 + i] = TILE_SLIDE_LEFT;
        tiles[28 + i][38] = TILE_SLIDE_DOWN;
        tiles[28 + i][25] = TILE_SLIDE_UP;
    }

    std::vector<Placed> objects = {{"PLAYER", 32, 32, "VECTOR0", 0, 0}, {"ITEM03", 34, 34, "VECTOR0", 0, 0}};
    for (int i = 0; i < 4; ++i) {
        objects.push_back({"ENEMY00", 12 + 10 * i, 12, "VECTOR3", 0, 0});
        objects.push_back({"ENEMY01", 12, 14 + 10 * i, "VECTOR0", 0, 0});
        objects.push_back({"ENEMY02", 16 + 10 * i, 50, "VECTOR1", 0, 0});
        objects.push_back({"ENEMY04", 50, 14 + 10 * i, "VECTOR2", 0, 0});
        objects.push_back({"ENEMY05", 8 + 14 * i, 58, "VECTOR0", 320, 0});
    }
    // The hunters start well away, so that a stage runs some hundred frames
    // of planning and shooting before the player falls.
    const int shooters[4][2] = {{19, 30}, {45, 34}, {30, 46}, {34, 18}};
    for (const auto& at : shooters) objects.push_back({"ENEMY06", at[0], at[1], "VECTOR0", 1200, 360});
    const int chasers[6][2] = {{6, 6}, {32, 4}, {58, 6}, {6, 58}, {32, 60}, {58, 58}};
    for (const auto& at : chasers) objects.push_back({"ENEMY03", at[0], at[1], "VECTOR0", 1600, 0});
    for (int i = 0; i < 4; ++i) {
        objects.push_back({"BARRICADE", 29 + 2 * i, 24, "VECTOR0", 0, 0});
        obstacles[24][29 + 2 * i] = 1;
    }

    std::filesystem::create_directories(root / "data" / "map");
    std::filesystem::create_directories(root / "data" / "object");
    auto writeGrid = [](const std::filesystem::path& path, const int(&grid)[MAP_SIZE][MAP_SIZE]) {
        std::ofstream out(path, std::ios::binary);
        for (const auto& row : grid) {
            for (int v : row) out << static_cast<char>('0' + v);
            out << '\n';
        }
    };
    writeGrid(root / "data" / "map" / "MapData01.txt", tiles);
    writeGrid(root / "data" / "map" / "JMapData01.txt", obstacles);
    std::ofstream out(root / "data" / "object" / "ObjectData01.txt", std::ios::binary);
    for (const Placed& o : objects) {
        out << "object\nKIND     = " << o.kind << "\nCOLUMN   = " << o.col << "\nROW      = " << o.row
            << "\nVECTOR   = " << o.vector << "\nKEY      = false\nWARP COL = 0\nWARP ROW = 0\nSENSE    = " << o.sense
            << "\nFIRE     = " << o.fire << '\n';
    }
}

// ---- Timing the behaviours ----

BehaviorFunction untimedBehaviors[BEHAVIOR_KIND_COUNT];
Clock::duration behaviorTime{};

template <int Kind>
void TimedBehavior(GameObject* self) {
    const Clock::time_point start = Clock::now();
    untimedBehaviors[Kind](self);
    behaviorTime += Clock::now() - start;
}

template <int... Kinds>
void TimeBehaviors(std::integer_sequence<int, Kinds...>) {
    ((untimedBehaviors[Kinds] = behaviorTable[Kinds], behaviorTable[Kinds] = TimedBehavior<Kinds>), ...);
}

// ---- Playing ----

struct Totals {
    double frames = 0;
    double objectSeconds = 0;
    double frameSeconds = 0;
    int attempts = 0;
};
Totals totals;

int framesThisAttempt = 0;

void LoadAttempt() {
    currentStage = 1;
    currentScene = SCENE_STAGE_LOAD;
    SceneStageLoad();
    currentScene = SCENE_PLAY;
    framesThisAttempt = 0;
    ++totals.attempts;
}

// The player walks right and left in turns of 48 frames.
void HoldPlayerInput() { SetScriptedJoypad((framesThisAttempt / 48) % 2 == 0 ? INPUT_RIGHT : INPUT_LEFT); }

// One pass of the frame loop in play, without its pacing sleep.
void PlayFrame() {
    ClearScreen();
    ScenePlay();
    UpdateButtons();
    UpdateKeys();
    DrawFpsMeter();
    ++frameCounter;
    FlipScreen();
    ProcessMessage();
    ++framesThisAttempt;
}

// A lost, cleared or long-played stage starts again, outside the timing.
bool AttemptOver() { return currentScene != SCENE_PLAY || framesThisAttempt >= FRAMES_PER_ATTEMPT; }

int FireballsInFlight() {
    int count = 0;
    for (const GameObject* o = objectListHead; o != nullptr; o = o->next) count += o->kind == FIREBALL ? 1 : 0;
    return count;
}

void BM_ObjectPass(benchmark::State& state) {
    LoadAttempt();
    int64_t fireballs = 0;
    for (auto _ : state) {
        HoldPlayerInput();
        behaviorTime = Clock::duration{};
        PlayFrame();
        const double seconds = std::chrono::duration<double>(behaviorTime).count();
        state.SetIterationTime(seconds);
        totals.objectSeconds += seconds;
        totals.frames += 1;
        fireballs += FireballsInFlight();
        if (AttemptOver()) LoadAttempt();
    }
    // How many fireballs fly in an average frame.
    state.counters["fireballs"] =
        benchmark::Counter(static_cast<double>(fireballs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ObjectPass)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_WholeFrame(benchmark::State& state) {
    LoadAttempt();
    double seconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        HoldPlayerInput();
        const Clock::time_point start = Clock::now();
        PlayFrame();
        const double frame = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(frame);
        seconds += frame;
        ++frames;
        if (AttemptOver()) LoadAttempt();
    }
    totals.frameSeconds = seconds / static_cast<double>(frames);
    state.counters["of_budget"] = totals.frameSeconds * 1000 / FRAME_BUDGET_MS;
}
BENCHMARK(BM_WholeFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

bool StartGame(const std::filesystem::path& root) {
    KitStartOptions options;
    options.headless = true;
    options.virtualClock = true;
    options.scriptedInput = true;
    options.randomSeed = 20240601;
    options.questionAnswer = 0;
    ConfigureKitStart(options);
    std::filesystem::current_path(root);
    if (InitializeKit() != 0) return false;
    SelectDrawTarget(TARGET_BACK_BUFFER);
    InitGame();
    TimeBehaviors(std::make_integer_sequence<int, BEHAVIOR_KIND_COUNT>{});
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    // The repository's material, next to a stage of the benchmark's own.
    const std::filesystem::path source = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    char pattern[] = "/tmp/kelvara-enemy-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const std::filesystem::path root = pattern;
    std::filesystem::create_directory_symlink(source / "material", root / "material");
    WriteStage(root);
    if (!StartGame(root)) {
        std::fprintf(stderr, "the kit did not start\n");
        return 1;
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (totals.frames > 0) {
        const double objectMs = totals.objectSeconds / totals.frames * 1000;
        std::printf("object pass: %.3f ms a frame (limit %.0f ms)%s\n", objectMs, OBJECT_PASS_LIMIT_MS,
                    objectMs < OBJECT_PASS_LIMIT_MS ? "" : "  OVER THE LIMIT");
    }
    if (totals.frameSeconds > 0) {
        std::printf("whole frame: %.3f ms, %.3f of the %.0f ms budget\n", totals.frameSeconds * 1000,
                    totals.frameSeconds * 1000 / FRAME_BUDGET_MS, FRAME_BUDGET_MS);
    }
    std::printf("stage attempts played: %d\n", totals.attempts);

    ReleaseObjectList();
    ShutdownKit();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return 0;
}

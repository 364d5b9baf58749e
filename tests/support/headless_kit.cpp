/*
 * Runs the real kit headless over a scene table and lets a test put its own closures into that
 * table. ConfigureHeadlessKit stores a frame limit and hook that OnFramePresented reads after each
 * frame. RunSceneTable then starts the kit, the game and the loop. SceneSwap puts a fixed
 * trampoline into a table slot, and the trampoline calls the closure kept in sceneBodies. Its
 * destructor restores the slots and clears the bodies, the hook and the start options.
 */
#include "support/headless_kit.h"

#include <utility>

#include "shell/shell_reset.h"
#include "shell/trig_tables.h"

namespace {

int frameLimit = 0;
std::function<void(int)> presentedHook;
std::function<void()> sceneBodies[SCENE_COUNT];

// Returns true until presentedFrames reaches frameLimit; with the default 600, the 600th frame
// returns false.
bool OnFramePresented(int presentedFrames, void*) {
    if (presentedHook) presentedHook(presentedFrames);
    return presentedFrames < frameLimit;
}

template <int Scene>
void RunSceneBody() {
    sceneBodies[Scene]();
}

// The table holds plain function pointers, which cannot carry a std::function, so there is one
// RunSceneBody instantiation per scene index. Indexing `all` picks the one that forwards to
// sceneBodies[scene]; scene must be within [0, SCENE_COUNT).
template <int... Scenes>
constexpr SceneFunction trampolinesFor(int scene, std::integer_sequence<int, Scenes...>) {
    constexpr SceneFunction all[] = {RunSceneBody<Scenes>...};
    return all[scene];
}

}  // namespace

KitStartOptions HeadlessOptions(uint64_t seed) {
    KitStartOptions options;
    options.headless = true;
    options.virtualClock = true;
    options.scriptedInput = true;
    options.randomSeed = seed;
    options.questionAnswer = 0;
    return options;
}

void ConfigureHeadlessKit(int limit, std::function<void(int)> onPresented) {
    frameLimit = limit;
    presentedHook = std::move(onPresented);
    ResetKitStartOptions();
    KitStartOptions options = HeadlessOptions(1);
    options.onFramePresented = OnFramePresented;
    ConfigureKitStart(options);
    HoldKeys({});
}

void HoldKeys(std::initializer_list<int> scanCodes, int padBits) {
    unsigned char keys[256] = {};
    for (int code : scanCodes) keys[code] = 1;
    SetScriptedKeys(keys);
    SetScriptedJoypad(padBits);
}

bool AnyPixelLit(int x1, int y1, int x2, int y2) {
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            if (BackBufferPixel(x, y) != 0) return true;
    return false;
}

int RunSceneTable(const SceneFunction table[SCENE_COUNT]) {
    // Trig tables are released on both sides so a run neither inherits them nor leaves them
    // behind.
    ReleaseTrigTables();
    ResetShellState();
    if (InitializeKit() == -1) return -1;
    SelectDrawTarget(TARGET_BACK_BUFFER);
    InitGame();
    RunMainLoop(table);
    ReleaseTrigTables();
    ShutdownKit();
    return 0;
}

SceneSwap::SceneSwap(SceneFunction (&table)[SCENE_COUNT]) : table_(table) {
    for (int i = 0; i < SCENE_COUNT; ++i) saved_[i] = table_[i];
}

SceneSwap::~SceneSwap() {
    for (int i = 0; i < SCENE_COUNT; ++i) {
        table_[i] = saved_[i];
        sceneBodies[i] = nullptr;
    }
    presentedHook = nullptr;
    ResetKitStartOptions();
}

void SceneSwap::Set(SceneId scene, std::function<void()> body) {
    sceneBodies[scene] = std::move(body);
    table_[scene] = trampolinesFor(scene, std::make_integer_sequence<int, SCENE_COUNT>{});
}

// Whole stage play from arbitrary bytes: a stage's three files and the input
// of its frames. The stage is loaded through the real readers and played
// for a few hundred frames on the headless kit, every rule of the object list
// running, and after each frame the stage's invariants are checked.
//
// Input: tile map, NUL, obstacle map, NUL, object file, NUL, then one byte
// for the stage number (1 + byte % 12) and one byte per frame: bits 0-3 the
// joypad's down, left, right and up; bits 4 and 5 together button A (a
// retry), bit 5 alone button B; bits 6 and 7 together Esc. Retries and Esc
// thus come seldom enough for play to go on between them. The bytes are used
// in turn for every frame.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_scratch.h"
#include "game/scene_table.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "platform/kit_internal.h"
#include "shell/fonts_colors.h"
#include "shell/frame_loop.h"
#include "shell/game_progress.h"
#include "shell/input.h"
#include "stage/stage_invariants.h"
#include "stage/world_drawing.h"

namespace {

constexpr int PLAY_FRAMES = 300;

// A run-time folder of the fuzzer's own with no material: pictures and
// sounds are invalid handles, which draw and play nothing, so the frames'
// time goes to the rules. The kit is started at the first input and its
// fonts and pictures released at exit.
void StartOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    std::atexit([] { ShutdownKit(); });
    KitStartOptions options;
    options.headless = true;
    options.virtualClock = true;
    options.scriptedInput = true;
    options.randomSeed = 1;
    options.questionAnswer = 0;
    ConfigureKitStart(options);
    if (InitializeKit() != 0) std::abort();
    InitGame();
    // Texts draw nothing either: the caption's glyphs would take most of
    // every frame.
    fontLarge = fontSmall = fontMedium = -1;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

// The next part up to a NUL (or the end); the cursor moves past the NUL.
void TakePart(const uint8_t*& at, const uint8_t* end, const uint8_t*& part, size_t& size) {
    part = at;
    while (at < end && *at != 0) ++at;
    size = static_cast<size_t>(at - part);
    if (at < end) ++at;
}

bool InStagePlay(int scene) { return scene >= SCENE_STAGE_LOAD && scene <= SCENE_GAME_OVER; }

void HoldFrameInput(uint8_t byte) {
    unsigned char keys[256] = {};
    if ((byte & 0xC0) == 0xC0) keys[SCAN_ESCAPE] = 1;
    SetScriptedKeys(keys);
    int pad = byte & 0x0F;
    if ((byte & 0x30) == 0x30) pad |= INPUT_BUTTON_A;
    if ((byte & 0x30) == 0x20) pad |= INPUT_BUTTON_B;
    SetScriptedJoypad(pad);
}

void Check(int frame) {
    const std::string broken = BrokenStageInvariant();
    if (broken.empty()) return;
    std::fprintf(stderr, "stage play broke at frame %d: %s\n%s", frame, broken.c_str(), DescribeStageState().c_str());
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_scratch::EnterScratchFolder(argc, argv, "stage_play");
    std::filesystem::create_directories("data/map");
    std::filesystem::create_directories("data/object");
    // Odd stage files are named in Log.txt, line by line: nowhere here, so a
    // long run fills no disk.
    std::filesystem::create_symlink("/dev/null", "Log.txt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartOnce();
    const uint8_t* at = data;
    const uint8_t* end = data + size;
    const uint8_t* part[3];
    size_t partSize[3];
    for (int i = 0; i < 3; ++i) TakePart(at, end, part[i], partSize[i]);
    const int stage = at < end ? 1 + *at++ % 12 : 1;
    const uint8_t* input = at;
    const size_t inputSize = static_cast<size_t>(end - at);

    char path[64];
    std::snprintf(path, sizeof path, "data/map/MapData%02d.txt", stage);
    WriteFile(path, part[0], partSize[0]);
    std::snprintf(path, sizeof path, "data/map/JMapData%02d.txt", stage);
    WriteFile(path, part[1], partSize[1]);
    std::snprintf(path, sizeof path, "data/object/ObjectData%02d.txt", stage);
    WriteFile(path, part[2], partSize[2]);

    // Every input starts alike: the same random sequence, no keys held, the
    // background where a fresh run has it, the area of a play from stage 1.
    kit::SeedRandom(1);
    ClearInput();
    HoldFrameInput(0);
    parallaxPrevX = parallaxPrevY = parallaxOffsetX = parallaxOffsetY = 0;
    parallaxFrame = parallaxTick = 0;
    currentArea = stage <= 5 ? 1 : stage <= 9 ? 2 : 3;
    currentStage = stage;
    currentScene = SCENE_STAGE_LOAD;

    // The frame loop's pass, without its pacing and flip (and the clearing of
    // a back buffer nobody looks at).
    for (int frame = 0; frame < PLAY_FRAMES && InStagePlay(currentScene);) {
        sceneTable[currentScene]();
        Check(frame);
        if (currentScene == SCENE_STAGE_LOAD) continue;
        HoldFrameInput(inputSize > 0 ? input[frame % inputSize] : 0);
        UpdateButtons();
        UpdateKeys();
        ++frame;
    }
    // The stage stays as play left it; the next input's load releases it.
    for (const char* file :
         {"data/map/MapData%02d.txt", "data/map/JMapData%02d.txt", "data/object/ObjectData%02d.txt"}) {
        std::snprintf(path, sizeof path, file, stage);
        std::remove(path);
    }
    return 0;
}

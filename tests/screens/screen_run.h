// Runs the real game headless, on the virtual clock with scripted input, in a
// scratch run-time folder that holds only the few pictures and sounds a test
// writes into it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/kit_control.h"
#include "shell/frame_loop.h"
#include "support/headless_kit.h"
#include "support/test_folder.h"

// A colour as red, green, blue and alpha, 0..255 each.
struct Rgba {
    uint8_t r, g, b, a;
};

// A scratch run-time folder; the process works in it until it is destroyed.
class RunFolder : public TestFolder {
public:
    RunFolder() : TestFolder("kelvara-screens") {}

    // Paths as the game spells them, relative to the folder.
    void WritePicture(const std::string& path, int width, int height, const std::function<Rgba(int x, int y)>& pixel);
    void WriteSolidPicture(const std::string& path, int width, int height, Rgba color);
    void WriteSound(const std::string& path, int milliseconds);
    void WriteSilentMp3(const std::string& path, int milliseconds);
};

// The input the scene of a frame should read: keys by set-1 scan code and the
// joypad's INPUT_* bits.
struct FrameInput {
    unsigned char keys[256] = {};
    int pad = 0;
};

// Keys held over frame ranges (the frames whose scene reads them).
struct Hold {
    int key;
    int first, last;
};
std::function<void(int frame, FrameInput& input)> Holding(std::vector<Hold> holds);

struct GameRun {
    uint64_t seed = 12345;
    // The input the scene of frame n (1-based) reads; frame 1 always reads none.
    std::function<void(int frame, FrameInput& input)> input;
    // Called after the game's globals are reset, before the first pass.
    std::function<void()> prepare;
    // Called after each presented frame; false ends the run.
    std::function<bool(int frame)> presented;
};

// The screens' scenes as the game's table holds them; the stage scenes stand
// in as a scene that ends the run. A test may put its own scene in for a
// while.
extern SceneFunction screenScenes[SCENE_COUNT];

// The screens from the maker logo on, as the program starts them: returns the
// exit code.
int RunWholeProgram(GameRun& run);
// The screens from the given scene on, after the game's own start-up.
void RunFromScene(GameRun& run, int scene);

// A copy of the back buffer as a frame left it.
struct Screen {
    std::vector<uint16_t> pixels;
    Rgba At(int x, int y) const;  // 8-bit red, green and blue
    // Whether every pixel of [x1, x2) x [y1, y2) is black.
    bool IsBlack(int x1, int y1, int x2, int y2) const;
    // Within the tolerance of the colour in each channel.
    bool IsNear(int x, int y, Rgba color, int tolerance = 12) const;
    // How many pixels of [x1, x2) x [y1, y2) pass the test.
    int Count(int x1, int y1, int x2, int y2, const std::function<bool(Rgba)>& test) const;
};
Screen CaptureScreen();
// The back buffer of a run of one frame of the scene, in the current folder.
Screen FirstFrameOf(int scene);

// A UTF-8 text as the game's code page 932 bytes.
std::string ToCp932(const std::string& utf8);

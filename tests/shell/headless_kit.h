// Starting the real kit headless for the shell's tests, and putting test
// scenes into the scene table for one test.
#pragma once

#include <functional>
#include <initializer_list>

#include "platform/kit.h"
#include "platform/kit_control.h"
#include "shell/frame_loop.h"

// The next InitializeKit starts headless on the virtual clock with scripted
// input (nothing held), the question answered No and a fixed seed. After each
// presented frame onPresented runs; the run ends after frameLimit frames as a
// guard against a loop that never stops.
void ConfigureHeadlessKit(int frameLimit = 600, std::function<void(int presentedFrames)> onPresented = {});

// Exactly these keys (set-1 scan codes) and joypad bits are held from now on.
void HoldKeys(std::initializer_list<int> scanCodes, int padBits = 0);

// Whether any pixel of the rectangle [x1, x2) x [y1, y2) is not black.
bool AnyPixelLit(int x1, int y1, int x2, int y2);

// Test scenes in the table for the lifetime of the object; the game's own
// scenes come back after.
class SceneSwap {
public:
    SceneSwap();
    ~SceneSwap();
    void Set(SceneId scene, std::function<void()> body);

private:
    SceneFunction saved[SCENE_COUNT];
};

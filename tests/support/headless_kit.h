// Starting the real kit headless, running the frame loop over a table of
// scenes, and putting test scenes into such a table for one test.
#pragma once

#include <functional>
#include <initializer_list>

#include "platform/kit.h"
#include "platform/kit_control.h"
#include "shell/frame_loop.h"

// Headless, on the virtual clock, with scripted input and the given seed;
// the question box answers No.
KitStartOptions HeadlessOptions(uint64_t seed);

// The next InitializeKit starts headless on the virtual clock with scripted
// input (nothing held), the question answered No and a fixed seed. After each
// presented frame onPresented runs; the run ends after frameLimit frames as a
// guard against a loop that never stops.
void ConfigureHeadlessKit(int frameLimit = 600, std::function<void(int presentedFrames)> onPresented = {});

// Exactly these keys (set-1 scan codes) and joypad bits are held from now on.
void HoldKeys(std::initializer_list<int> scanCodes, int padBits = 0);

// Whether any pixel of the rectangle [x1, x2) x [y1, y2) is not black.
bool AnyPixelLit(int x1, int y1, int x2, int y2);

// The shell's share of the program: the kit started as configured, the
// game's start-up and the frame loop over the table, then shutdown. Returns
// -1 when the kit cannot start, 0 otherwise.
int RunSceneTable(const SceneFunction table[SCENE_COUNT]);

// Test scenes in the table for the lifetime of the object; the scenes the
// table held come back after. One at a time.
class SceneSwap {
public:
    explicit SceneSwap(SceneFunction (&table)[SCENE_COUNT]);
    ~SceneSwap();
    void Set(SceneId scene, std::function<void()> body);

private:
    SceneFunction* table_;
    SceneFunction saved_[SCENE_COUNT];
};

// Buttons and keys, read once per presented pass after the scene, each with
// its edge so a scene can tell a new press from a held one.
#include "shell/input.h"

#include <cstring>

#include "platform/kit.h"

int buttonUp = BUTTON_IDLE;
int buttonDown = BUTTON_IDLE;
int buttonLeft = BUTTON_IDLE;
int buttonRight = BUTTON_IDLE;
int buttonA = BUTTON_IDLE;
int buttonB = BUTTON_IDLE;
int previousButtons[6] = {};
unsigned char currentKeys[256] = {};
unsigned char previousKeys[256] = {};
int upHoldFrames = 0;
int downHoldFrames = 0;

namespace {

// The order of previousButtons, with the bit of the pad word behind each.
int* const buttons[6] = {&buttonUp, &buttonDown, &buttonLeft, &buttonRight, &buttonA, &buttonB};
constexpr int buttonMasks[6] = {INPUT_UP, INPUT_DOWN, INPUT_LEFT, INPUT_RIGHT, INPUT_BUTTON_A, INPUT_BUTTON_B};

}  // namespace

void ClearInput() {
    for (int i = 0; i < 6; ++i) {
        *buttons[i] = BUTTON_IDLE;
        previousButtons[i] = BUTTON_IDLE;
    }
    upHoldFrames = 0;
    downHoldFrames = 0;
    std::memset(currentKeys, 0, sizeof currentKeys);
    std::memset(previousKeys, 0, sizeof previousKeys);
}

void UpdateButtons() {
    int word = GetPadInputBits(INPUT_KEYS_AND_PAD1);
    for (int i = 0; i < 6; ++i) {
        int state = (word & buttonMasks[i]) ? BUTTON_HELD : BUTTON_IDLE;
        // Only a button that was up becomes a new press; 2 followed by
        // still-down becomes 1.
        if (previousButtons[i] == BUTTON_IDLE && state == BUTTON_HELD) state = BUTTON_JUST_PRESSED;
        *buttons[i] = state;
        previousButtons[i] = state;
    }
}

void UpdateKeys() {
    GetAllKeyStates(currentKeys);
    for (int i = 0; i < 256; ++i) {
        if (previousKeys[i] == BUTTON_IDLE && currentKeys[i] == BUTTON_HELD) currentKeys[i] = BUTTON_JUST_PRESSED;
        previousKeys[i] = currentKeys[i];
    }
}

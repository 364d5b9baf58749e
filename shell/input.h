// Buttons and keys with their edges: what every scene reads.
#pragma once

enum ButtonState : int {
    BUTTON_IDLE = 0,
    BUTTON_HELD = 1,
    BUTTON_JUST_PRESSED = 2,
};

constexpr int KEY_ESCAPE = 1;
constexpr int KEY_F12 = 88;

extern int buttonUp;
extern int buttonDown;
extern int buttonLeft;
extern int buttonRight;
extern int buttonA;
extern int buttonB;
extern int previousButtons[6];  // up, down, left, right, A, B
extern unsigned char currentKeys[256];
extern unsigned char previousKeys[256];
extern int upHoldFrames;
extern int downHoldFrames;

void ClearInput();
void UpdateButtons();
void UpdateKeys();

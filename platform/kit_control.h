// How the kit is started and driven from outside the game: by the headless
// runner and the tests. The game itself never includes this header; the same
// game code runs on a real window or headless, chosen here before
// InitializeKit.
#pragma once

#include <cstdint>

struct KitStartOptions {
    bool headless = false;       // SDL's dummy video and audio drivers, no window shown
    bool virtualClock = false;   // the clock stands still until the sleep or a test moves it
    bool scriptedInput = false;  // keys and pad bits come only from SetScriptedKeys and SetScriptedJoypad
    uint64_t randomSeed = 0;     // 0: seeded from the time of day
    // The one-copy rule (a second copy of the program may not start): -1
    // applies it to a real start only, so headless tests can run side by
    // side; 1 applies it headless too (the test of the rule itself); 0 never.
    int singleInstance = -1;
    int questionAnswer = -2;  // -2: ask the player; otherwise what the question box returns
    // Called after every presented frame (FlipScreen) with the number of frames
    // presented so far; returning false makes the next ProcessMessage report
    // the window gone.
    bool (*onFramePresented)(int presentedFrames, void* context) = nullptr;
    void* hookContext = nullptr;
};

// Takes effect at the next InitializeKit; a kit that was never configured
// starts as a player's game does (real window, real clock, real input).
void ConfigureKitStart(const KitStartOptions& options);
// Forgets every option and returns to the defaults, for tests that start the
// kit several times.
void ResetKitStartOptions();

// Scripted input (with scriptedInput set): the keyboard as 256 set-1 key
// states (1 down, 0 up) and the first joypad's buttons and directions as
// INPUT_* bits. GetAllKeyStates reports the keys; GetPadInputBits merges the
// keys through the kit's keyboard assignment with the joypad bits, exactly as
// it does for real input.
void SetScriptedKeys(const unsigned char keys[256]);
void SetScriptedJoypad(int padBits);

// The virtual clock.
void AdvanceVirtualClock(int milliseconds);
int TotalSleptMilliseconds();  // the sum of every sleep so far
int LastSleepMilliseconds();   // the last sleep's request, -1 if none since start

// The back buffer: 640 x 480 pixels of RGB 5-6-5, row by row.
constexpr int BACK_BUFFER_WIDTH = 640;
constexpr int BACK_BUFFER_HEIGHT = 480;
const uint16_t* BackBufferPixels();
uint16_t BackBufferPixel(int x, int y);
int SaveBackBufferPng(const char* path);  // 0, or -1 when it cannot be written
int PresentedFrameCount();

// The global draw state as the game last set it.
struct KitDrawState {
    int blendMode;
    int blendStrength;
    int brightnessRed, brightnessGreen, brightnessBlue;
    int clipX1, clipY1, clipX2, clipY2;
};
KitDrawState CurrentDrawState();

// Makes the next ProcessMessage report the window gone, as closing it would.
void RequestWindowClose();

// Whether a sound's buffer is sounding (for the three-buffer rotation).
int IsSoundBufferPlaying(int sound, int buffer);
// The music file now playing, or "" when none.
const char* CurrentMusicPath();
// The music volume as the game last set it, 0..255 (255 at start).
int CurrentMusicVolume();

// ---- Seams for testing the kit's own rules --------------------------------------

// The set-1 scan code of a key named by its USB HID usage (the numbering of
// SDL's scancodes), 0 for a key the table does not hold.
int ScanCodeOfUsbKey(int usage);

// One reading of a joypad and the state-word bits it gives: the d-pad, the
// left stick (-32768..32767, y growing downwards) past its dead zone, and
// buttons 1 and 2.
struct JoypadReading {
    int stickX = 0, stickY = 0;
    bool up = false, down = false, left = false, right = false;
    bool button1 = false, button2 = false;
};
int JoypadBitsFromReading(const JoypadReading& reading);

// The buffer the sound's last start went to, -1 if it has not sounded.
int LastSoundBufferStarted(int sound);

// Writes a PNG of 8-bit pixels, row by row: channels 1 (grey), 3 (RGB) or 4
// (RGBA). 0, or -1 when it cannot be written. For fixtures and generated
// material.
int WritePngFile(const char* path, int width, int height, const uint8_t* pixels, int channels);

// A joypad made in software (SDL's virtual joystick), plugged in while the kit
// runs, for testing the pad as the game meets a real one: the next
// ProcessMessage takes it up. Its reading is what the next ProcessMessage
// passes on. Detaching unplugs it. 0, or -1 when it cannot be made.
int AttachVirtualJoypad();
int SetVirtualJoypad(const JoypadReading& reading);
int DetachVirtualJoypad();

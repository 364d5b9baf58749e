// kit-smoke [--window] [--headless] [--frames N] [--snapshot out.png]
// Run from the folder holding material/. Draws a moving picture over boxes
// with text, shows the input bits, and ends on Esc, F12, a close, or after N
// frames (300 by default).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/kit.h"
#include "platform/kit_control.h"

// An unknown option, or --frames or --snapshot with no value after it, prints the usage and exits
// 2. atoi turns unreadable text into 0, and a count of 0 or less presents no frame.
int main(int argc, char** argv) {
    bool window = false, headless = false;
    int frames = 300;
    const char* snapshot = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--window")) window = true;
        else if (!std::strcmp(argv[i], "--headless")) headless = true;
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--snapshot") && i + 1 < argc) snapshot = argv[++i];
        else {
            std::fprintf(stderr, "usage: kit-smoke [--window] [--headless] [--frames N] [--snapshot out.png]\n");
            return 2;
        }
    }
    // A headless run also gets the virtual clock; the options are set before InitializeKit starts
    // the kit.
    KitStartOptions options;
    options.headless = headless;
    options.virtualClock = headless;
    ConfigureKitStart(options);
    SetMainWindowCaption("Kelvara kit smoke");
    SetMainWindowIconId(101);
    if (window) ChangeWindowMode(1);
    SetScreenMode(640, 480, 16, 60);
    // A nonzero start ends the program with status 1 before anything is loaded.
    if (InitializeKit() != 0) {
        std::fprintf(stderr, "kit-smoke: the kit could not start (another copy running?)\n");
        return 1;
    }
    SelectDrawTarget(TARGET_BACK_BUFFER);
    ImageHandle picture = LoadImageFile("./material/graphic/logo1.png", 0);
    ImageHandle cells[4];
    // player.png is cut into 4 cells of 40 x 40, four across and one down, into cells.
    LoadImageFileDivided("./material/graphic/player.png", 4, 4, 1, 40, 40, cells, 0);
    SoundHandle sound = LoadSoundFile("./Material/SE/door.wav", 3, -1);
    FontHandle font = CreateFontToHandle("NULL", 20, 9, FONT_OUTLINED_ANTIALIASED);
    PlayMusicFile("./Material/BGM/area1.mp3", PLAY_LOOP);

    int frame = 0;
    // The loop ends when ProcessMessage reports nonzero or once `frames` frames are drawn.
    while (ProcessMessage() == 0 && frame < frames) {
        unsigned char keys[256];
        GetAllKeyStates(keys);
        // Esc or F12 leaves before drawing, so that frame is not counted.
        if (keys[SCAN_ESCAPE] || keys[SCAN_F12]) break;
        int bits = GetPadInputBits(INPUT_KEYS_AND_PAD1);
        // Holding A plays the sound only on every twentieth frame, not on every frame.
        if ((bits & INPUT_BUTTON_A) && frame % 20 == 0) PlaySoundHandle(sound, PLAY_BACKGROUND, 1);

        ClearScreen();
        SetBlendMode(BLEND_NONE, 255);
        SetDrawBrightness(255, 255, 255);
        // Eight bars 80 wide span the 640 width; red climbs 0 to 224 and blue falls 255 to 31
        // across them.
        for (int i = 0; i < 8; ++i)
            DrawRectangle(i * 80, 0, i * 80 + 80, 480, MakeColorValue(i * 32, 80, 255 - i * 32), 1);
        DrawImage(0, 0, picture, 1);
        // Each cell swings between x = 100 and 500, a radian of phase apart.
        for (int i = 0; i < 4; ++i) DrawImage(int(300 + 200 * std::cos(frame * 0.03 + i)), 200 + i * 50, cells[i], 1);
        // Alpha sweeps 1 to 255, since int(127 sin) runs -127 to 127.
        SetBlendMode(BLEND_ALPHA, 128 + int(127 * std::sin(frame * 0.05)));
        DrawRectangle(40, 400, 600, 460, MakeColorValue(255, 255, 255), 1);
        SetBlendMode(BLEND_NONE, 255);
        DrawFormattedTextWithFont(50, 410, MakeColorValue(255, 255, 255), font, "frame %d  input %02X  %d ms", frame,
                                  bits, GetTickMilliseconds(0));
        DrawTextBuiltinFont(50, 380, "kit smoke: Esc ends", MakeColorValue(255, 255, 0));
        FlipScreen();
        if (headless) SleepMilliseconds(16);
        ++frame;
    }
    // The snapshot holds the back buffer after the last frame; a failed write only prints, and the
    // exit status stays 0.
    if (snapshot && SaveBackBufferPng(snapshot) != 0) std::fprintf(stderr, "kit-smoke: cannot write %s\n", snapshot);
    ShutdownKit();
    std::printf("kit-smoke: %d frames presented\n", frame);
    return 0;
}

/*
 * Drives the real game's scene loop headless for tests. Each run resets the kit's start options
 * and the shell and screens state, installs a frame hook, starts the kit, runs the main loop over
 * the scene table from a given scene, then releases the trig tables and shuts the kit down. After
 * each presented frame the hook scripts the keys and joypad for a later frame and asks the test's
 * callback whether to go on. Captured back buffers keep 16-bit pixels and are read back as 8-bit
 * colour. Helpers also write the pictures and sounds a run loads and turn UTF-8 test text into
 * code page 932 bytes.
 */
#include "screen_run.h"

#include <iconv.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_control.h"
#include "screens/ending.h"
#include "screens/logo_slide.h"
#include "screens/logo_zoom.h"
#include "screens/maker_logo.h"
#include "screens/manual.h"
#include "screens/screens_reset.h"
#include "screens/title_menu.h"
#include "screens/title_shatter.h"
#include "shell/frame_loop.h"
#include "shell/shell_reset.h"
#include "shell/trig_tables.h"
#include "support/picture_files.h"
#include "support/sound_files.h"

namespace {

// Where a screen hands over to a stage, the screens' run ends.
void StageStandIn() { currentScene = SCENE_QUIT; }

}  // namespace

// Indexed by scene number, so the order must match the SCENE_* values; every stage entry sets
// SCENE_QUIT, ending a run where the game would enter a stage.
SceneFunction screenScenes[SCENE_COUNT] = {
    SceneLogo,          // SCENE_LOGO
    SceneTitleShatter,  // SCENE_TITLE_SHATTER
    SceneLogoSlide,     // SCENE_LOGO_SLIDE
    SceneLogoZoom,      // SCENE_LOGO_ZOOM
    SceneTitleMenu,     // SCENE_TITLE_MENU
    SceneManual,        // SCENE_MANUAL
    StageStandIn,       // SCENE_STAGE_LOAD
    StageStandIn,       // SCENE_STAGE_INTRO
    StageStandIn,       // SCENE_PLAY
    StageStandIn,       // SCENE_SEAL_BROKEN
    StageStandIn,       // SCENE_STAGE_CLEAR
    StageStandIn,       // SCENE_GAME_OVER
    SceneEnding,        // SCENE_ENDING
};

namespace {

bool OnFramePresented(int frames, void* context) {
    GameRun& run = *static_cast<GameRun*>(context);
    // The scene of frame n + 2 reads the update at the end of pass n + 1,
    // which reads what is scripted now.
    if (run.input) {
        // A fresh FrameInput starts with every key and the pad at zero, so anything the script
        // leaves unset counts as released.
        FrameInput input;
        run.input(frames + 2, input);
        SetScriptedKeys(input.keys);
        SetScriptedJoypad(input.pad);
    }
    // With no presented callback the run continues until a scene quits.
    return run.presented ? run.presented(frames) : true;
}

// hookContext holds the address of run, so run must outlive the main loop.
void ConfigureRun(GameRun& run) {
    ResetKitStartOptions();
    KitStartOptions options = HeadlessOptions(run.seed);
    options.onFramePresented = OnFramePresented;
    options.hookContext = &run;
    ConfigureKitStart(options);
    ResetShellState();
    ResetScreensState();
    // prepare runs after both resets, so the globals it sets survive into the first pass.
    if (run.prepare) run.prepare();
}

// What the scene of frame 2 reads is scripted before the first pass.
void ScriptFirstInput(GameRun& run) {
    FrameInput input;
    // Without a script the zeroed input is still sent, so frame 2 reads every key released.
    if (run.input) run.input(2, input);
    SetScriptedKeys(input.keys);
    SetScriptedJoypad(input.pad);
}

}  // namespace

void RunFolder::WritePicture(const std::string& path, int width, int height,
                             const std::function<Rgba(int x, int y)>& pixel) {
    std::vector<uint8_t> rgba;
    // Row by row, four bytes per pixel with red first; a 200 x 60 picture reserves 48000 bytes.
    rgba.reserve(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba c = pixel(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    WriteRgbaPng(Path() / path, width, height, rgba);
}

void RunFolder::WriteSolidPicture(const std::string& path, int width, int height, Rgba color) {
    WritePicture(path, width, height, [color](int, int) { return color; });
}

void RunFolder::WriteSound(const std::string& path, int milliseconds) { WriteToneWav(Path() / path, milliseconds); }

void RunFolder::WriteSilentMp3(const std::string& path, int milliseconds) {
    ::WriteSilentMp3(Path() / path, milliseconds);
}

int RunWholeProgram(GameRun& run) {
    ConfigureRun(run);
    // A failed start returns -1 before InitGame; otherwise 0, however the loop ended.
    if (InitializeKit() != 0) return -1;
    SelectDrawTarget(TARGET_BACK_BUFFER);
    InitGame();
    currentScene = SCENE_LOGO;
    ScriptFirstInput(run);
    RunMainLoop(screenScenes);
    ReleaseTrigTables();
    ShutdownKit();
    ResetKitStartOptions();
    return 0;
}

void RunFromScene(GameRun& run, int scene) {
    ConfigureRun(run);
    // There is no exit code to return here, so a failed start throws instead.
    if (InitializeKit() != 0) throw std::runtime_error("the kit did not start");
    SelectDrawTarget(TARGET_BACK_BUFFER);
    InitGame();
    currentScene = scene;
    ScriptFirstInput(run);
    RunMainLoop(screenScenes);
    ReleaseTrigTables();
    ShutdownKit();
    ResetKitStartOptions();
}

Screen FirstFrameOf(int scene) {
    Screen screen;
    GameRun run;
    run.presented = [&screen](int) {
        screen = CaptureScreen();
        // Returning false ends the loop after the first presented frame.
        return false;
    };
    RunFromScene(run, scene);
    return screen;
}

Screen CaptureScreen() {
    const uint16_t* pixels = BackBufferPixels();
    return Screen{std::vector<uint16_t>(pixels, pixels + BACK_BUFFER_WIDTH * BACK_BUFFER_HEIGHT)};
}

Rgba Screen::At(int x, int y) const {
    uint16_t p = pixels[static_cast<size_t>(y) * BACK_BUFFER_WIDTH + x];
    // Pixels are RGB565, each field scaled to 0..255: 0xF800 gives red 31 * 255 / 31 = 255, green
    // and blue 0. Alpha is always 255.
    return Rgba{static_cast<uint8_t>(((p >> 11) & 31) * 255 / 31), static_cast<uint8_t>(((p >> 5) & 63) * 255 / 63),
                static_cast<uint8_t>((p & 31) * 255 / 31), 255};
}

int Screen::Count(int x1, int y1, int x2, int y2, const std::function<bool(Rgba)>& test) const {
    int count = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            if (test(At(x, y))) ++count;
    return count;
}

bool Screen::IsBlack(int x1, int y1, int x2, int y2) const {
    // An empty range has no lit pixel, so it counts as black.
    return Count(x1, y1, x2, y2, [](Rgba c) { return c.r != 0 || c.g != 0 || c.b != 0; }) == 0;
}

bool Screen::IsNear(int x, int y, Rgba color, int tolerance) const {
    Rgba p = At(x, y);
    // Alpha is not compared.
    return std::abs(p.r - color.r) <= tolerance && std::abs(p.g - color.g) <= tolerance &&
           std::abs(p.b - color.b) <= tolerance;
}

std::function<void(int, FrameInput&)> Holding(std::vector<Hold> holds) {
    return [holds](int frame, FrameInput& input) {
        // Keys are only set, never cleared, so overlapping holds simply agree.
        for (const Hold& h : holds)
            if (frame >= h.first && frame <= h.last) input.keys[h.key] = 1;
    };
}

std::string ToCp932(const std::string& utf8) {
    iconv_t convert = iconv_open("CP932", "UTF-8");
    if (convert == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP932 converter");
    // A CP932 character takes at most two bytes and a UTF-8 character at least one, so twice the
    // input length is enough room.
    std::string out(utf8.size() * 2, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    size_t result = iconv(convert, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(convert);
    // The converter is closed before the throw, so a failing text leaves nothing open.
    if (result == static_cast<size_t>(-1)) throw std::runtime_error("not in code page 932: " + utf8);
    // Drops the unused tail the conversion left.
    out.resize(out.size() - outLeft);
    return out;
}

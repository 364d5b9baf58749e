// Starting and stopping the kit, the window, the message pump and the page
// flip. The back buffer is the kit's own memory; a flip uploads it to a
// streaming texture that the renderer scales to the window.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/kit.h"
#include "platform/kit_control.h"
#include "platform/kit_internal.h"

namespace kit {

bool kitRunning = false;
SDL_Surface* MakeGameIcon();

namespace {

KitStartOptions configured;  // for the next start
KitStartOptions active;      // of the kit now running

std::string caption = "Kelvara";
int iconId = 0;
bool windowed = false;

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* screenTexture = nullptr;
bool windowGone = false;
bool windowInactive = false;
int presentedFrames = 0;
int instanceSocket = -1;

// One copy at a time: the running copy holds an abstract unix socket named
// after the caption (and the user), which the system frees when it exits.
bool ClaimInstance() {
    uint32_t hash = 2166136261u;
    for (unsigned char c : caption) hash = (hash ^ c) * 16777619u;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    int length = std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "kelvara-instance-%u-%08x",
                               unsigned(getuid()), hash);
    instanceSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (instanceSocket < 0) return true;  // cannot tell; let the game start
    socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + length);
    if (::bind(instanceSocket, reinterpret_cast<sockaddr*>(&address), size) == 0) return true;
    bool taken = errno == EADDRINUSE;
    ::close(instanceSocket);
    instanceSocket = -1;
    return !taken;
}

void ReleaseInstance() {
    if (instanceSocket >= 0) ::close(instanceSocket);
    instanceSocket = -1;
}

void DestroyWindow() {
    if (screenTexture) SDL_DestroyTexture(screenTexture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    screenTexture = nullptr;
    renderer = nullptr;
    window = nullptr;
}

void SetDriverHints(bool headless) {
    // The game pauses while its window is inactive, so the pad may as well be
    // read whether or not the window has focus (a headless one never has).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Headless overrides whatever the environment asks for; otherwise the
    // environment (SDL_VIDEODRIVER and friends) decides as usual.
    if (headless) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
}

bool CreateWindow() {
    Uint32 flags = active.headless ? SDL_WINDOW_HIDDEN : windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, flags);
    if (!window) return false;
    if (iconId == 101) {
        if (SDL_Surface* icon = MakeGameIcon()) {
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
        }
    }
    // Nearest scaling keeps the pixel art sharp when full screen enlarges it.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // Headless, the frame goes straight into the hidden window's own
    // framebuffer, with no renderer between.
    if (active.headless) return SDL_GetWindowSurface(window) != nullptr;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return false;
    SDL_RenderSetLogicalSize(renderer, 640, 480);
    // 32-bit texels, which every renderer holds natively: the flip widens the
    // back buffer itself, faster than SDL's general conversion would.
    screenTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
    if (screenTexture) SDL_SetTextureBlendMode(screenTexture, SDL_BLENDMODE_NONE);
    return screenTexture != nullptr;
}

// Video drivers without a real display never give a window focus.
bool DisplayIsReal() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

#pragma GCC push_options
#pragma GCC optimize("O3")
// RGB 5-6-5 to 8-8-8, the top bits repeated below so white stays white;
// in 16-bit halves, which vectorise better than whole words.
KIT_VECTOR_CLONES void WidenRow(const uint16_t* __restrict from, uint32_t* __restrict to) {
    for (int x = 0; x < 640; ++x) {
        uint16_t c = from[x];
        uint16_t r = uint16_t((c >> 8) & 0xF8), g = uint16_t((c >> 3) & 0xFC), b = uint16_t((c << 3) & 0xF8);
        r = uint16_t(r | r >> 5);
        g = uint16_t(g | g >> 6);
        b = uint16_t(b | b >> 5);
        to[x] = uint32_t(0xFF00 | r) << 16 | uint16_t(g << 8 | b);
    }
}

void WidenFrame(void* pixels, int pitch) {
    for (int y = 0; y < 480; ++y)
        WidenRow(backBuffer + y * 640, reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch));
}
#pragma GCC pop_options

void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: windowGone = true; break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: windowGone = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST: windowInactive = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED: windowInactive = false; break;
        }
        break;
    default: HandleInputEvent(&event);
    }
}

}  // namespace

bool KitHeadless() { return kitRunning ? active.headless : configured.headless; }
bool KitVirtualClock() { return active.virtualClock; }
bool KitScriptedInput() { return active.scriptedInput; }
int KitQuestionAnswer() { return configured.questionAnswer; }
SDL_Window* KitWindow() { return window; }

}  // namespace kit

using namespace kit;

void ConfigureKitStart(const KitStartOptions& options) { configured = options; }
void ResetKitStartOptions() { configured = KitStartOptions{}; }

int SetMainWindowCaption(const char* text) {
    caption = text ? text : "";
    if (window) SDL_SetWindowTitle(window, caption.c_str());
    return 0;
}

int SetMainWindowIconId(int id) {
    iconId = id;
    return 0;
}

int ChangeWindowMode(int windowMode) {
    windowed = windowMode != 0;
    return 0;
}

// The screen is always 640 x 480 in 16-bit colour; the request is noted only.
int SetScreenMode(int width, int height, int colorBits, int /*refreshRate*/) {
    return width == 640 && height == 480 && colorBits == 16 ? 0 : -1;
}

int InitializeKit() {
    if (kitRunning) return 0;
    // A write past a file-size limit (ulimit -f) would end the game with its
    // log lines lost; ignored, it fails as a full disk does, and Log.txt
    // sends the line to standard error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    active = configured;
    // A second copy ends at once but says why, and keeps off the running
    // copy's Log.txt.
    if (!active.headless && !ClaimInstance()) {
        TellWithoutLog(caption.c_str(), "Kelvara is already running.");
        return -1;
    }
    OpenLog();
    SetDriverHints(active.headless);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        LogLine("The display could not be opened: %s", SDL_GetError());
        CloseLog();
        ReleaseInstance();
        return -1;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (!CreateWindow()) {
        LogLine("The window could not be made: %s", SDL_GetError());
        DestroyWindow();
        IMG_Quit();
        SDL_Quit();
        CloseLog();
        ReleaseInstance();
        return -1;
    }
    kitRunning = true;
    // Without sound the game plays on silent; the log says why.
    if (!StartSound()) {
        const char* reason = SDL_GetError();
        LogLine("Sound could not be started, so the game plays silent: %s", *reason ? reason : "no reason given");
    }
    StartClock(active.virtualClock);
    SeedRandom(active.randomSeed);
    StartInput(active.scriptedInput);
    ResetDrawState();
    ClearScreen();
    windowGone = false;
    windowInactive = false;
    presentedFrames = 0;
    return 0;
}

int ShutdownKit() {
    if (!kitRunning) return 0;
    ReleaseAllPictures();
    StopSound();
    ReleaseAllFonts();
    StopInput();
    DestroyWindow();
    IMG_Quit();
    SDL_Quit();
    ResetDrawState();
    CloseLog();
    ReleaseInstance();
    kitRunning = false;
    return 0;
}

int ProcessMessage() {
    if (!kitRunning) return -1;
    SDL_Event event;
    while (!windowGone && SDL_PollEvent(&event)) HandleEvent(event);
    // An inactive window pauses the whole game here; the mixer's own thread
    // keeps the music going.
    if (!active.headless && DisplayIsReal())
        while (windowInactive && !windowGone)
            if (SDL_WaitEventTimeout(&event, 100)) HandleEvent(event);
    return windowGone ? -1 : 0;
}

int FlipScreen() {
    if (!kitRunning) return -1;
    if (renderer) {
        void* texels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(screenTexture, nullptr, &texels, &pitch) == 0) {
            WidenFrame(texels, pitch);
            SDL_UnlockTexture(screenTexture);
        }
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, screenTexture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    } else if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
        if (surface->format->format == SDL_PIXELFORMAT_XRGB8888 && surface->w >= 640 && surface->h >= 480) {
            WidenFrame(surface->pixels, surface->pitch);
        } else {
            SDL_Surface* frame =
                SDL_CreateRGBSurfaceWithFormatFrom(backBuffer, 640, 480, 16, 1280, SDL_PIXELFORMAT_RGB565);
            if (frame) SDL_BlitSurface(frame, nullptr, surface, nullptr);
            SDL_FreeSurface(frame);
        }
        SDL_UpdateWindowSurface(window);
    }
    ++presentedFrames;
    if (active.onFramePresented && !active.onFramePresented(presentedFrames, active.hookContext)) windowGone = true;
    return 0;
}

int PresentedFrameCount() { return presentedFrames; }

void RequestWindowClose() { windowGone = true; }

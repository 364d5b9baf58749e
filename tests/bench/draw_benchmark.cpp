// One stage frame's drawing, by the kit and by SDL_BlitSurface into a 16-bit
// surface, plain and at blend strength 128 with brightness 128 (the seal
// flash and the stage-clear fade), and the cost of presenting a frame.
// Prints kit / SDL for both.
//
// The frame: 63 opaque 80 x 80 pictures, 252 opaque 40 x 40 cells of a
// sheet, 30 transparent 40 x 40 sprites, two 192 x 192 effects with alpha
// and a line of text.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "platform/kit.h"
#include "platform/kit_control.h"
#include "platform/kit_internal.h"

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

// Pictures from a pixel function, for the kit and for SDL alike.
template <typename Pixel>
std::shared_ptr<kit::PictureData> MakeData(int w, int h, Pixel pixel) {
    auto data = std::make_shared<kit::PictureData>();
    data->width = w;
    data->height = h;
    data->hasAlpha = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba p = pixel(x, y);
            data->colors.push_back(uint16_t(((p.r >> 3) << 11) | ((p.g >> 2) << 5) | (p.b >> 3)));
            data->alpha.push_back(p.a);
        }
    kit::BuildPixelRuns(*data);
    return data;
}

template <typename Pixel>
SDL_Surface* MakeSurface(int w, int h, Pixel pixel, Uint32 format) {
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba p = pixel(x, y);
            std::memcpy(static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + 4 * x, &p, 4);
        }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(rgba, format, 0);
    SDL_FreeSurface(rgba);
    return converted;
}

Rgba Tile(int x, int y) { return {uint8_t(x * 3), uint8_t(y * 3), uint8_t((x ^ y) * 2), 255}; }
Rgba Cell(int x, int y) { return {uint8_t(100 + x), uint8_t(60 + y), 90, 255}; }
// A round sprite: outside the circle nothing.
Rgba Sprite(int x, int y) {
    bool in = (x - 20) * (x - 20) + (y - 20) * (y - 20) < 18 * 18;
    return in ? Rgba{240, uint8_t(100 + y), 40, 255} : Rgba{0, 0, 0, 0};
}
// A soft glow fading out from the middle.
Rgba Glow(int x, int y) {
    double d = std::hypot(x - 96.0, y - 96.0) / 96.0;
    return {255, 220, 120, uint8_t(d >= 1 ? 0 : 255 * (1 - d))};
}
Rgba TextLine(int x, int y) {
    bool ink = ((x / 3) % 4 != 0) && y > 3 && y < 20;
    return {255, 255, 255, uint8_t(ink ? 255 : 0)};
}

struct KitFrame {
    ImageHandle tiles[63], cells[252], sprites[30], glows[2];
    FontHandle font = -1;
} kitFrame;

struct SdlFrame {
    SDL_Surface* target = nullptr;
    SDL_Surface *tile, *sheet, *sprite, *glow, *text;
} sdlFrame;

void SetUpKit() {
    KitStartOptions options;
    options.headless = true;
    options.virtualClock = true;
    options.scriptedInput = true;
    options.randomSeed = 1;
    ConfigureKitStart(options);
    if (InitializeKit() != 0) std::abort();
    auto tile = MakeData(80, 80, Tile);
    for (auto& h : kitFrame.tiles) h = kit::AddPicture(tile, 0, 0, 80, 80);
    auto sheet = MakeData(400, 400, Cell);
    for (int i = 0; i < 252; ++i) kitFrame.cells[i] = kit::AddPicture(sheet, (i % 10) * 40, (i / 10 % 10) * 40, 40, 40);
    auto sprite = MakeData(40, 40, Sprite);
    for (auto& h : kitFrame.sprites) h = kit::AddPicture(sprite, 0, 0, 40, 40);
    auto glow = MakeData(192, 192, Glow);
    for (auto& h : kitFrame.glows) h = kit::AddPicture(glow, 0, 0, 192, 192);
    kitFrame.font = CreateFontToHandle("NULL", 20, 9, FONT_OUTLINED_ANTIALIASED);
}

void SetUpSdl() {
    SDL_Init(0);
    sdlFrame.target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565);
    sdlFrame.tile = MakeSurface(80, 80, Tile, SDL_PIXELFORMAT_RGB565);
    sdlFrame.sheet = MakeSurface(400, 400, Cell, SDL_PIXELFORMAT_RGB565);
    sdlFrame.sprite = MakeSurface(40, 40, Sprite, SDL_PIXELFORMAT_RGB565);
    SDL_SetColorKey(sdlFrame.sprite, SDL_TRUE, 0);
    sdlFrame.glow = MakeSurface(192, 192, Glow, SDL_PIXELFORMAT_ARGB8888);
    sdlFrame.text = MakeSurface(200, 24, TextLine, SDL_PIXELFORMAT_ARGB8888);
}

// Where the list puts things: the tiles cover the screen and more, the
// cells lie over it, the sprites and effects over those.
void DrawKitFrame() {
    for (int i = 0; i < 63; ++i) DrawImage((i % 9) * 80 - 40, (i / 9) * 80 - 40, kitFrame.tiles[i], 0);
    for (int i = 0; i < 252; ++i) DrawImage((i % 18) * 40 - 20, (i / 18) * 40 - 20, kitFrame.cells[i], 0);
    for (int i = 0; i < 30; ++i) DrawImage(i * 21, (i * 37) % 440, kitFrame.sprites[i], 1);
    DrawImage(100, 100, kitFrame.glows[0], 1);
    DrawImage(380, 200, kitFrame.glows[1], 1);
    DrawTextWithFont(220, 10, "STAGE01  SCORE 0012345", MakeColorValue(255, 255, 255), kitFrame.font);
}

void Blit(SDL_Surface* source, const SDL_Rect* from, int x, int y) {
    SDL_Rect to = {x, y, 0, 0};
    SDL_BlitSurface(source, const_cast<SDL_Rect*>(from), sdlFrame.target, &to);
}

void DrawSdlFrame() {
    for (int i = 0; i < 63; ++i) Blit(sdlFrame.tile, nullptr, (i % 9) * 80 - 40, (i / 9) * 80 - 40);
    for (int i = 0; i < 252; ++i) {
        SDL_Rect cell = {(i % 10) * 40, (i / 10 % 10) * 40, 40, 40};
        Blit(sdlFrame.sheet, &cell, (i % 18) * 40 - 20, (i / 18) * 40 - 20);
    }
    for (int i = 0; i < 30; ++i) Blit(sdlFrame.sprite, nullptr, i * 21, (i * 37) % 440);
    Blit(sdlFrame.glow, nullptr, 100, 100);
    Blit(sdlFrame.glow, nullptr, 380, 200);
    Blit(sdlFrame.text, nullptr, 220, 10);
}

void SetKitFade(bool faded) {
    SetBlendMode(faded ? BLEND_ALPHA : BLEND_NONE, faded ? 128 : 255);
    SetDrawBrightness(faded ? 128 : 255, faded ? 128 : 255, faded ? 128 : 255);
}

void SetSdlFade(bool faded) {
    for (SDL_Surface* s : {sdlFrame.tile, sdlFrame.sheet, sdlFrame.sprite, sdlFrame.glow, sdlFrame.text}) {
        SDL_SetSurfaceAlphaMod(s, faded ? 128 : 255);
        SDL_SetSurfaceColorMod(s, faded ? 128 : 255, faded ? 128 : 255, faded ? 128 : 255);
        // Opaque pictures blend only when asked to; the plain list copies them.
        if (s == sdlFrame.tile || s == sdlFrame.sheet || s == sdlFrame.sprite)
            SDL_SetSurfaceBlendMode(s, faded ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    }
}

void BM_KitFrame(benchmark::State& state) {
    SetKitFade(state.range(0) != 0);
    for (auto _ : state) {
        DrawKitFrame();
        benchmark::DoNotOptimize(BackBufferPixels()[1000]);
    }
    SetKitFade(false);
}

void BM_SdlFrame(benchmark::State& state) {
    SetSdlFade(state.range(0) != 0);
    for (auto _ : state) {
        DrawSdlFrame();
        benchmark::DoNotOptimize(static_cast<uint16_t*>(sdlFrame.target->pixels)[1000]);
    }
    SetSdlFade(false);
}

void BM_KitPresent(benchmark::State& state) {
    for (auto _ : state) FlipScreen();
}

BENCHMARK(BM_KitFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KitPresent)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per frame to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SetUpKit();
    SetUpSdl();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& t = reporter.times;
    auto ratio = [&](const char* kit, const char* sdl) {
        return t.count(kit) && t.count(sdl) ? t[kit] / t[sdl] : -1.0;
    };
    std::printf("kit / SDL, plain:                         %.2f (target <= 1.0)\n",
                ratio("BM_KitFrame/0", "BM_SdlFrame/0"));
    std::printf("kit / SDL, strength 128 + brightness 128: %.2f (target <= 0.2)\n",
                ratio("BM_KitFrame/1", "BM_SdlFrame/1"));
    std::printf("present / kit plain frame:                %.2f (target < 1.0)\n",
                ratio("BM_KitPresent", "BM_KitFrame/0"));
    ShutdownKit();
    return 0;
}

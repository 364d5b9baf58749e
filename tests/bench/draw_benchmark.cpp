// One stage frame's drawing, by the kit and by SDL_BlitSurface into a 16-bit
// surface, plain and at blend strength 128 with brightness 128 (the seal
// flash and the stage-clear fade), and the cost of presenting a frame.
// Then the three screens that stretch a picture, by the kit and by
// SDL_BlitScaled with the same colour and alpha modulation: a manual page,
// the ending's credits and a frame of the logo zoom. Prints kit / SDL for
// each.
//
// The stage frame: 63 opaque 80 x 80 pictures, 252 opaque 40 x 40 cells of a
// sheet, 30 transparent 40 x 40 sprites, two 192 x 192 effects with alpha
// and a line of text.
//
// The screens: the 640 x 480 title picture stretched 1:1 at brightness 128
// over the whole screen (the manual over a white box), with the page's or
// the credits' lines of text and their small pictures; the logo zoom's title
// picture, the two slid logos (640 x 240, with alpha) and the third logo
// (590 x 140, with alpha) stretched 3.2 times about (320, 252), clipped.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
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
Rgba Title(int x, int y) { return {uint8_t(x * 2 / 5), uint8_t(y / 2), uint8_t(200 - (x + y) / 8), 255}; }
// Lettering: solid strokes with soft edges on nothing.
Rgba Logo(int x, int y) {
    int d = std::abs((x % 48) - 24) + std::abs((y % 60) - 30);
    return {250, uint8_t(180 + y % 60), 60, uint8_t(d < 16 ? 255 : d < 22 ? (22 - d) * 40 : 0)};
}
Rgba Banner(int x, int y) { return {uint8_t(x), uint8_t(40 + y * 4), 150, 255}; }
Rgba Icon(int x, int y) { return {uint8_t(90 + x * 3), uint8_t(200 - y * 3), 70, 255}; }

// The text of the screens by where it stands and how wide it is.
struct TextPlace {
    int x, y, width, size;  // size: the font's height, 16, 20 or 30
};
// A manual page: the page marks, the heading and eight lines, two icons.
const TextPlace manualTexts[] = {{10, 430, 30, 16},  {578, 430, 30, 16}, {270, 430, 54, 16}, {10, 50, 200, 20},
                                 {20, 100, 560, 16}, {20, 125, 520, 16}, {60, 175, 480, 16}, {60, 200, 500, 16},
                                 {20, 250, 540, 16}, {20, 275, 440, 16}, {60, 325, 520, 16}, {60, 350, 380, 16}};
const int manualIcons[][2] = {{20, 170}, {20, 320}};
// The credits: the two title lines, the staff and the material sites, the
// closing line, three banners.
const TextPlace creditTexts[] = {{230, 30, 180, 30},  {125, 60, 390, 30},  {88, 110, 144, 16},  {104, 130, 112, 16},
                                 {112, 170, 96, 16},  {104, 190, 112, 16}, {104, 230, 112, 16}, {40, 250, 240, 16},
                                 {104, 290, 112, 16}, {104, 310, 112, 16}, {56, 330, 208, 16},  {136, 370, 48, 16},
                                 {48, 390, 224, 16},  {400, 110, 160, 16}, {444, 130, 72, 16},  {424, 210, 112, 16},
                                 {408, 230, 144, 16}, {368, 330, 224, 16}, {408, 290, 144, 16}, {368, 310, 224, 16},
                                 {84, 425, 472, 16}};
const int creditBanners[][2] = {{380, 150}, {380, 250}, {380, 350}};
// The logo zoom's 17th frame: the third logo at 3.2 times about (320, 252).
constexpr int ZOOM_DX = 295 * 32 / 10, ZOOM_DY = 70 * 32 / 10;

struct KitFrame {
    ImageHandle tiles[63], cells[252], sprites[30], glows[2];
    FontHandle font = -1;
} kitFrame;

struct SdlFrame {
    SDL_Surface* target = nullptr;
    SDL_Surface *tile, *sheet, *sprite, *glow, *text;
} sdlFrame;

struct KitScreens {
    ImageHandle title = -1, logos[3] = {-1, -1, -1}, banner = -1, icon = -1;
    FontHandle fonts[3] = {-1, -1, -1};  // 16, 20 and 30 pixels high
    std::string texts[3];                // a text of the width wanted, by font
} kitScreens;

struct SdlScreens {
    SDL_Surface *title, *logo, *slidLogo, *banner, *icon, *text;
} sdlScreens;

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

    kitScreens.title = kit::AddPicture(MakeData(640, 480, Title), 0, 0, 640, 480);
    auto slidLogo = MakeData(640, 240, Logo);
    kitScreens.logos[0] = kit::AddPicture(slidLogo, 0, 0, 640, 240);
    kitScreens.logos[1] = kit::AddPicture(slidLogo, 0, 0, 640, 240);
    kitScreens.logos[2] = kit::AddPicture(MakeData(590, 140, Logo), 0, 0, 590, 140);
    kitScreens.banner = kit::AddPicture(MakeData(200, 40, Banner), 0, 0, 200, 40);
    kitScreens.icon = kit::AddPicture(MakeData(40, 40, Icon), 0, 0, 40, 40);
    const int sizes[3] = {0, 20, 30};
    for (int i = 0; i < 3; ++i) {
        kitScreens.fonts[i] = CreateFontToHandle("NULL", sizes[i], 9, FONT_OUTLINED_ANTIALIASED);
        kitScreens.texts[i] = std::string(70, 'M');
    }
}

FontHandle KitFontFor(const TextPlace& place, std::string& text) {
    int i = place.size == 16 ? 0 : place.size == 20 ? 1 : 2;
    // As many letters as fill the width; one half-width cell each.
    int cell = std::max(1, GetTextWidthWithFont("M", 1, kitScreens.fonts[i]));
    text = kitScreens.texts[i].substr(0, std::min<size_t>(70, place.width / cell));
    return kitScreens.fonts[i];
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

    sdlScreens.title = MakeSurface(640, 480, Title, SDL_PIXELFORMAT_RGB565);
    sdlScreens.slidLogo = MakeSurface(640, 240, Logo, SDL_PIXELFORMAT_ARGB8888);
    sdlScreens.logo = MakeSurface(590, 140, Logo, SDL_PIXELFORMAT_ARGB8888);
    sdlScreens.banner = MakeSurface(200, 40, Banner, SDL_PIXELFORMAT_RGB565);
    sdlScreens.icon = MakeSurface(40, 40, Icon, SDL_PIXELFORMAT_RGB565);
    sdlScreens.text = MakeSurface(640, 34, TextLine, SDL_PIXELFORMAT_ARGB8888);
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

// ---- The screens that stretch a picture ---------------------------------------

void DrawKitTexts(const TextPlace* places, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        FontHandle font = KitFontFor(places[i], text);
        DrawTextWithFont(places[i].x, places[i].y, text.c_str(), MakeColorValue(255, 255, 255), font);
    }
}

void DrawKitDimmedTitle() {
    SetDrawBrightness(128, 128, 128);
    DrawImageStretched(0, 0, 640, 480, kitScreens.title, 0);
    SetDrawBrightness(255, 255, 255);
}

void DrawKitManualPage() {
    DrawRectangle(0, 0, 640, 480, MakeColorValue(255, 255, 255), 1);
    DrawKitDimmedTitle();
    DrawKitTexts(manualTexts, std::size(manualTexts));
    for (auto& at : manualIcons) DrawImage(at[0], at[1], kitScreens.icon, 0);
}

void DrawKitCredits() {
    DrawKitDimmedTitle();
    DrawKitTexts(creditTexts, std::size(creditTexts));
    for (auto& at : creditBanners) DrawImage(at[0], at[1], kitScreens.banner, 0);
}

void DrawKitLogoZoom() {
    DrawImage(0, 0, kitScreens.title, 0);
    DrawImage(0, 0, kitScreens.logos[0], 1);
    DrawImage(0, 240, kitScreens.logos[1], 1);
    DrawImageStretched(320 - ZOOM_DX, 252 - ZOOM_DY, 320 + ZOOM_DX, 252 + ZOOM_DY, kitScreens.logos[2], 1);
}

void BlitScaled(SDL_Surface* source, int x1, int y1, int x2, int y2) {
    SDL_Rect to = {x1, y1, x2 - x1, y2 - y1};
    SDL_BlitScaled(source, nullptr, sdlFrame.target, &to);
}

// Each text as the part of a line of ink as wide and high as the kit's.
void DrawSdlTexts(const TextPlace* places, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        SDL_Rect part = {0, 0, places[i].width, places[i].size + 4};
        Blit(sdlScreens.text, &part, places[i].x, places[i].y);
    }
}

void DrawSdlDimmedTitle() {
    SDL_SetSurfaceColorMod(sdlScreens.title, 128, 128, 128);
    SDL_SetSurfaceBlendMode(sdlScreens.title, SDL_BLENDMODE_NONE);
    BlitScaled(sdlScreens.title, 0, 0, 640, 480);
    SDL_SetSurfaceColorMod(sdlScreens.title, 255, 255, 255);
}

void DrawSdlManualPage() {
    SDL_FillRect(sdlFrame.target, nullptr, 0xFFFF);
    DrawSdlDimmedTitle();
    DrawSdlTexts(manualTexts, std::size(manualTexts));
    for (auto& at : manualIcons) Blit(sdlScreens.icon, nullptr, at[0], at[1]);
}

void DrawSdlCredits() {
    DrawSdlDimmedTitle();
    DrawSdlTexts(creditTexts, std::size(creditTexts));
    for (auto& at : creditBanners) Blit(sdlScreens.banner, nullptr, at[0], at[1]);
}

void DrawSdlLogoZoom() {
    Blit(sdlScreens.title, nullptr, 0, 0);
    Blit(sdlScreens.slidLogo, nullptr, 0, 0);
    Blit(sdlScreens.slidLogo, nullptr, 0, 240);
    BlitScaled(sdlScreens.logo, 320 - ZOOM_DX, 252 - ZOOM_DY, 320 + ZOOM_DX, 252 + ZOOM_DY);
}

enum Screen { MANUAL_PAGE, CREDITS, LOGO_ZOOM };

void BM_KitScreen(benchmark::State& state) {
    void (*draw[])() = {DrawKitManualPage, DrawKitCredits, DrawKitLogoZoom};
    for (auto _ : state) {
        draw[state.range(0)]();
        benchmark::DoNotOptimize(BackBufferPixels()[1000]);
    }
}

void BM_SdlScreen(benchmark::State& state) {
    void (*draw[])() = {DrawSdlManualPage, DrawSdlCredits, DrawSdlLogoZoom};
    for (auto _ : state) {
        draw[state.range(0)]();
        benchmark::DoNotOptimize(static_cast<uint16_t*>(sdlFrame.target->pixels)[1000]);
    }
}

// ---- The stage frame, plain and faded -------------------------------------------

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
BENCHMARK(BM_KitScreen)->Arg(MANUAL_PAGE)->Arg(CREDITS)->Arg(LOGO_ZOOM)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlScreen)->Arg(MANUAL_PAGE)->Arg(CREDITS)->Arg(LOGO_ZOOM)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per frame to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With --benchmark_repetitions the median of the repetitions, which
        // is reported after them, stands for the benchmark.
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                times[run.run_name.str()] = run.GetAdjustedRealTime();
        }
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
    std::printf("kit / SDL, manual page:                   %.2f (target <= 0.5)\n",
                ratio("BM_KitScreen/0", "BM_SdlScreen/0"));
    std::printf("kit / SDL, credits:                       %.2f (target <= 0.5)\n",
                ratio("BM_KitScreen/1", "BM_SdlScreen/1"));
    std::printf("kit / SDL, logo zoom:                     %.2f (target <= 0.5)\n",
                ratio("BM_KitScreen/2", "BM_SdlScreen/2"));
    std::printf("manual page / stage frame (kit):          %.2f\n", ratio("BM_KitScreen/0", "BM_KitFrame/0"));
    ShutdownKit();
    return 0;
}

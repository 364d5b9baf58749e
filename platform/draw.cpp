// The back buffer and everything that draws into it: rectangles, pictures
// plain and stretched, and coverage masks for text. Every draw follows the
// global draw state: blend strength, brightness and the clip rectangle.
#include <algorithm>
#include <cstring>

#include "platform/kit.h"
#include "platform/kit_control.h"
#include "platform/kit_internal.h"

namespace kit {

namespace {

// Weights run 0..256 so that 255 (full) multiplies by exactly one.
inline int Scale256(int value) { return value + (value >> 7); }

inline uint16_t Pack565(int red, int green, int blue) {
    return uint16_t(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

// The draw state as weights: the blend strength (256 when not blending) and
// the brightness of each channel.
struct Tint {
    int strength;
    int red, green, blue;
    bool bright;  // some channel below full
};

// The rows below run in 16-bit arithmetic, channel by channel, so that the
// compiler can do eight pixels at a time; they are the frame's whole cost.
// Every blend is out = (source x weight + back x (256 - k)) / 256 per channel,
// where the source weight folds the brightness into the strength.
#pragma GCC push_options
#pragma GCC optimize("O3")

inline uint16_t Mix(uint16_t s, uint16_t d, uint16_t kr, uint16_t kg, uint16_t kb, uint16_t inv) {
    uint16_t r = uint16_t(uint16_t(s >> 11) * kr + uint16_t(d >> 11) * inv) >> 8;
    uint16_t g = uint16_t(uint16_t((s >> 5) & 63) * kg + uint16_t((d >> 5) & 63) * inv) >> 8;
    uint16_t b = uint16_t(uint16_t(s & 31) * kb + uint16_t(d & 31) * inv) >> 8;
    return uint16_t(r << 11 | g << 5 | b);
}

KIT_VECTOR_CLONES void FillRow(uint16_t* __restrict dst, int n, uint16_t color) {
    for (int i = 0; i < n; ++i) dst[i] = color;
}

KIT_VECTOR_CLONES void BlendRowColor(uint16_t* __restrict dst, int n, uint16_t color, unsigned k) {
    uint16_t w = uint16_t(k), inv = uint16_t(256 - k);
    for (int i = 0; i < n; ++i) dst[i] = Mix(color, dst[i], w, w, w, inv);
}

KIT_VECTOR_CLONES void BlendRowCoverage(uint16_t* __restrict dst, int n, uint16_t color,
                                        const uint8_t* __restrict coverage, unsigned strength) {
    for (int i = 0; i < n; ++i) {
        uint16_t k = uint16_t(uint16_t(coverage[i] + (coverage[i] >> 7)) * strength >> 8);
        dst[i] = Mix(color, dst[i], k, k, k, uint16_t(256 - k));
    }
}

// Opaque source pixels under the tint, blended over the back pixels.
KIT_VECTOR_CLONES void BlendSolidRow(uint16_t* __restrict dst, const uint16_t* __restrict src, int n, uint16_t kr,
                                     uint16_t kg, uint16_t kb, uint16_t inv) {
    for (int i = 0; i < n; ++i) dst[i] = Mix(src[i], dst[i], kr, kg, kb, inv);
}

// Dimmed but not blended (the manual's and the ending's backdrop): the back
// pixel has no weight, so it is not read.
KIT_VECTOR_CLONES void DimSolidRow(uint16_t* __restrict dst, const uint16_t* __restrict src, int n, uint16_t kr,
                                   uint16_t kg, uint16_t kb) {
    for (int i = 0; i < n; ++i) dst[i] = Mix(src[i], 0, kr, kg, kb, 0);
}

// Opaque source pixels under the tint. Plain ones are copied here, before
// any call, since most of a stage frame's rows are: the loops above need
// registers that a plain copy would pay to save.
[[gnu::always_inline]] inline void DrawSolidSpan(uint16_t* dst, const uint16_t* src, int n, const Tint& t) {
    if (!t.bright && t.strength == 256) {
        std::memcpy(dst, src, n * sizeof *dst);
        return;
    }
    uint16_t kr = uint16_t(t.red * t.strength >> 8), kg = uint16_t(t.green * t.strength >> 8),
             kb = uint16_t(t.blue * t.strength >> 8);
    if (t.strength == 256) DimSolidRow(dst, src, n, kr, kg, kb);
    else BlendSolidRow(dst, src, n, kr, kg, kb, uint16_t(256 - t.strength));
}

// Source pixels weighted by their own alpha, the strength and the brightness.
KIT_VECTOR_CLONES void DrawAlphaSpan(uint16_t* __restrict dst, const uint16_t* __restrict src,
                                     const uint8_t* __restrict alpha, int n, const Tint& t) {
    uint16_t s = uint16_t(t.strength), br = uint16_t(t.red), bg = uint16_t(t.green), bb = uint16_t(t.blue);
    for (int i = 0; i < n; ++i) {
        uint16_t k = uint16_t(uint16_t(alpha[i] + (alpha[i] >> 7)) * s >> 8);
        dst[i] =
            Mix(src[i], dst[i], uint16_t(br * k >> 8), uint16_t(bg * k >> 8), uint16_t(bb * k >> 8), uint16_t(256 - k));
    }
}

#pragma GCC pop_options

}  // namespace

uint16_t backBuffer[640 * 480];
DrawState drawState;

void ResetDrawState() { drawState = DrawState{}; }

void ColorComponents(unsigned int color, int* red, int* green, int* blue) {
    int r = (color >> 11) & 31, g = (color >> 5) & 63, b = color & 31;
    if (red) *red = (r << 3) | (r >> 2);
    if (green) *green = (g << 2) | (g >> 4);
    if (blue) *blue = (b << 3) | (b >> 2);
}

namespace {

int Clamp255(int value) { return std::clamp(value, 0, 255); }

// The part of [x1, x2) x [y1, y2) inside the clip rectangle; false when empty.
bool ClipRect(int& x1, int& y1, int& x2, int& y2) {
    x1 = std::max(x1, drawState.clipX1);
    y1 = std::max(y1, drawState.clipY1);
    x2 = std::min(x2, drawState.clipX2);
    y2 = std::min(y2, drawState.clipY2);
    return x1 < x2 && y1 < y2;
}

// Fills [x1, x2) x [y1, y2), already clipped, with one colour under the tint.
void FillClipped(int x1, int y1, int x2, int y2, uint16_t color, const Tint& tint) {
    int width = x2 - x1;
    if (tint.strength == 256) {
        for (int y = y1; y < y2; ++y) FillRow(backBuffer + y * 640 + x1, width, color);
        return;
    }
    for (int y = y1; y < y2; ++y) BlendRowColor(backBuffer + y * 640 + x1, width, color, tint.strength);
}

// The colour of rectangles and text after the brightness, in 8-bit precision
// before it is narrowed to the back buffer's format.
uint16_t BrightenedColor(int red, int green, int blue) {
    const DrawState& s = drawState;
    return Pack565(Clamp255(red) * Scale256(s.red) >> 8, Clamp255(green) * Scale256(s.green) >> 8,
                   Clamp255(blue) * Scale256(s.blue) >> 8);
}

// The runs of one row of pixels, [from, to) of their positions, to dst:
// clear runs are left out, solid ones drawn under the tint and partial ones
// blended by their alpha. src and alpha are indexed by position.
inline void DrawRuns(uint16_t* dst, const uint16_t* src, const uint8_t* alpha, const PixelRun* run, const PixelRun* end,
                     int from, int to, const Tint& tint) {
    while (run != end && run->start + run->length <= from) ++run;
    for (; run != end && run->start < to; ++run) {
        if (run->kind == RUN_CLEAR) continue;
        int a = std::max<int>(run->start, from), b = std::min<int>(run->start + run->length, to);
        if (run->kind == RUN_SOLID) DrawSolidSpan(dst + (a - from), src + a, b - a, tint);
        else DrawAlphaSpan(dst + (a - from), src + a, alpha + a, b - a, tint);
    }
}

// One row of a picture, columns [from, to) of its data row, to dst.
void DrawPictureRow(uint16_t* dst, const PictureData& data, int dataRow, int from, int to, bool transparent,
                    const Tint& tint) {
    const uint16_t* src = data.colors.data() + dataRow * data.width;
    if (!transparent) {
        DrawSolidSpan(dst, src + from, to - from, tint);
        return;
    }
    const uint8_t* alpha = data.alpha.data() + dataRow * data.width;
    DrawRuns(dst, src, alpha, data.runs.data() + data.rowRuns[dataRow], data.runs.data() + data.rowRuns[dataRow + 1],
             from, to, tint);
}

// One screen row of a stretched picture, the texels under its pixels
// gathered into a row of their own, with their runs, so the row is blended
// in spans as a plain picture's row is.
struct StretchedRow {
    int width = 0;                           // screen pixels in the row
    const uint16_t* texelColumns = nullptr;  // the data column under each pixel, left to right
    uint16_t colors[640];
    uint8_t alpha[640];
    PixelRun runs[640];
    int runCount = 0;
};

void GatherStretchedRow(StretchedRow& row, const PictureData& data, int dataRow, bool transparent) {
    const uint16_t* src = data.colors.data() + dataRow * data.width;
    for (int i = 0; i < row.width; ++i) row.colors[i] = src[row.texelColumns[i]];
    if (!transparent) return;
    const uint8_t* alpha = data.alpha.data() + dataRow * data.width;
    for (int i = 0; i < row.width; ++i) row.alpha[i] = alpha[row.texelColumns[i]];
    // The data row's runs cut the screen row into runs of the same kinds: the
    // texel columns never run backwards, so each run covers one stretch of
    // pixels (none when the stretch skips it).
    row.runCount = 0;
    int i = 0;
    const PixelRun* run = data.runs.data() + data.rowRuns[dataRow];
    const PixelRun* end = data.runs.data() + data.rowRuns[dataRow + 1];
    for (; run != end && i < row.width; ++run) {
        int start = i, runEnd = run->start + run->length;
        while (i < row.width && row.texelColumns[i] < runEnd) ++i;
        if (i == start) continue;
        PixelRun* last = row.runCount ? &row.runs[row.runCount - 1] : nullptr;
        if (last && last->kind == run->kind) last->length = uint16_t(last->length + (i - start));
        else row.runs[row.runCount++] = {uint16_t(start), uint16_t(i - start), run->kind};
    }
}

Tint CurrentTint() {
    const DrawState& s = drawState;
    Tint tint;
    tint.strength = s.blendMode == BLEND_ALPHA ? Scale256(s.blendStrength) : 256;
    tint.red = Scale256(s.red);
    tint.green = Scale256(s.green);
    tint.blue = Scale256(s.blue);
    tint.bright = tint.red != 256 || tint.green != 256 || tint.blue != 256;
    return tint;
}

}  // namespace

void BlendCoverageMask(int x, int y, int width, int height, const uint8_t* coverage, int pitch, int red, int green,
                       int blue) {
    if (!coverage || width <= 0 || height <= 0 || x >= drawState.clipX2 || y >= drawState.clipY2) return;
    int x1 = x, y1 = y, x2 = x + width, y2 = y + height;
    if (!ClipRect(x1, y1, x2, y2)) return;
    Tint tint = CurrentTint();
    uint16_t color = BrightenedColor(red, green, blue);
    for (int row = y1; row < y2; ++row) {
        const uint8_t* cov = coverage + (row - y) * pitch + (x1 - x);
        uint16_t* dst = backBuffer + row * 640 + x1;
        BlendRowCoverage(dst, x2 - x1, color, cov, tint.strength);
    }
}

}  // namespace kit

using namespace kit;

int SelectDrawTarget(int target) { return target == TARGET_BACK_BUFFER ? 0 : -1; }

int ClearScreen() {
    std::memset(backBuffer, 0, sizeof backBuffer);
    return 0;
}

ColorValue MakeColorValue(int red, int green, int blue) {
    return Pack565(Clamp255(red), Clamp255(green), Clamp255(blue));
}

int SetBlendMode(int mode, int strength) {
    if (mode != BLEND_NONE && mode != BLEND_ALPHA) return -1;
    drawState.blendMode = mode;
    drawState.blendStrength = Clamp255(strength);
    return 0;
}

int SetDrawBrightness(int red, int green, int blue) {
    drawState.red = Clamp255(red);
    drawState.green = Clamp255(green);
    drawState.blue = Clamp255(blue);
    return 0;
}

int SetClipRectangle(int x1, int y1, int x2, int y2) {
    drawState.clipX1 = std::clamp(x1, 0, 640);
    drawState.clipY1 = std::clamp(y1, 0, 480);
    drawState.clipX2 = std::clamp(x2, drawState.clipX1, 640);
    drawState.clipY2 = std::clamp(y2, drawState.clipY1, 480);
    return 0;
}

KitDrawState CurrentDrawState() {
    const DrawState& s = drawState;
    return {s.blendMode, s.blendStrength, s.red, s.green, s.blue, s.clipX1, s.clipY1, s.clipX2, s.clipY2};
}

int DrawRectangle(int x1, int y1, int x2, int y2, ColorValue color, int fill) {
    int r, g, b;
    ColorComponents(color, &r, &g, &b);
    uint16_t c = BrightenedColor(r, g, b);
    Tint tint = CurrentTint();
    if (fill) {
        if (ClipRect(x1, y1, x2, y2)) FillClipped(x1, y1, x2, y2, c, tint);
        return 0;
    }
    if (x1 >= x2 || y1 >= y2) return 0;
    // The outline's four sides, each pixel once so a blended outline is even.
    int sides[4][4] = {{x1, y1, x2, y1 + 1},
                       {x1, std::max(y1 + 1, y2 - 1), x2, y2},
                       {x1, y1 + 1, x1 + 1, y2 - 1},
                       {std::max(x1 + 1, x2 - 1), y1 + 1, x2, y2 - 1}};
    for (auto& side : sides) {
        int a = side[0], b2 = side[1], c2 = side[2], d = side[3];
        if (ClipRect(a, b2, c2, d)) FillClipped(a, b2, c2, d, c, tint);
    }
    return 0;
}

int DrawImage(int x, int y, ImageHandle image, int transparent) {
    const Picture* picture = FindPicture(image);
    if (!picture) return -1;
    if (x >= drawState.clipX2 || y >= drawState.clipY2) return 0;  // also keeps x + width from overflowing
    int x1 = x, y1 = y, x2 = x + picture->width, y2 = y + picture->height;
    if (!ClipRect(x1, y1, x2, y2)) return 0;
    Tint tint = CurrentTint();
    const PictureData& data = *picture->data;
    int from = picture->x + (x1 - x), to = from + (x2 - x1);
    for (int row = y1; row < y2; ++row)
        DrawPictureRow(backBuffer + row * 640 + x1, data, picture->y + (row - y), from, to, transparent != 0, tint);
    return 0;
}

int DrawImageStretched(int x1, int y1, int x2, int y2, ImageHandle image, int transparent) {
    const Picture* picture = FindPicture(image);
    if (!picture) return -1;
    if (x2 <= x1 || y2 <= y1) return 0;
    int64_t width = int64_t(x2) - x1, height = int64_t(y2) - y1;
    // At 1:1 each pixel's centre lies on its own texel.
    if (width == picture->width && height == picture->height) return DrawImage(x1, y1, image, transparent);
    int cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
    if (!ClipRect(cx1, cy1, cx2, cy2)) return 0;
    Tint tint = CurrentTint();
    const PictureData& data = *picture->data;
    // The texel under the centre of each screen pixel: its columns once for
    // the whole picture, its row once for each screen row.
    uint16_t texelColumns[640];
    for (int column = cx1; column < cx2; ++column)
        texelColumns[column - cx1] =
            uint16_t(picture->x + int((2 * (int64_t(column) - x1) + 1) * picture->width / (2 * width)));
    StretchedRow row;
    row.width = cx2 - cx1;
    row.texelColumns = texelColumns;
    int gatheredRow = -1;
    for (int screenRow = cy1; screenRow < cy2; ++screenRow) {
        int texelY = picture->y + int((2 * (int64_t(screenRow) - y1) + 1) * picture->height / (2 * height));
        // Stretched taller, neighbouring rows show the same texels.
        if (texelY != gatheredRow) GatherStretchedRow(row, data, texelY, transparent != 0);
        gatheredRow = texelY;
        uint16_t* dst = backBuffer + screenRow * 640 + cx1;
        if (!transparent) DrawSolidSpan(dst, row.colors, row.width, tint);
        else DrawRuns(dst, row.colors, row.alpha, row.runs, row.runs + row.runCount, 0, row.width, tint);
    }
    return 0;
}

const uint16_t* BackBufferPixels() { return backBuffer; }

uint16_t BackBufferPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= 640 || y >= 480) return 0;
    return backBuffer[y * 640 + x];
}

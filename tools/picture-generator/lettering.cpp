/*
 * Turns capital text into one distance-field shape for the canvas. Each glyph is a set of
 * polylines on a grid six units tall with an advance width. TextWidth and TextShape walk the same
 * table, scale grid units by capHeight / 6, advance by width plus tracking, and skip characters
 * the table lacks. TextShape flattens every stroke into pixel-space segments. Its distance is the
 * nearest segment distance minus half the stroke, which gives round caps and joins.
 */
#include "lettering.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

using Stroke = std::vector<std::pair<float, float>>;

struct Glyph {
    float width;
    std::vector<Stroke> strokes;
};

// Points along an ellipse arc, angles in degrees with y pointing down.
Stroke Arc(float cx, float cy, float rx, float ry, float from, float to, int steps = 14) {
    Stroke s;
    for (int i = 0; i <= steps; ++i) {
        float a = (from + (to - from) * i / steps) * 3.14159265f / 180.0f;
        s.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return s;
}

Stroke Join(Stroke a, const Stroke& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::map<char, Glyph>& Glyphs() {
    static const std::map<char, Glyph> glyphs = [] {
        std::map<char, Glyph> g;
        g['A'] = {4, {{{0, 6}, {2, 0}, {4, 6}}, {{0.7f, 4}, {3.3f, 4}}}};
        g['B'] = {4,
                  {{{0, 6}, {0, 0}},
                   Join(Join({{0, 0}}, Arc(2.4f, 1.5f, 1.3f, 1.5f, -90, 90)), {{0, 3}}),
                   Join(Join({{0, 3}}, Arc(2.5f, 4.5f, 1.5f, 1.5f, -90, 90)), {{0, 6}})}};
        // Going from 320 down to 40 sweeps through 180, round the left side, leaving the right
        // open.
        g['C'] = {4, {Arc(2.3f, 3, 2.3f, 3, 320, 40)}};
        g['D'] = {4, {{{0, 0}, {0, 6}}, Join(Join({{0, 0}}, Arc(1.4f, 3, 2.6f, 3, -90, 90)), {{0, 6}})}};
        g['E'] = {3.6f, {{{3.6f, 0}, {0, 0}, {0, 6}, {3.6f, 6}}, {{0, 3}, {2.8f, 3}}}};
        g['F'] = {3.6f, {{{3.6f, 0}, {0, 0}, {0, 6}}, {{0, 3}, {2.8f, 3}}}};
        g['G'] = {4.2f, {Join(Arc(2.3f, 3, 2.3f, 3, 320, 45), {{4.2f, 3.4f}, {2.5f, 3.4f}})}};
        g['H'] = {4, {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}}};
        g['I'] = {0, {{{0, 0}, {0, 6}}}};
        g['J'] = {3.4f, {Join({{3.4f, 0}}, Arc(1.7f, 4.3f, 1.7f, 1.7f, 0, 160))}};
        g['K'] = {4, {{{0, 0}, {0, 6}}, {{3.8f, 0}, {0, 3.7f}}, {{1.4f, 2.5f}, {4, 6}}}};
        g['L'] = {3.5f, {{{0, 0}, {0, 6}, {3.5f, 6}}}};
        g['M'] = {5, {{{0, 6}, {0, 0}, {2.5f, 4}, {5, 0}, {5, 6}}}};
        g['N'] = {4, {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}};
        g['O'] = {4.6f, {Arc(2.3f, 3, 2.3f, 3, 0, 360, 28)}};
        g['P'] = {4, {Join(Join({{0, 6}, {0, 0}}, Arc(2.3f, 1.6f, 1.7f, 1.6f, -90, 90)), {{0, 3.2f}})}};
        g['Q'] = {4.6f, {Arc(2.3f, 3, 2.3f, 3, 0, 360, 28), {{2.8f, 4.4f}, {4.6f, 6.4f}}}};
        g['R'] = {
            4,
            {Join(Join({{0, 6}, {0, 0}}, Arc(2.3f, 1.6f, 1.7f, 1.6f, -90, 90)), {{0, 3.2f}}), {{2.1f, 3.2f}, {4, 6}}}};
        g['S'] = {4, {Join(Arc(2, 1.5f, 1.9f, 1.5f, -20, -270), Arc(2, 4.5f, 2, 1.5f, -90, 160))}};
        g['T'] = {4, {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}}};
        g['U'] = {4, {Join(Join({{0, 0}}, Arc(2, 4, 2, 2, 180, 0)), {{4, 0}})}};
        g['V'] = {4.4f, {{{0, 0}, {2.2f, 6}, {4.4f, 0}}}};
        g['W'] = {5.6f, {{{0, 0}, {1.4f, 6}, {2.8f, 1.6f}, {4.2f, 6}, {5.6f, 0}}}};
        g['X'] = {4, {{{0, 0}, {4, 6}}, {{4, 0}, {0, 6}}}};
        g['Y'] = {4, {{{0, 0}, {2, 3}, {4, 0}}, {{2, 3}, {2, 6}}}};
        g['Z'] = {4, {{{0, 0}, {4, 0}, {0, 6}, {4, 6}}}};
        // Repeated points make a zero-length segment, which is drawn as a round dot.
        g['!'] = {0, {{{0, 0}, {0, 4}}, {{0, 6}, {0, 6}}}};
        g['-'] = {2.4f, {{{0, 3.4f}, {2.4f, 3.4f}}}};
        g['.'] = {0, {{{0, 6}, {0, 6}}}};
        g['&'] = {4.4f,
                  {{{4.4f, 6},
                    {0.9f, 2.2f},
                    {0.8f, 0.9f},
                    {1.6f, 0},
                    {2.6f, 0.4f},
                    {2.7f, 1.5f},
                    {0.4f, 3.8f},
                    {0.2f, 5.1f},
                    {1.2f, 6},
                    {2.6f, 5.9f},
                    {4, 3.6f}}}};
        g['2'] = {4, {Join(Arc(2, 1.8f, 2, 1.8f, 200, 380), {{0, 6}, {4, 6}})}};
        g[' '] = {2.2f, {}};
        return g;
    }();
    return glyphs;
}

struct Segment {
    float ax, ay, bx, by;
};

}  // namespace

// Sums the advances, with tracking between characters but not after the last, then adds one stroke
// width for the two half-stroke overhangs; the lean is not included. With the default style, "AB"
// gives (4 + 1.4 + 4) × 40/6 + 6 ≈ 68.7.
float TextWidth(const std::string& text, const LetterStyle& style) {
    float unit = style.capHeight / 6.0f, w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        auto it = Glyphs().find(text[i]);
        if (it == Glyphs().end()) continue;
        w += it->second.width * unit;
        if (i + 1 < text.size()) w += style.tracking * unit;
    }
    return w + style.stroke;
}

Shape TextShape(const std::string& text, float x, float y, const LetterStyle& style) {
    float unit = style.capHeight / 6.0f, half = style.stroke / 2;
    std::vector<Segment> segments;
    // Starting half a stroke in puts the left edge of the first stroke at x.
    float pen = x + half;
    for (char ch : text) {
        auto it = Glyphs().find(ch);
        if (it == Glyphs().end()) continue;
        // An n-point stroke yields n − 1 segments, each from a point to the next. For the last
        // point q equals p and the segment is dropped, except that a one-point stroke keeps it as
        // a dot.
        for (const Stroke& s : it->second.strokes)
            for (size_t i = 0; i < s.size(); ++i) {
                auto [px, py] = s[i];
                auto [qx, qy] = s[i + 1 < s.size() ? i + 1 : i];
                // Maps grid to pixels, shifting x by (6 − gy) × unit × slant, so the foot stays
                // put and the top leans right by capHeight × slant.
                auto place = [&](float gx, float gy) {
                    return std::pair<float, float>{pen + gx * unit + (6 - gy) * unit * style.slant, y + gy * unit};
                };
                auto [ax, ay] = place(px, py);
                auto [bx, by] = place(qx, qy);
                if (s.size() == 1 || i + 1 < s.size()) segments.push_back({ax, ay, bx, by});
            }
        pen += (it->second.width + style.tracking) * unit;
    }
    Box b{x - 2, y - half - 2, x + TextWidth(text, style) + style.capHeight * style.slant + 2,
          y + style.capHeight + half + 2};
    // Projects the point onto each segment, clamped to its ends, and keeps the least squared
    // distance; a zero-length segment measures from its one end. Text without segments leaves d at
    // 1e9, far outside everywhere.
    return Shape{[segments, half](float px, float py) {
                     float d = 1e9f;
                     for (const Segment& s : segments) {
                         float wx = px - s.ax, wy = py - s.ay, ex = s.bx - s.ax, ey = s.by - s.ay;
                         float len2 = ex * ex + ey * ey;
                         float h = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
                         float dx = wx - ex * h, dy = wy - ey * h;
                         d = std::min(d, dx * dx + dy * dy);
                     }
                     return std::sqrt(d) - half;
                 },
                 b};
}

Shape TextShapeCentred(const std::string& text, float cx, float y, const LetterStyle& style) {
    return TextShape(text, cx - TextWidth(text, style) / 2, y, style);
}

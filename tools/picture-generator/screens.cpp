// The pictures around the stages: the maker logo, the title picture and the
// picture that breaks up, the three title logos, the stage-clear caption, the
// credits banners and the manual's arrow.
#include <cmath>

#include "art.h"

namespace {

constexpr float Pi = 3.14159265f;

// The style shrunk, if need be, so the text (with its lean) fits maxWidth.
LetterStyle Fit(const std::string& text, LetterStyle style, float maxWidth) {
    // Scales capHeight and stroke by the same k. Tracking is in grid units and follows capHeight,
    // so the new width is exactly maxWidth: a 500-pixel text with maxWidth 440 gets k = 0.88. Text
    // that already fits is returned unchanged.
    float w = TextWidth(text, style) + style.capHeight * style.slant;
    if (w > maxWidth) {
        float k = maxWidth / w;
        style.capHeight *= k;
        style.stroke *= k;
    }
    return style;
}

// Gold capitals with a dark rim, a drop shadow and a shine on their upper half.
void GoldLetters(Canvas& c, const Shape& letters, float top, float height, float rim) {
    // Layers in order, each composited over the last: a shadow of the rimmed letters shifted down
    // rim + 1, the dark rim, then the gradient body from top to top + height. Last comes a shine
    // on the letters shrunk by 0.4 rim, clipped to the band above 42% of the height.
    Fill(c, Offset(Grow(letters, rim), 0, rim + 1), Hex(10, 4, 20, 0.6f));
    Fill(c, Grow(letters, rim), Hex(60, 22, 12));
    Fill(c, letters, Linear(0, top, Hex(255, 244, 170), 0, top + height, Hex(226, 120, 30)));
    Fill(c,
         Intersect(Grow(letters, -rim * 0.4f),
                   RoundBox(0, top - rim, static_cast<float>(c.width), top + height * 0.42f, 0)),
         Hex(255, 255, 255, 0.35f));
}

// ---- Title picture ------------------------------------------------------------------
constexpr float Horizon = 282;

Rgba HallWall(float x, float y) {
    // Averages two noise octaves with 24- and 8-pixel cells; the period of 1000 cells is far wider
    // than the picture.
    float n = Noise(x / 24, y / 24, 1000, 201) * 0.5f + Noise(x / 8, y / 8, 1000, 202) * 0.5f;
    Rgba wall = Mix(Hex(22, 22, 46), Hex(36, 38, 66), n);
    // Courses are 22 pixels tall and bricks 48 wide, with alternate courses shifted by 24. The
    // first 1.2 pixels of each course and brick are darkened as mortar.
    float row = std::fmod(y, 22.0f), brick = std::fmod(x + (static_cast<int>(y / 22) % 2) * 24, 48.0f);
    if (row < 1.2f || brick < 1.2f) wall = Scale(wall, 0.7f);
    // Elliptical falloff from (320, 200): full brightness within 0.2 of the normalised distance,
    // with a floor of 0.3.
    float vignette = std::clamp(1.2f - std::hypot((x - 320) / 420, (y - 200) / 300), 0.3f, 1.0f);
    return Scale(wall, vignette);
}

Rgba HallFloor(float x, float y) {
    // A floor of lab tiles in perspective, fogged toward the far wall.
    Rgba sum{0, 0, 0, 0};
    // 4 × 4 supersampling: each of the sixteen sub-pixel samples adds one sixteenth, and the
    // result is opaque.
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            float px = x - 0.5f + (sx + 0.5f) / 4, py = y - 0.5f + (sy + 0.5f) / 4;
            // Depth is z = 60 / (rows below the horizon), with the divisor floored at 0.5 so z is
            // at most 120. At 60 rows below the horizon, z = 1, v = 2 and a tile spans 40 pixels
            // across.
            float z = 60 / std::max(0.5f, py - Horizon);
            float u = (px - 320) * z / 40, v = z * 2;
            bool light = (static_cast<int>(std::floor(u)) + static_cast<int>(std::floor(v))) % 2 == 0;
            Rgba tile = light ? Hex(150, 186, 192) : Hex(86, 128, 140);
            float gu = std::fabs(u - std::round(u)), gv = std::fabs(v - std::round(v));
            // Grout lines are 0.045 / z wide in u, so they narrow with depth, and a fixed 0.02
            // wide in v.
            if (gu < 0.03f / z * 1.5f || gv < 0.02f) tile = Hex(40, 72, 86);
            // Fog is 1 at the horizon and about 0.37 forty rows below it.
            float fog = std::exp(-(py - Horizon) / 40);
            tile = Mix(tile, Hex(40, 60, 90), fog);
            sum = Rgba{sum.r + tile.r / 16, sum.g + tile.g / 16, sum.b + tile.b / 16, 1};
        }
    return sum;
}

// A rectangle from top + halfWidth down to bottom, capped by a circle of radius halfWidth, so the
// apex lies at top.
Shape Arch(float cx, float bottom, float halfWidth, float top) {
    return Union(RoundBox(cx - halfWidth, top + halfWidth, cx + halfWidth, bottom, 0),
                 Circle(cx, top + halfWidth, halfWidth));
}

Canvas TitlePicture() {
    Canvas c(640, 480);
    // Wall above the horizon row and floor below it; the gates, dust and bottom strip are then
    // layered over this.
    FillAll(c, [](float x, float y) { return y < Horizon ? HallWall(x, y) : HallFloor(x, y); });
    // Three gates, one for each area: the laboratory, the crypt, the depths.
    const float centres[3] = {118, 320, 522}, halves[3] = {58, 74, 58}, tops[3] = {120, 78, 120};
    const Rgba glows[3] = {Hex(90, 230, 220), Hex(190, 120, 255), Hex(255, 110, 50)};
    for (int i = 0; i < 3; ++i) {
        // Each gate gets a halo, a stone frame 9 pixels wide, a 2-pixel dark rim and the glowing
        // doorway. The doorway's light spills onto the floor as an additive trapezoid that widens
        // to 2.2 times the gate at y = 440.
        Shape gate = Arch(centres[i], Horizon, halves[i], tops[i]);
        Glow(c, gate, WithAlpha(glows[i], 0.22f), 18);
        Fill(c, Grow(gate, 9), Linear(0, tops[i], Hex(100, 104, 130), 0, Horizon, Hex(54, 56, 80)));
        Fill(c, Grow(gate, 2), Hex(20, 18, 34));
        Fill(c, gate, Linear(0, tops[i], Scale(glows[i], 0.35f), 0, Horizon, Mix(glows[i], Hex(255, 255, 255), 0.35f)));
        float cx = centres[i];
        Fill(c,
             Polygon({{cx - halves[i], Horizon},
                      {cx + halves[i], Horizon},
                      {cx + halves[i] * 2.2f, 440},
                      {cx - halves[i] * 2.2f, 440}}),
             Linear(0, Horizon, WithAlpha(glows[i], 0.22f), 0, 420, WithAlpha(glows[i], 0)), BlendOp::Add);
    }
    // The fixed seed puts the 60 dust motes in the same places on every run.
    Random random(17);
    for (int i = 0; i < 60; ++i) {
        float x = random.Range(0, 640), y = random.Range(20, 430), r = random.Range(0.6f, 1.8f);
        Glow(c, Circle(x, y, r * 0.5f), Hex(200, 230, 255, 0.25f), r * 1.5f);
        Fill(c, Circle(x, y, r), Hex(220, 240, 255, random.Range(0.3f, 0.9f)));
    }
    // The light strip under the help lines, which are drawn in black.
    Fill(c, RoundBox(0, 442, 640, 480, 0), Linear(0, 442, Hex(236, 244, 244), 0, 480, Hex(200, 218, 220)));
    Fill(c, RoundBox(0, 440, 640, 442.5f, 0), Hex(40, 150, 150));
    return c;
}

// ---- Title logos --------------------------------------------------------------------
// The seal ring of the title: centred on the screen's middle line, its upper
// half is logo1 and its lower half logo2, so the two open out of that line.
constexpr float RingRadius = 176;

void SealRing(Canvas& c, float cy, bool lower) {
    // One gradient spans the whole ring from cy − RingRadius to cy + RingRadius, so the halves
    // drawn on the two canvases meet in colour at the centre line.
    Paint gold = Linear(0, cy - RingRadius, Hex(255, 230, 140), 0, cy + RingRadius, Hex(200, 120, 40));
    // Only the given alpha is kept; the colour comes from gold. On the lower half, alpha is
    // further scaled by 1 − (y − cy) / (0.9 RingRadius), which reaches 0 about 158 pixels below
    // the centre.
    auto fade = [&](Rgba colour) {
        // The lower half thins out toward the menu below it.
        return [=](float x, float y) {
            Rgba p = WithAlpha(gold(x, y), colour.a);
            if (lower) p.a *= std::clamp(1.0f - (y - cy) / (RingRadius * 0.9f), 0.0f, 1.0f);
            return p;
        };
    };
    Glow(c, Ring(320, cy, RingRadius, 4), Hex(150, 100, 255, lower ? 0.12f : 0.2f), 10);
    Fill(c, Ring(320, cy, RingRadius, 5.5f), Hex(30, 14, 40, lower ? 0.5f : 0.85f));
    Fill(c, Ring(320, cy, RingRadius, 3.5f), fade(Hex(0, 0, 0, 1)));
    Fill(c, Ring(320, cy, RingRadius - 14, 1.2f), fade(Hex(0, 0, 0, 0.9f)));
    for (int i = 0; i < 48; ++i) {
        float a = i * 2 * Pi / 48;
        // Forty-eight ticks start 11 pixels inside the rim; every fourth reaches to 3.5 pixels
        // from it, the rest to 7.
        float r0 = RingRadius - 11, r1 = RingRadius - (i % 4 == 0 ? 3.5f : 7);
        Fill(
            c,
            Capsule(320 + r0 * std::cos(a), cy + r0 * std::sin(a), 320 + r1 * std::cos(a), cy + r1 * std::sin(a), 0.9f),
            fade(Hex(0, 0, 0, 0.9f)));
    }
    for (int i = 0; i < 8; ++i) {
        float a = i * Pi / 4 + Pi / 8, x = 320 + RingRadius * std::cos(a), y = cy + RingRadius * std::sin(a);
        Shape gem = Polygon({{x, y - 8}, {x + 6, y}, {x, y + 8}, {x - 6, y}});
        Fill(c, Grow(gem, 1.5f), Hex(30, 14, 40, lower ? 0.6f : 1));
        // With y down, sin a grows toward the bottom, so on the lower half the gems fade as they
        // near it: about 0.82 alpha at 22.5 degrees and 0.28 at 67.5.
        Fill(c, gem, Hex(255, 90, 90, lower ? std::clamp(1.2f - std::sin(a), 0.0f, 1.0f) : 1));
    }
}

Canvas Logo1() {
    Canvas c(640, 240);
    // The ring is centred on the bottom edge, so only its upper half falls on this canvas.
    SealRing(c, 240, false);
    LetterStyle small{16, 3, 2.6f, 0};
    Shape caption = TextShapeCentred("ACTION PUZZLE", 320, 128, small);
    Fill(c, Grow(caption, 2.2f), Hex(20, 10, 36, 0.9f));
    Fill(c, caption, Hex(200, 236, 240));
    Fill(c, Capsule(196, 136, 226, 136, 1), Hex(200, 236, 240));
    Fill(c, Capsule(414, 136, 444, 136, 1), Hex(200, 236, 240));
    return c;
}

Canvas Logo2() {
    Canvas c(640, 240);
    SealRing(c, 0, true);
    return c;
}

Canvas Logo3() {
    LetterStyle big{86, 15, 1.7f, 0.12f};
    float w = TextWidth("KELVARA", big) + 86 * 0.12f;
    Canvas c(static_cast<int>(std::ceil(w)) + 24, 140);
    Shape letters = TextShape("KELVARA", 12, 27, big);
    Glow(c, letters, Hex(255, 150, 60, 0.2f), 8);
    // top and height cover the full stroke: they start half a stroke (7.5) above the cap line and
    // span the cap height plus both half-strokes.
    GoldLetters(c, letters, 27 - 7.5f, 86 + 15, 3.5f);
    return c;
}

// ---- Maker logo -------------------------------------------------------------------
Canvas MakerLogo() {
    Canvas c(400, 240);
    FillAll(c, [](float, float) { return Hex(0, 0, 0); });
    float cx = 200, cy = 86;
    Glow(c, Circle(cx, cy, 46), Hex(60, 200, 150, 0.12f), 14);
    Fill(c, Circle(cx, cy, 50), Linear(cx, cy - 50, Hex(40, 120, 100), cx, cy + 50, Hex(14, 50, 50)));
    Fill(c, Ring(cx, cy, 50, 2), Hex(180, 230, 210));
    // A weather vane whose tail is a leaf: the forest and the wind.
    Fill(c, Capsule(cx, cy - 34, cx, cy + 34, 2), Hex(230, 240, 236));
    Fill(c, Capsule(cx - 20, cy - 6, cx + 22, cy - 6, 2.4f), Hex(230, 240, 236));
    Fill(c, Polygon({{cx + 34, cy - 6}, {cx + 18, cy - 15}, {cx + 22, cy - 6}, {cx + 18, cy + 3}}), Hex(230, 240, 236));
    Shape leaf = Intersect(Circle(cx - 30, cy + 4, 16), Circle(cx - 30, cy - 16, 16));
    Fill(c, leaf, Linear(cx - 44, 0, Hex(150, 240, 140), cx - 16, 0, Hex(60, 170, 90)));
    Fill(c, Capsule(cx - 42, cy - 6, cx - 18, cy - 6, 0.8f), Hex(30, 90, 60));
    Fill(c, Circle(cx, cy - 6, 4.5f), Hex(255, 220, 120));
    Fill(c, Polygon({{cx - 4, cy + 30}, {cx + 4, cy + 30}, {cx + 14, cy + 40}, {cx - 14, cy + 40}}),
         Hex(230, 240, 236));
    LetterStyle name{34, 5.5f, 2.4f, 0};
    Shape text = TextShapeCentred("MORIVANE", cx, 160, name);
    Fill(c, text, Linear(0, 160, Hex(240, 250, 246), 0, 194, Hex(150, 200, 186)));
    LetterStyle small{11, 2, 3, 0};
    Fill(c, TextShapeCentred("GAME WORKS", cx, 210, small), Hex(120, 180, 160));
    Fill(c, Capsule(110, 215.5f, 140, 215.5f, 0.8f), Hex(120, 180, 160));
    Fill(c, Capsule(260, 215.5f, 290, 215.5f, 0.8f), Hex(120, 180, 160));
    return c;
}

// ---- Stage clear, banners, arrow -----------------------------------------------------
Canvas StageClear() {
    Canvas c(480, 120);
    // The text is fitted to 440 of the 480 pixels, then centred horizontally using its width with
    // lean, with the cap height centred on y = 60.
    LetterStyle style = Fit("STAGE CLEAR!", LetterStyle{58, 11, 1.5f, 0.14f}, 440);
    float w = TextWidth("STAGE CLEAR!", style) + style.capHeight * style.slant;
    float top = 60 - style.capHeight / 2;
    // The backing band's alpha rises from 0 at the left end toward 0.6 at x = 240, and the right
    // half falls back to 0 at x = 470.
    Fill(c, RoundBox(10, 44, 470, 76, 16), Linear(0, 44, Hex(60, 20, 90, 0.0f), 240, 44, Hex(60, 20, 90, 0.6f)));
    Fill(c, RoundBox(240, 44, 470, 76, 16), Linear(240, 44, Hex(60, 20, 90, 0.6f), 470, 44, Hex(60, 20, 90, 0.0f)));
    Shape letters = TextShape("STAGE CLEAR!", (480 - w) / 2, top, style);
    Glow(c, letters, Hex(255, 220, 120, 0.25f), 6);
    GoldLetters(c, letters, top - style.stroke / 2, style.capHeight + style.stroke, 3);
    return c;
}

Canvas Banner(const std::string& text, Rgba from, Rgba to, int icon) {
    Canvas c(200, 40);
    FillAll(c, Linear(0, 0, from, 200, 40, to));
    // The frame rings come from subtracting one box from another: 2 pixels of white, then 1 pixel
    // of dark inside it.
    Fill(c, Subtract(RoundBox(0, 0, 200, 40, 0), RoundBox(2, 2, 198, 38, 2)), Hex(255, 255, 255, 0.85f));
    Fill(c, Subtract(RoundBox(2, 2, 198, 38, 2), RoundBox(3, 3, 197, 37, 2)), Hex(0, 0, 0, 0.3f));
    // icon selects the picture in the 40-pixel space at the left: 0 is a gate, 1 a note, and any
    // other value a loudspeaker.
    if (icon == 0) {  // a gate
        Fill(c,
             Subtract(Union(RoundBox(10, 18, 34, 33, 0), Circle(22, 18, 12)),
                      Union(RoundBox(16, 20, 28, 33, 0), Circle(22, 20, 6))),
             Hex(255, 250, 240));
    } else if (icon == 1) {  // a note
        Fill(c, Ellipse(17, 28, 5, 3.6f), Hex(255, 255, 255));
        Fill(c, RoundBox(20.5f, 8, 22.5f, 28, 0), Hex(255, 255, 255));
        Fill(c, Polygon({{22, 8}, {31, 12}, {31, 17}, {22, 13}}), Hex(255, 255, 255));
    } else {  // a loudspeaker
        Fill(c, Polygon({{10, 16}, {16, 16}, {24, 9}, {24, 31}, {16, 24}, {10, 24}}), Hex(255, 255, 255));
        Fill(c, Intersect(Ring(24, 20, 8, 1.3f), RoundBox(26, 0, 40, 40, 0)), Hex(255, 255, 255));
        Fill(c, Intersect(Ring(24, 20, 13, 1.3f), RoundBox(27, 0, 40, 40, 0)), Hex(255, 255, 255));
    }
    LetterStyle style = Fit(text, LetterStyle{16, 3, 1.8f, 0}, 148);
    // The text is centred at 116, the middle of x = 40 to 192, and fitted to 148 pixels wide.
    float cx = 40 + (200 - 40 - 8) / 2.0f;
    Shape letters = TextShapeCentred(text, cx, 20 - style.capHeight / 2, style);
    Fill(c, Offset(letters, 1, 1.5f), Hex(0, 0, 0, 0.4f));
    Fill(c, letters, Hex(255, 255, 255));
    return c;
}

Canvas Arrow() {
    Canvas c(40, 40);
    Shape arrow = Polygon({{5, 15}, {20, 15}, {20, 7}, {35, 20}, {20, 33}, {20, 25}, {5, 25}});
    FillOutlined(c, arrow, Linear(0, 7, Hex(255, 246, 180), 0, 33, Hex(240, 150, 40)), Ink(), 1.6f);
    Fill(c, Polygon({{7, 17}, {22, 17}, {22, 11}, {30, 18}}), Hex(255, 255, 255, 0.45f));
    return c;
}

}  // namespace

void WriteScreens(const std::string& dir) {
    Canvas title = TitlePicture();
    Canvas logo1 = Logo1(), logo2 = Logo2(), logo3 = Logo3();
    Save(dir, "title.png", title, false);
    Save(dir, "logo1.png", logo1, true);
    Save(dir, "logo2.png", logo2, true);
    Save(dir, "logo3.png", logo3, true);
    // The title as it first stands, whole, before it breaks apart and the
    // logos gather again over the clean picture.
    Canvas whole = title;
    // logo1 covers rows 0 to 239 and logo2 rows 240 to 479, so the two ring halves meet on the
    // centre line and close the seal. The title word is centred and lowered 12 pixels.
    Blit(whole, logo1, (640 - logo1.width) / 2, 0);
    Blit(whole, logo2, (640 - logo2.width) / 2, 240);
    Blit(whole, logo3, (640 - logo3.width) / 2, (480 - logo3.height) / 2 + 12);
    SaveJpeg(dir, "title0.jpg", whole);
    Save(dir, "morivane.png", MakerLogo(), false);
    Save(dir, "stageclear.png", StageClear(), true);
    SaveJpeg(dir, "coralgate_bunner009.jpg", Banner("CORALGATE", Hex(255, 120, 110), Hex(200, 60, 110), 0));
    Save(dir, "pemo.png", Banner("PEMO MIDI", Hex(60, 170, 220), Hex(40, 90, 190), 1), false);
    Save(dir, "bana00.png", Banner("KELVARA SOUND", Hex(60, 180, 130), Hex(30, 110, 100), 2), false);
    Save(dir, "arrow.png", Arrow(), true);
}

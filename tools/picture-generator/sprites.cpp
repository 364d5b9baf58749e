// Everything that moves or lies on the field: the player, the seven enemies,
// their seven weapons, the key, the stone shoes and the fireball. Each weapon
// carries its enemy's colour, so the pairs read at a glance.
#include <cmath>

#include "art.h"

namespace {

constexpr float Pi = 3.14159265f;

// The colour of each enemy kind, shared with its weapon.
const Rgba kindColour[7] = {Hex(96, 214, 84),  Hex(70, 200, 240),  Hex(214, 30, 44), Hex(176, 96, 220),
                            Hex(255, 200, 40), Hex(226, 232, 255), Hex(255, 120, 30)};

// Draws a white eyeball of radius r, then a pupil of radius 0.55r shifted toward the gaze by lookX
// and lookY times 0.4r, then a small glint up and left of the pupil. For example, r = 3.4 and
// lookY = 0.3 lower the pupil by about 0.41.
void Eye(Canvas& c, float x, float y, float r, float lookX, float lookY) {
    Fill(c, Circle(x, y, r), Hex(255, 255, 255));
    Fill(c, Circle(x + lookX * r * 0.4f, y + lookY * r * 0.4f, r * 0.55f), Ink());
    Fill(c, Circle(x + lookX * r * 0.4f - r * 0.2f, y + lookY * r * 0.4f - r * 0.25f, r * 0.18f), Hex(255, 255, 255));
}

// The ellipse is 0.28 times as tall as it is wide and is filled in black at 0.28 alpha. Callers
// pass a y near the sprite's bottom so it lies under the feet; rx = 14 gives a patch 28 wide and
// about 7.8 tall.
void Shadow(Canvas& c, float cx, float y, float rx) { Fill(c, Ellipse(cx, y, rx, rx * 0.28f), Hex(0, 0, 0, 0.28f)); }

// The radial centre sits up and to the left of the shape's centre, so the light reads as coming
// from the upper left. For r = 14 that is 4.9 left and 5.6 up, with a spread of 21. The paint runs
// from the colour mixed 0.45 toward white to the colour scaled to 0.62.
Paint Lit(Rgba colour, float cx, float cy, float r) {
    return Radial(cx - r * 0.35f, cy - r * 0.4f, r * 1.5f, Mix(colour, Hex(255, 255, 255), 0.45f),
                  Scale(colour, 0.62f));
}

// ---- Weapons ---------------------------------------------------------------------
void Bottle(Canvas& c)  // catches the slime
{
    Rgba glass = WithAlpha(kindColour[0], 1);
    // The body box is joined to a neck that tapers from x 16–24 at y 17 to x 18–22 at y 10. The
    // next line adds the lip, so the outline below traces a single silhouette.
    Shape body = Union(RoundBox(11, 16, 29, 36, 5), Polygon({{16, 17}, {24, 17}, {22, 10}, {18, 10}}));
    body = Union(body, RoundBox(17, 7, 23, 12, 1));
    // Both gradient ends share y 0, so the shading runs purely left to right across the bottle's
    // width, from x 11 to x 29.
    FillOutlined(c, body, Linear(11, 0, Mix(glass, Hex(255, 255, 255), 0.5f), 29, 0, Scale(glass, 0.55f)), Ink(), 1.3f);
    Fill(c, RoundBox(12.5f, 26, 27.5f, 34.5f, 3.5f), Scale(glass, 0.8f));
    // The cork is drawn after the body so it covers the top of the lip.
    FillOutlined(c, RoundBox(16, 3.5f, 24, 8, 1.5f), Hex(170, 120, 70), Ink(), 1);
    Fill(c, Capsule(14.5f, 19, 14.5f, 31, 1.1f), Hex(255, 255, 255, 0.75f));
}

void Tongs(Canvas& c)  // grips the test tube
{
    Rgba metal = kindColour[1];
    // The two arms rise from the lower corners (10,32) and (30,32) and almost meet at the top. The
    // pivot circle drawn next hides where their ends cross.
    Shape armA = Capsule(10, 32, 19, 8, 2.2f), armB = Capsule(30, 32, 21, 8, 2.2f);
    FillOutlined(c, Union(armA, armB), Linear(0, 0, Hex(230, 240, 250), 40, 40, Hex(130, 150, 170)), Ink(), 1.2f);
    FillOutlined(c, Circle(20, 7.5f, 3.2f), Hex(180, 190, 205), Ink(), 1);
    // The grips take the test tube's colour, so the weapon pairs with its enemy.
    FillOutlined(c, Capsule(9.5f, 33, 12.5f, 25, 2.8f), Lit(metal, 10, 29, 5), Ink(), 1);
    FillOutlined(c, Capsule(30.5f, 33, 27.5f, 25, 2.8f), Lit(metal, 30, 29, 5), Ink(), 1);
    Fill(c, Capsule(14, 15, 26, 15, 0.9f), Ink());
}

void Syringe(Canvas& c)  // draws up the pool of blood
{
    Rgba blood = kindColour[2];
    // The angle is -Pi/4. Positive u therefore steps equally right and toward smaller y, which
    // gives the diagonal needle.
    float a = -Pi / 4;
    // Scales both coordinates by 0.85 so the whole syringe fits the 40 cell, then rotates around
    // (20,20). For example, at(10,0) works out to about (26.0, 14.0).
    auto at = [a](float u, float v) {  // along the needle u, across it v
        u *= 0.85f;
        v *= 0.85f;
        return std::pair<float, float>{20 + u * std::cos(a) - v * std::sin(a), 20 + u * std::sin(a) + v * std::cos(a)};
    };
    // Builds the rotated rectangle that spans u0 to u1 along the axis, with half-width h across
    // it.
    auto box = [&](float u0, float u1, float h) { return Polygon({at(u0, -h), at(u1, -h), at(u1, h), at(u0, h)}); };
    auto [nx0, ny0] = at(10, 0);
    auto [nx1, ny1] = at(20, 0);
    // The ink capsule is drawn first and a thinner light one goes on top, so the needle gets a
    // dark rim 0.9 wide. The barrel and plunger below use the same trick with Grow.
    Fill(c, Capsule(nx0, ny0, nx1, ny1, 1.6f), Ink());
    Fill(c, Capsule(nx0, ny0, nx1, ny1, 0.7f), Hex(220, 226, 236));
    Fill(c, Grow(box(-12, 10, 5), 1.2f), Ink());
    Fill(c, box(-12, 10, 5), Hex(236, 244, 250));
    // The blood fills only u -4 to 10, the needle end of the barrel. This leaves the plunger end
    // empty, so the syringe reads as partly drawn up.
    Fill(c, box(-4, 10, 5), Lit(blood, 24, 16, 6));
    Fill(c, Grow(box(-18, -12, 1.8f), 1.1f), Ink());
    Fill(c, box(-18, -12, 1.8f), Hex(200, 200, 214));
    Fill(c, Grow(box(-20, -18, 6), 1.1f), Ink());
    Fill(c, box(-20, -18, 6), Lit(blood, 8, 32, 5));
    // Three scale ticks sit at u = -8, -3 and 2, running from the barrel's edge at v -5 to v -2.5.
    for (int i = 0; i < 3; ++i) {
        auto [tx, ty] = at(-8 + i * 5.0f, -5);
        auto [ux, uy] = at(-8 + i * 5.0f, -2.5f);
        Fill(c, Capsule(tx, ty, ux, uy, 0.5f), Ink());
    }
}

void Cage(Canvas& c)  // traps the rat
{
    Rgba bars = Mix(kindColour[3], Hex(255, 255, 255), 0.35f);
    FillOutlined(c, RoundBox(7, 32.5f, 33, 36, 1.5f), Scale(bars, 0.7f), Ink(), 1.2f);
    // A rectangle joined with an ellipse forms an arched top. Everything below y 33.5 is then cut
    // off, so the dome stands on the base drawn just above.
    Shape dome =
        Subtract(Union(RoundBox(8, 15, 32, 33.5f, 0), Ellipse(20, 15, 12, 8.5f)), RoundBox(0, 33.5f, 40, 40, 0));
    // A dark inside, so the bars stand out from bricks of their own colour.
    Fill(c, Grow(dome, -1), Hex(34, 18, 52, 0.9f));
    for (int i = 0; i < 5; ++i) {
        float x = 10 + i * 5.0f;
        // Each bar's top follows the ellipse's upper edge. At x = 10, ((10-20)/12)² = 0.694, the
        // root of 0.306 is 0.553, and 0.553 × 8.5 = 4.70, so the top is 10.3. The max with 0 keeps
        // the root real for any x outside the arch.
        float top = 15 - std::sqrt(std::max(0.0f, 1 - std::pow((x - 20) / 12, 2.0f))) * 8.5f;
        FillOutlined(c, Capsule(x, top + 1, x, 32.5f, 1.2f), Lit(bars, x, 20, 3), Ink(), 0.7f);
    }
    // The ink band runs from 0.5 outside the dome to 1.5 inside it. The next line overlays a
    // narrower band from -0.3 to -1.2 in the bar colour, which leaves an ink edge on both sides of
    // the frame.
    Fill(c, Subtract(Grow(dome, 0.5f), Grow(dome, -1.5f)), Ink());
    Fill(c, Subtract(Grow(dome, -0.3f), Grow(dome, -1.2f)), Lit(bars, 20, 15, 12));
    FillOutlined(c, Ring(20, 6, 1.9f, 0.85f), Scale(bars, 0.9f), Ink(), 0.7f);
    FillOutlined(c, Polygon({{22, 27}, {30, 27}, {26, 22}}), Hex(255, 220, 90), Ink(), 0.8f);
}

void BlisterPack(Canvas& c)  // seals the capsule back in
{
    Rgba pill = kindColour[4];
    FillOutlined(c, RoundBox(7, 5, 33, 36, 3), Linear(7, 5, Hex(236, 238, 246), 33, 36, Hex(176, 180, 196)), Ink(),
                 1.3f);
    for (int i = 0; i < 6; ++i) {
        // i % 2 picks the column at x 14 or 26, and i / 2 picks the row at y 11, 20.5 or 30. For
        // example, i = 5 gives (26, 30), the bottom-right blister.
        float x = 14 + (i % 2) * 12.0f, y = 11 + (i / 2) * 9.5f;
        // The cavity is filled before the skip below, so the empty sixth blister still shows its
        // hole.
        Fill(c, RoundBox(x - 4.8f, y - 3.2f, x + 4.8f, y + 3.2f, 3.2f), Hex(130, 134, 150));
        if (i == 5) continue;  // one is already used
        Fill(c, RoundBox(x - 4, y - 2.5f, x, y + 2.5f, 2.5f), Lit(pill, x - 2, y, 3));
        Fill(c, RoundBox(x, y - 2.5f, x + 4, y + 2.5f, 2.5f), Hex(250, 250, 250));
        Fill(c, Capsule(x - 2.5f, y - 1.2f, x + 1.5f, y - 1.2f, 0.5f), Hex(255, 255, 255, 0.8f));
    }
}

void Lantern(Canvas& c)  // shuts the ghost away
{
    Rgba light = kindColour[5];
    // The glow comes first, so the glass and frame drawn afterwards cover its centre.
    Glow(c, Circle(20, 23, 5), Hex(180, 190, 255, 0.45f), 4);
    FillOutlined(c, Ring(20, 7.2f, 2.9f, 0.9f), Hex(110, 110, 140), Ink(), 0.8f);
    FillOutlined(c, RoundBox(12, 8.5f, 28, 12.5f, 1.5f), Hex(96, 96, 130), Ink(), 1.1f);
    // The glass paint goes from white at its centre to the ghost colour mixed 0.4 toward a
    // blue-violet at radius 10.
    FillOutlined(c, RoundBox(13, 12, 27, 32, 3),
                 Radial(20, 22, 10, Hex(255, 255, 255), Mix(light, Hex(130, 130, 220), 0.4f)), Ink(), 1.2f);
    Fill(c, RoundBox(19.2f, 12, 20.8f, 32, 0), Hex(96, 96, 130));
    Fill(c, Ellipse(20, 24, 2.6f, 4), Hex(150, 170, 255, 0.8f));
    FillOutlined(c, RoundBox(11, 31, 29, 35.5f, 1.5f), Hex(96, 96, 130), Ink(), 1.1f);
}

void MirrorShield(Canvas& c)  // turns the fireball back
{
    Rgba fire = kindColour[6];
    Shape shield = Polygon({{6, 6}, {34, 6}, {34, 18}, {30, 28}, {20, 36}, {10, 28}, {6, 18}});
    FillOutlined(c, shield, Linear(6, 6, Mix(fire, Hex(255, 255, 255), 0.35f), 34, 36, Scale(fire, 0.55f)), Ink(),
                 1.4f);
    // Insetting the shield by 3.2 leaves a rim in the fireball's colour around the mirror face.
    Shape face = Grow(shield, -3.2f);
    Fill(c, face, Linear(10, 10, Hex(250, 252, 255), 30, 32, Hex(150, 170, 196)));
    // The diagonal band is clipped to the face, so the highlight never spills onto the rim.
    Fill(c, Intersect(face, Polygon({{8, 20}, {22, 8}, {26, 8}, {8, 26}})), Hex(255, 255, 255, 0.85f));
    FillOutlined(c, Polygon({{20, 14}, {24, 21}, {22, 27}, {18, 27}, {16, 21}}), Lit(fire, 20, 22, 5), Ink(), 0.8f);
}

void Key(Canvas& c) {
    Rgba gold = Hex(255, 206, 60);
    FillOutlined(c, Ring(13, 14, 6, 2.4f), Lit(gold, 13, 14, 8), Ink(), 1.2f);
    FillOutlined(c, Capsule(18, 18, 32, 32, 2.2f), Lit(gold, 25, 25, 10), Ink(), 1.2f);
    FillOutlined(c, Capsule(26, 26, 22, 30, 1.7f), gold, Ink(), 1);
    FillOutlined(c, Capsule(30.5f, 30.5f, 27, 34, 1.7f), gold, Ink(), 1);
    Fill(c, Capsule(9.5f, 11.5f, 11.5f, 9.5f, 0.7f), Hex(255, 255, 230));
}

void StoneShoes(Canvas& c) {
    for (int i = 0; i < 2; ++i) {
        // The first boot sits at (5,14) and the second at (21,10), so the second stands higher and
        // to the right.
        float x = i ? 21.0f : 5.0f, y = i ? 10.0f : 14.0f;
        // The shaft is 9 wide and 18 tall. The foot spans y+12 to y+21 and is 15 wide, sticking
        // out to the right.
        Shape boot = Union(RoundBox(x, y, x + 9, y + 18, 2.5f), RoundBox(x, y + 12, x + 15, y + 21, 3.5f));
        FillOutlined(
            c, boot,
            [x, y](float px, float py) {
                float n = Noise(px / 2.5f, py / 2.5f, 16, 121);
                return Mix(Hex(170, 166, 160), Hex(110, 106, 104),
                           (px - x) / 15 * 0.5f + (py - y) / 21 * 0.3f + n * 0.3f);
            },
            Ink(), 1.3f);
        // A darker strip near the bottom of the foot marks the sole.
        Fill(c, RoundBox(x + 1, y + 17.5f, x + 14, y + 19.5f, 1), Hex(80, 76, 76));
        Fill(c, Capsule(x + 3, y + 3, x + 3, y + 10, 0.7f), Hex(220, 216, 210, 0.8f));
    }
}

// ---- Enemies -----------------------------------------------------------------------
void Slime(Canvas& c) {
    Rgba green = kindColour[0];
    Shadow(c, 20, 35, 14);
    // A wide, low ellipse is joined with a taller, narrower one to give the blob its domed top.
    Shape body = Union(Ellipse(20, 26, 15, 10), Ellipse(20, 20, 10, 12));
    // Clipping at y 35.5 flattens the base, so the blob sits on its shadow at y 35.
    body = Intersect(body, RoundBox(0, 0, 40, 35.5f, 0));
    FillOutlined(c, body, Lit(green, 20, 24, 14), Ink(), 1.4f);
    Fill(c, Ellipse(14, 15, 3, 2), Hex(255, 255, 255, 0.7f));
    Eye(c, 15.5f, 24, 3.4f, 0, 0.3f);
    Eye(c, 24.5f, 24, 3.4f, 0, 0.3f);
    Fill(c, Capsule(18, 30, 22, 30, 0.9f), Ink());
}

void TestTube(Canvas& c, int frame) {
    Rgba liquid = kindColour[1];
    // Frame 1 moves the whole tube 1 lower.
    float bob = frame ? 1.0f : 0.0f;
    Shadow(c, 20, 36, 8);
    Shape tube = RoundBox(13, 5 + bob, 27, 35 + bob, 7);
    FillOutlined(c, tube, Hex(226, 244, 250), Ink(), 1.4f);
    // The clip adds bob twice, so in frame 1 the liquid line drops 2 while the tube drops 1, and
    // the level sloshes against the glass.
    Fill(c, Intersect(Grow(tube, -1.4f), RoundBox(0, 17 + bob + bob, 40, 40, 0)), Lit(liquid, 20, 25, 10));
    FillOutlined(c, RoundBox(11, 3 + bob, 29, 7 + bob, 1.5f), Hex(210, 230, 240), Ink(), 1.1f);
    Fill(c, Capsule(15.5f, 9 + bob, 15.5f, 30 + bob, 0.9f), Hex(255, 255, 255, 0.8f));
    // Bubble 0 sits at (22, 23+bob) and bubble 1 at (19, 19-bob), so between frames the two move
    // in opposite directions.
    for (int i = 0; i < 2; ++i)
        Fill(c, Circle(22 - i * 3.0f, 23 - i * 4.0f + bob * (i ? -1 : 1), 1.1f), Hex(230, 250, 255, 0.9f));
    Eye(c, 17.5f, 12 + bob, 2.5f, 0, 0.2f);
    Eye(c, 23.5f, 12 + bob, 2.5f, 0, 0.2f);
}

void BloodPool(Canvas& c, int frame) {
    Rgba blood = kindColour[2];
    // In frame 1, w = 1.5 makes the main ellipse 1.5 wider and 0.75 flatter, and pushes the left
    // and right droplets 1.5 further out.
    float w = frame ? 1.5f : 0.0f;
    Shape pool = Union(Ellipse(20, 24, 16 + w, 11 - w * 0.5f), Circle(9 - w, 15, 4));
    pool = Union(pool, Circle(33 + w, 30, 3.4f));
    pool = Union(pool, Ellipse(27, 13, 6, 4));
    FillOutlined(c, pool, Lit(blood, 20, 22, 16), Hex(60, 6, 12), 1.4f);
    Fill(c, Ellipse(14, 18, 5, 2.2f), Hex(255, 140, 140, 0.55f));
    Fill(c, Circle(30 - w, 19, 1.2f), Hex(255, 180, 180, 0.8f));
    // The pupils look left in frame 0 and right in frame 1.
    Eye(c, 16, 25, 3, frame ? 0.5f : -0.5f, 0);
    Eye(c, 24, 25, 3, frame ? 0.5f : -0.5f, 0);
}

// facing: 0 up, 1 down, 2 left, 3 right; step: 0 or 1.
void Rat(Canvas& c, int facing, int step) {
    Rgba fur = kindColour[3];
    // s alternates between -1.5 and +1.5 with the step, driving the tail and feet.
    float s = step ? 1.5f : -1.5f;
    Shadow(c, 20, 35, 11);
    if (facing >= 2) {
        float d = facing == 3 ? 1.0f : -1.0f;
        // The side view is laid out for facing right and mirrored around x 20 when d is -1. For
        // example, X(29) becomes 11 when the rat faces left.
        auto X = [d](float x) { return 20 + (x - 20) * d; };
        // The tail comes first so the body covers its root.
        Fill(c, Capsule(X(9), 28, X(3), 24 + s, 1.1f), Hex(255, 150, 190));
        // Foot 0 sits at X(14 - s) and foot 1 at X(25 + s). With step 1 that is 12.5 and 26.5, and
        // with step 0 it is 15.5 and 23.5.
        for (int i = 0; i < 2; ++i)
            FillOutlined(c, Ellipse(X(14 + i * 11.0f + s * (i ? 1 : -1)), 33, 2.5f, 1.8f), Hex(255, 160, 200), Ink(),
                         0.8f);
        FillOutlined(c, Ellipse(X(18), 25, 11, 8), Lit(fur, X(18), 24, 11), Ink(), 1.3f);
        FillOutlined(c, Ellipse(X(29), 21, 6.5f, 5.5f), Lit(fur, X(29), 20, 6), Ink(), 1.2f);
        FillOutlined(c, Circle(X(26), 14, 3.5f), Hex(255, 170, 210), Ink(), 1);
        Fill(c, Circle(X(35.5f), 22, 1.6f), Hex(255, 110, 160));
        Fill(c, Circle(X(31), 19.5f, 1.6f), Hex(255, 40, 60));
        Fill(c, Capsule(X(33), 24, X(38), 26, 0.4f), Ink());
    } else {
        // Facing 0 puts the tail below the body and skips the face. Facing 1 puts the tail above
        // and draws eyes, nose and whiskers.
        bool up = facing == 0;
        Fill(c, Capsule(20, up ? 34 : 9, 20 + s * 2, up ? 39 : 3, 1.1f), Hex(255, 150, 190));
        for (int i = 0; i < 2; ++i)
            FillOutlined(c, Ellipse(i ? 28 : 12, 30 + (i ? s : -s), 2.5f, 2.5f), Hex(255, 160, 200), Ink(), 0.8f);
        FillOutlined(c, Ellipse(20, 23, 10, 11), Lit(fur, 20, 22, 11), Ink(), 1.3f);
        FillOutlined(c, Circle(12, 13, 4), Hex(255, 170, 210), Ink(), 1);
        FillOutlined(c, Circle(28, 13, 4), Hex(255, 170, 210), Ink(), 1);
        FillOutlined(c, Ellipse(20, up ? 15 : 26, 7, 6), Lit(fur, 20, 20, 8), Ink(), 1.1f);
        if (!up) {
            Fill(c, Circle(17, 24, 1.7f), Hex(255, 40, 60));
            Fill(c, Circle(23, 24, 1.7f), Hex(255, 40, 60));
            Fill(c, Circle(20, 29, 1.5f), Hex(255, 110, 160));
            Fill(c, Capsule(10, 28, 15, 29, 0.4f), Ink());
            Fill(c, Capsule(30, 28, 25, 29, 0.4f), Ink());
        }
    }
}

void PillCapsule(Canvas& c) {
    Rgba pill = kindColour[4];
    Shadow(c, 20, 36, 11);
    // Both halves clip the same rounded box, one to x < 20 and one to x > 20. This keeps the two
    // colours meeting on a straight seam.
    Shape left = Intersect(RoundBox(5, 10, 35, 30, 10), RoundBox(0, 0, 20, 40, 0));
    Shape right = Intersect(RoundBox(5, 10, 35, 30, 10), RoundBox(20, 0, 40, 40, 0));
    // The ink box is grown 1.4 and drawn first, so the two halves share one outline.
    Fill(c, Grow(RoundBox(5, 10, 35, 30, 10), 1.4f), Ink());
    Fill(c, left, Lit(pill, 14, 20, 12));
    Fill(c, right, Linear(20, 10, Hex(255, 255, 255), 20, 30, Hex(200, 204, 214)));
    Fill(c, RoundBox(19.4f, 10, 20.6f, 30, 0), Ink());
    Fill(c, Capsule(10, 14, 28, 14, 1.3f), Hex(255, 255, 255, 0.7f));
    Eye(c, 14.5f, 21, 2.8f, 0.3f, 0.2f);
    Eye(c, 25.5f, 21, 2.8f, -0.3f, 0.2f);
    Fill(c, Capsule(17, 26, 23, 26, 0.8f), Ink());
}

void Ghost(Canvas& c, int frame) {
    Rgba pale = kindColour[5];
    // Frame 1 raises the head, hem and arms by 1.
    float f = frame ? 1.0f : 0.0f;
    Glow(c, Circle(20, 18 - f, 9), Hex(150, 160, 255, 0.22f), 4);
    std::vector<std::pair<float, float>> hem;
    // The hem has nine points from x 32 down to x 8, and alternate points rise by 3. Adding the
    // frame swaps which ones rise: in frame 0 they are x 29, 23, 17 and 11, and in frame 1 the
    // others. This makes the hem ripple.
    for (int i = 0; i <= 8; ++i) {
        float x = 32 - i * 3.0f;
        hem.push_back({x, 33 - f + ((i + frame) % 2 ? -3.0f : 0.0f)});
    }
    // The skirt starts at the left and right shoulders and then follows the hem from right to
    // left. The polygon therefore closes back at (8,18-f) without crossing itself.
    std::vector<std::pair<float, float>> outline{{8, 18 - f}, {32, 18 - f}};
    outline.insert(outline.end(), hem.begin(), hem.end());
    Shape body = Union(Circle(20, 16 - f, 12), Polygon(outline));
    FillOutlined(c, body,
                 Linear(0, 4, Hex(255, 255, 255, 0.96f), 0, 34, WithAlpha(Mix(pale, Hex(140, 140, 220), 0.5f), 0.8f)),
                 Hex(60, 54, 110), 1.3f);
    Fill(c, Ellipse(15.5f, 15 - f, 2.4f, 3.4f), Hex(40, 30, 80));
    Fill(c, Ellipse(24.5f, 15 - f, 2.4f, 3.4f), Hex(40, 30, 80));
    Fill(c, Ellipse(20, 23 - f, 2.2f, 2.8f), Hex(40, 30, 80));
    // In frame 1 each arm moves 1 toward the body and 1 up.
    Fill(c, Capsule(7 + f, 22 - f, 3 + f, 26 - f, 2), Hex(240, 242, 255, 0.95f));
    Fill(c, Capsule(33 - f, 22 - f, 37 - f, 26 - f, 2), Hex(240, 242, 255, 0.95f));
}

void FireImp(Canvas& c, int facing, int step) {
    Rgba fire = kindColour[6];
    float s = step ? 1.2f : -1.2f;
    // The facing becomes a gaze direction for the eyes and mouth: 2 gives (-1,0), 3 gives (1,0), 0
    // gives (0,-1) and 1 gives (0,1).
    float lx = facing == 2 ? -1.0f : facing == 3 ? 1.0f : 0.0f, ly = facing == 0 ? -1.0f : facing == 1 ? 1.0f : 0.0f;
    Shadow(c, 20, 36, 10);
    // Flame crest, flickering with the step.
    Shape crest = Polygon({{11, 14}, {13, 2 + s}, {17, 9}, {20, 0 - s}, {23, 9}, {27, 2 + s}, {29, 14}});
    // The glow comes before the crest fill, so the flames sit on their own halo.
    Glow(c, crest, Hex(255, 160, 40, 0.3f), 3);
    FillOutlined(c, crest, Linear(0, 0, Hex(255, 240, 120), 0, 14, Hex(255, 90, 20)), Ink(), 1.1f);
    // The feet step in opposite directions. Facing down flips the sign, so their motion is
    // reversed relative to the other facings.
    FillOutlined(c, Ellipse(13 + (facing == 1 ? -s : s) * 0.5f, 34, 3, 2), Scale(fire, 0.6f), Ink(), 0.8f);
    FillOutlined(c, Ellipse(27 - (facing == 1 ? -s : s) * 0.5f, 34, 3, 2), Scale(fire, 0.6f), Ink(), 0.8f);
    FillOutlined(c, Circle(20, 22, 12), Lit(fire, 20, 22, 12), Ink(), 1.4f);
    // Facing 0 is seen from behind, so there are no eyes or mouth, only a darker patch.
    if (facing != 0) {
        Fill(c, Ellipse(15 + lx * 3.5f, 21 + ly, 3, 3.4f), Hex(255, 250, 200));
        Fill(c, Ellipse(25 + lx * 3.5f, 21 + ly, 3, 3.4f), Hex(255, 250, 200));
        Fill(c, Circle(15 + lx * 4.5f, 21.5f + ly * 1.5f, 1.6f), Ink());
        Fill(c, Circle(25 + lx * 4.5f, 21.5f + ly * 1.5f, 1.6f), Ink());
        Fill(c, Polygon({{16 + lx * 3, 27}, {24 + lx * 3, 27}, {20 + lx * 3, 30.5f}}), Hex(120, 20, 10));
    } else {
        Fill(c, Ellipse(20, 24, 6, 5), Hex(200, 70, 20, 0.6f));
    }
    // The arm on the side the imp faces swings sideways by s, while the other swings up and down.
    // The right arm uses -s, so the two arms move out of phase.
    FillOutlined(c, Capsule(8 + (facing == 2 ? s : 0), 24 + (facing == 2 ? 0 : s), 5, 20, 2), Lit(fire, 6, 22, 3),
                 Ink(), 0.9f);
    FillOutlined(c, Capsule(32 + (facing == 3 ? s : 0), 24 + (facing == 3 ? 0 : -s), 35, 20, 2), Lit(fire, 34, 22, 3),
                 Ink(), 0.9f);
}

// ---- The player --------------------------------------------------------------------
void Player(Canvas& c, int facing, int step) {
    Rgba coat = Hex(244, 248, 250), hair = Hex(70, 46, 36), skin = Hex(255, 214, 180), scarf = Hex(30, 170, 160);
    float s = step ? 1.6f : -1.6f;
    Shadow(c, 20, 37, 10);
    // Facings 0 and 1 share the front and back layout. Facings 2 and 3 use a side view mirrored
    // through X.
    if (facing <= 1) {
        bool up = facing == 0;
        // The legs move in opposite vertical directions by half of s, 0.8 each way.
        FillOutlined(c, RoundBox(13, 31 + s * 0.5f, 18.5f, 37 + s * 0.5f, 2), Hex(60, 70, 110), Ink(), 1);
        FillOutlined(c, RoundBox(21.5f, 31 - s * 0.5f, 27, 37 - s * 0.5f, 2), Hex(60, 70, 110), Ink(), 1);
        FillOutlined(c, Polygon({{12, 20}, {28, 20}, {30, 33}, {10, 33}}),
                     Linear(0, 20, coat, 0, 33, Hex(200, 212, 222)), Ink(), 1.3f);
        FillOutlined(c, Capsule(10.5f, 22, 9.5f, 29 + s, 2), coat, Ink(), 1);
        FillOutlined(c, Capsule(29.5f, 22, 30.5f, 29 - s, 2), coat, Ink(), 1);
        // When facing away, the head is filled with hair instead of skin.
        FillOutlined(c, Circle(20, 13, 9.5f), up ? hair : skin, Ink(), 1.3f);
        if (!up) {
            // The fringe is a slab above y 8.5 plus three bumps, all clipped to the head circle so
            // the hair never leaves the outline.
            Fill(c,
                 Intersect(Circle(20, 13, 9.5f),
                           Union(RoundBox(0, 0, 40, 8.5f, 0),
                                 Union(Circle(14.5f, 8.5f, 2.6f), Union(Circle(20, 9, 2.4f), Circle(26, 8.5f, 2.8f))))),
                 hair);
            Fill(c, Ellipse(16.5f, 14.5f, 1.4f, 2), Ink());
            Fill(c, Ellipse(23.5f, 14.5f, 1.4f, 2), Ink());
            Fill(c, Circle(14, 17.5f, 1.3f), Hex(255, 150, 140, 0.6f));
            Fill(c, Circle(26, 17.5f, 1.3f), Hex(255, 150, 140, 0.6f));
        } else {
            Fill(c, Ellipse(17, 8, 3, 2), Hex(120, 84, 64, 0.8f));
        }
        FillOutlined(c, RoundBox(13, 20, 27, 23.5f, 1.5f), scarf, Ink(), 1);
        // The scarf's hanging end is drawn only for the back view.
        if (up) Fill(c, Polygon({{24, 22}, {28, 22}, {27, 29}, {23.5f, 28}}), scarf);
    } else {
        float d = facing == 3 ? 1.0f : -1.0f;
        auto X = [d](float x) { return 20 + (x - 20) * d; };
        // Mirroring swaps the left and right edges when d is -1, so min and max put them back in
        // order. For example, with d = -1 and s = 1.6, the box spans 17.9 to 23.4.
        FillOutlined(c, RoundBox(std::min(X(15 + s), X(20.5f + s)), 31, std::max(X(15 + s), X(20.5f + s)), 37, 2),
                     Hex(60, 70, 110), Ink(), 1);
        FillOutlined(c, RoundBox(std::min(X(19.5f - s), X(25 - s)), 31, std::max(X(19.5f - s), X(25 - s)), 37, 2),
                     Hex(50, 58, 96), Ink(), 1);
        FillOutlined(c, Polygon({{X(14), 20}, {X(26), 20}, {X(28), 33}, {X(12), 33}}),
                     Linear(0, 20, coat, 0, 33, Hex(200, 212, 222)), Ink(), 1.3f);
        // The single visible arm swings its hand by twice s, 3.2 either way.
        FillOutlined(c, Capsule(X(20), 22, X(20 - s * 2), 30, 2), coat, Ink(), 1);
        FillOutlined(c, Circle(20, 13, 9.5f), skin, Ink(), 1.3f);
        // The hair is a top slab plus a block over the back of the head between X(8) and X(17),
        // ordered by min and max for the same mirroring reason as the legs.
        Fill(c,
             Intersect(Circle(20, 13, 9.5f), Union(RoundBox(0, 0, 40, 9, 0),
                                                   RoundBox(std::min(X(8), X(17)), 0, std::max(X(8), X(17)), 17, 0))),
             hair);
        Fill(c, Ellipse(X(25), 14, 1.4f, 2), Ink());
        Fill(c, Circle(X(26), 17.5f, 1.3f), Hex(255, 150, 140, 0.6f));
        FillOutlined(c, RoundBox(14, 20, 26, 23.5f, 1.5f), scarf, Ink(), 1);
        // The scarf end trails behind the head and flaps up and down with the step.
        Fill(c, Polygon({{X(14), 21}, {X(9), 24 + s}, {X(9), 27 + s}, {X(15), 23}}), scarf);
    }
}

// ---- Fireball ----------------------------------------------------------------------
void Fireball(Canvas& c, int frame) {
    // Each frame turns the ring of blobs a quarter turn, so four frames cover a full circle. In
    // frame 1 the first blob sits straight below the centre, at (12.5, 18).
    float a0 = frame * Pi / 2;
    Glow(c, Circle(12.5f, 12.5f, 6), Hex(255, 120, 30, 0.35f), 3);
    for (int i = 0; i < 5; ++i) {
        float a = a0 + i * 2 * Pi / 5;
        Fill(c, Circle(12.5f + std::cos(a) * 5.5f, 12.5f + std::sin(a) * 5.5f, 3), Hex(255, 110, 20, 0.9f));
    }
    // The core is drawn over the blobs, so only their outer halves show as flickering tongues.
    Fill(c, Circle(12.5f, 12.5f, 7), Radial(11, 11, 8, Hex(255, 255, 220), Hex(255, 120, 20)));
    Fill(c, Circle(11, 11, 3), Hex(255, 255, 255, 0.85f));
}

// Wraps a drawing that takes no frame into a single 40 by 40 canvas.
Canvas Single(void (*draw)(Canvas&)) {
    Canvas c(40, 40);
    draw(c);
    return c;
}

}  // namespace

void WriteSprites(const std::string& dir) {
    // Sheet passes the cell index to the lambda, which picks from this table. The order of entries
    // is therefore the order of icons in item.png.
    static void (*const weapons[9])(Canvas&) = {Bottle,  Tongs,        Syringe, Cage,      BlisterPack,
                                                Lantern, MirrorShield, Key,     StoneShoes};
    // What the player holds circles over walls and the background as well as
    // the floor, so every item is ringed in ink to read on any tile.
    SaveSprite(dir, "item.png", Sheet(9, 1, 40, 40, [](Canvas& c, int i) {
                   weapons[i](c);
                   OutlineSilhouette(c, Ink(), 1.5f);
               }));
    SaveSprite(dir, "enemy00.png", Single(Slime));
    // Functions that take a frame are passed to Sheet directly, so the two cells become frames 0
    // and 1.
    SaveSprite(dir, "enemy01.png", Sheet(2, 1, 40, 40, TestTube));
    SaveSprite(dir, "enemy02.png", Sheet(2, 1, 40, 40, BloodPool));
    // Eight cells: i / 2 gives facings 0 to 3 and i % 2 the step. For example, cell 5 is facing 2
    // (left), step 1.
    SaveSprite(dir, "enemy03.png", Sheet(4, 2, 40, 40, [](Canvas& c, int i) { Rat(c, i / 2, i % 2); }));
    SaveSprite(dir, "enemy04.png", Single(PillCapsule));
    SaveSprite(dir, "enemy05.png", Sheet(2, 1, 40, 40, Ghost));
    SaveSprite(dir, "enemy06.png", Sheet(4, 2, 40, 40, [](Canvas& c, int i) { FireImp(c, i / 2, i % 2); }));
    Save(dir, "player.png", Sheet(4, 2, 40, 40, [](Canvas& c, int i) { Player(c, i / 2, i % 2); }), true);
    Save(dir, "fire.png", Sheet(4, 1, 25, 25, Fireball), true);
}

// The field: floor and wall of the three areas, their backgrounds, the
// slippery floor, warps, doors, stairs and the barricade.
#include <cmath>

#include "art.h"

namespace {

constexpr float Pi = 3.14159265f;

// A raised block: a light top-left rim, a dark bottom-right rim, the face
// between them.
void Block(Canvas& c, Rgba light, Rgba dark, const Paint& face, float rim = 2) {
    Fill(c, RoundBox(0, 0, 40, 40, 0), dark);
    Fill(c, Polygon({{0, 0}, {40, 0}, {40 - rim, rim}, {rim, rim}, {rim, 40 - rim}, {0, 40}}), light);
    Fill(c, RoundBox(rim, rim, 40 - rim, 40 - rim, 0), face);
}

// Multiplies the base colour by 1 + n * amount, where n is the noise value less 0.5. With amount
// 0.3, a noise value of 0.9 gives a factor of 1.12.
Paint Speckled(Paint base, uint32_t seed, float amount, float scale = 1) {
    return [=](float x, float y) {
        // The third argument is the tile's 40-pixel width in noise units, truncated to an int:
        // scale 2 gives 20 and scale 2.5 gives 16. The other Noise calls use the same pairing,
        // such as x / 20 with 4 over an 80-pixel background.
        float n = Noise(x / scale, y / scale, static_cast<int>(40 / scale), seed) - 0.5f;
        return Scale(base(x, y), 1 + n * amount);
    };
}

// Four stones (x0, y0, x1, y1 each) over the colour of the joints between
// them, each shaded from its light corner to its dark one, speckled, with a
// shine along its top edge.
struct StoneLook {
    // The floor functions fill this struct with brace lists, so reordering these fields would
    // silently swap colours and numbers in those lists.
    Rgba joint, light, dark, shine;
    // corner is each stone's box radius; speckle and grain are passed to Speckled as its amount
    // and scale.
    float corner, speckle, grain;
    // Stone i is speckled with seed + i, so the four stones of a tile use four consecutive seeds.
    uint32_t seed;
};

// The joint colour fills the whole tile first, and the stones are drawn over it, so the gaps
// between the stone rectangles show as joints. Each shine runs from x0 + 2 to x1 - 3, 1.3 below
// the stone's top.
void Flagstones(Canvas& c, const float (&stones)[4][4], const StoneLook& look) {
    Fill(c, RoundBox(0, 0, 40, 40, 0), look.joint);
    for (int i = 0; i < 4; ++i) {
        const float* s = stones[i];
        Fill(c, RoundBox(s[0], s[1], s[2], s[3], look.corner),
             Speckled(Linear(s[0], s[1], look.light, s[2], s[3], look.dark), look.seed + i, look.speckle, look.grain));
        Fill(c, Capsule(s[0] + 2, s[1] + 1.3f, s[2] - 3, s[1] + 1.3f, 0.45f), look.shine);
    }
}

// ---- Area 1: a clean laboratory -------------------------------------------------
void LabFloor(Canvas& c) {
    // This colour stays visible only in the gaps between the four tiles.
    Fill(c, RoundBox(0, 0, 40, 40, 0), Hex(140, 170, 176));
    for (int i = 0; i < 4; ++i) {
        // Maps i to a quadrant: 0 is top-left, 1 top-right, 2 bottom-left and 3 bottom-right.
        float x = (i % 2) * 20.0f, y = (i / 2) * 20.0f;
        // Making the diagonal tiles 0 and 3 light gives a two-by-two checkerboard.
        bool light = (i == 0 || i == 3);
        Rgba a = light ? Hex(240, 246, 246) : Hex(222, 234, 236), b = light ? Hex(214, 226, 228) : Hex(198, 214, 218);
        // Each tile is inset 0.8 on its near sides and 0.4 on its far sides, so adjacent tiles are
        // 1.2 apart (19.6 to 20.8), the same width as two tiles meeting across the tile border,
        // 0.4 plus 0.8.
        Fill(c, RoundBox(x + 0.8f, y + 0.8f, x + 19.6f, y + 19.6f, 1.5f),
             Speckled(Linear(x, y, a, x + 20, y + 20, b), 11 + i, 0.05f, 2));
        Fill(c, Capsule(x + 3, y + 2.2f, x + 12, y + 2.2f, 0.5f), Hex(255, 255, 255, 0.8f));
    }
}

void LabWall(Canvas& c) {
    Block(c, Hex(132, 214, 214), Hex(14, 58, 66), Linear(0, 0, Hex(58, 160, 166), 40, 40, Hex(30, 112, 122)));
    FillOutlined(c, RoundBox(7, 7, 33, 33, 3), Linear(7, 7, Hex(44, 136, 144), 33, 33, Hex(70, 176, 180)),
                 Hex(20, 80, 88), 1);
    // A dark slot comes first; the bright bar on the next line sits inside it and covers its left
    // part.
    Fill(c, RoundBox(11, 18.5f, 29, 21.5f, 1.5f), Hex(16, 62, 70));
    Fill(c, RoundBox(12, 19.2f, 22, 20.8f, 0.8f), Hex(120, 255, 220));
    for (int i = 0; i < 4; ++i) {
        // Puts the four rivets 4.5 in from each corner; each highlight is offset 0.4 up and left
        // of its rivet.
        float x = i % 2 ? 35.5f : 4.5f, y = i / 2 ? 35.5f : 4.5f;
        Fill(c, Circle(x, y, 1.6f), Hex(16, 60, 68));
        Fill(c, Circle(x - 0.4f, y - 0.4f, 0.9f), Hex(170, 230, 230));
    }
}

// The frame argument changes only which circuit lights are lit; the grid and traces are the same
// in every frame.
void LabBackground(Canvas& c, int frame) {
    FillAll(c, Linear(0, 0, Hex(14, 44, 54), 80, 80, Hex(10, 34, 44)));
    for (int i = 0; i < 8; ++i) {
        // Lines fall every 10 pixels, each one pixel wide around p. i = 0 and 4 (p = 0.5 and 40.5)
        // take the brighter colour.
        float p = i * 10 + 0.5f;
        Rgba line = i % 4 == 0 ? Hex(34, 96, 104) : Hex(20, 60, 70);
        Fill(c, RoundBox(p - 0.5f, 0, p + 0.5f, 80, 0), line);
        Fill(c, RoundBox(0, p - 0.5f, 80, p + 0.5f, 0), line);
    }
    // Circuit traces with lights that blink in turn.
    Fill(c, Capsule(10.5f, 20.5f, 30.5f, 20.5f, 0.9f), Hex(40, 130, 130));
    Fill(c, Capsule(30.5f, 20.5f, 30.5f, 50.5f, 0.9f), Hex(40, 130, 130));
    Fill(c, Capsule(50.5f, 60.5f, 70.5f, 60.5f, 0.9f), Hex(40, 130, 130));
    Fill(c, Capsule(50.5f, 60.5f, 50.5f, 70.5f, 0.9f), Hex(40, 130, 130));
    // Each light sits at a free end of one of the four traces drawn above.
    const float lights[4][2] = {{10.5f, 20.5f}, {30.5f, 50.5f}, {70.5f, 60.5f}, {50.5f, 70.5f}};
    for (int i = 0; i < 4; ++i) {
        // Frame 0 lights 0 and 2, and frame 1 lights 1 and 3, so the lit pairs alternate.
        bool on = (i + frame) % 2 == 0;
        Rgba colour = on ? Hex(120, 255, 220) : Hex(40, 110, 110);
        // The halo is drawn before the disc so the disc covers its centre.
        if (on) Glow(c, Circle(lights[i][0], lights[i][1], 1), WithAlpha(colour, 0.35f), 3);
        Fill(c, Circle(lights[i][0], lights[i][1], 2), colour);
    }
}

// ---- Area 2: a dim crypt under the infirmary -------------------------------------
void CryptFloor(Canvas& c) {
    // The rectangles leave joints about one pixel wide, for example 23.5 to 24.5 between the top
    // two stones.
    const float stones[4][4] = {{0.8f, 0.8f, 23.5f, 17.5f},
                                {24.5f, 0.8f, 39.2f, 17.5f},
                                {0.8f, 18.5f, 14.5f, 39.2f},
                                {15.5f, 18.5f, 39.2f, 39.2f}};
    // Corner 2, speckle 0.25, grain 3 (noise width int(40 / 3) = 13) and seed 21, so the stones
    // use seeds 21 to 24.
    Flagstones(c, stones,
               {Hex(70, 60, 80), Hex(168, 160, 170), Hex(130, 122, 138), Hex(200, 194, 206, 0.7f), 2, 0.25f, 3, 21});
    // Two thin six-point slivers in a dark colour, drawn over the finished stones.
    Fill(c, Polygon({{28, 24}, {31, 28}, {30, 33}, {29.4f, 33}, {30.2f, 28.2f}, {27.4f, 24.4f}}), Hex(52, 40, 66));
    Fill(c, Polygon({{5, 6}, {9, 9}, {13, 8.6f}, {13, 9.3f}, {8.8f, 9.8f}, {4.6f, 6.6f}}), Hex(58, 46, 72));
}

void CryptWall(Canvas& c) {
    Block(c, Hex(120, 100, 146), Hex(16, 10, 24), [](float, float) { return Hex(30, 22, 42); });
    for (int row = 0; row < 3; ++row) {
        // Rows span y 2 to 13, 14 to 25 and 26 to 37, inside the face Block leaves between 2 and
        // 38.
        float y0 = 2 + row * 12.0f, y1 = y0 + 11;
        // Shifting odd rows by half a brick minus nine pixels staggers the joints.
        float offset = row % 2 ? -9.0f : 0.0f;
        for (float x = offset; x < 38; x += 18) {
            // Clamps bricks to the face: in row 1, x = -9 gives x0 = max(2, -6.5) = 2 and x1 =
            // 10.5.
            float x0 = std::max(2.0f, x + 2.5f), x1 = std::min(38.0f, x + 19.5f);
            // The integer expression picks 0, 1 or 2, which /2.0 turns into a mix of 0, 0.5 or 1.
            // For row 1, x = -9: 3 + 0 = 3, 3 % 3 = 0, so the first colour. For row 0, x = 18:
            // int(27) / 18 = 1, giving 0.5.
            Rgba face = Mix(Hex(84, 56, 118), Hex(64, 42, 96), (row * 3 + static_cast<int>(x + 9) / 18) % 3 / 2.0f);
            Fill(c, RoundBox(x0, y0 + 0.6f, x1, y1, 1.5f),
                 Speckled([face](float, float) { return face; }, 31 + row, 0.3f, 2.5f));
            Fill(c, RoundBox(x0 + 1, y0 + 1, x1 - 1, y0 + 2.2f, 0.6f), Hex(130, 108, 156, 0.8f));
        }
    }
}

void CryptBackground(Canvas& c, int frame) {
    FillAll(c, [](float x, float y) {
        // Blends two noise octaves 60/40. Squaring the mix on the next line pulls most of the
        // field toward the dark colour: a mist of 0.5 gives 0.25.
        float mist = Noise(x / 20, y / 20, 4, 41) * 0.6f + Noise(x / 10, y / 10, 8, 42) * 0.4f;
        return Mix(Hex(16, 10, 30), Hex(54, 34, 80), mist * mist);
    });
    // A fixed seed, constructed inside the function, gives both frames the same nine star
    // positions; only their brightness changes.
    Random random(7);
    for (int i = 0; i < 9; ++i) {
        float x = random.Range(2, 78), y = random.Range(2, 78);
        // Frame 0 brightens stars 0, 3 and 6; frame 1 brightens 2, 5 and 8.
        bool bright = (i + frame) % 3 == 0;
        float r = bright ? 1.3f : 0.8f;
        if (bright) Glow(c, Circle(x, y, 0.5f), Hex(200, 170, 255, 0.3f), 2.5f);
        Fill(c, Circle(x, y, r), bright ? Hex(230, 215, 255) : Hex(130, 110, 170));
    }
}

// ---- Area 3: a fiery depth -------------------------------------------------------
// The rooms stand on pale ash slabs, walled in by cold blue basalt, over a sea
// of dark crust and glowing lava: light floor, mid wall, dark background, and
// the wall's blue kept well apart from the lava's reds. The slabs carry no
// orange, so the fireball stands out on them by its colour.
void DepthFloor(Canvas& c) {
    // The joints between the slabs glow a dull red.
    const float slabs[4][4] = {{0.8f, 0.8f, 17.5f, 21.5f},
                               {18.5f, 0.8f, 39.2f, 13.5f},
                               {0.8f, 22.5f, 17.5f, 39.2f},
                               {18.5f, 14.5f, 39.2f, 39.2f}};
    // Corner 1.5, speckle 0.18, grain 1.5 (noise width int(26.67) = 26) and seed 53.
    Flagstones(
        c, slabs,
        {Hex(96, 40, 32), Hex(172, 166, 160), Hex(136, 130, 126), Hex(214, 204, 192, 0.7f), 1.5f, 0.18f, 1.5f, 53});
    // Hairline cracks with the heat showing through.
    Fill(c, Polygon({{24, 20}, {28, 24}, {27.5f, 30}, {26.9f, 30}, {27.3f, 24.3f}, {23.5f, 20.5f}}), Hex(150, 64, 44));
    // The cracks reuse the joint colour family so they read as the same glow.
    Fill(c, Polygon({{4, 27}, {8, 29}, {12, 28.4f}, {12, 29.1f}, {7.8f, 29.8f}, {3.7f, 27.6f}}), Hex(150, 64, 44));
}

void DepthWall(Canvas& c) {
    Block(c, Hex(132, 144, 178), Hex(12, 14, 26), [](float, float) { return Hex(22, 24, 40); });
    // Basalt columns seen end on: six-sided tops packed in a block.
    const float columns[5][3] = {{11, 11, 8.2f}, {29, 10, 7.8f}, {20, 21, 7.6f}, {10, 30, 7.8f}, {30, 30, 8}};
    for (int i = 0; i < 5; ++i) {
        float cx = columns[i][0], cy = columns[i][1], r = columns[i][2];
        std::vector<std::pair<float, float>> top;
        for (int k = 0; k < 6; ++k) {
            // Angles in degrees: k * 60 + 30 places six vertices, and i * 7 turns each column 7
            // degrees more than the one before. Column 2 starts at 44 degrees.
            float a = (k * 60 + 30 + i * 7) * Pi / 180;
            top.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        // Clipping to 2.6 to 37.4 keeps each column inside the block's rims.
        Shape hex = Intersect(Polygon(top), RoundBox(2.6f, 2.6f, 37.4f, 37.4f, 0));
        Fill(c, hex,
             Speckled(Linear(cx - r, cy - r, Hex(104, 112, 146), cx + r, cy + r, Hex(62, 68, 98)), 64 + i, 0.2f, 2));
        // Draws the part of the column not covered by its offset copy, in a pale translucent
        // colour over the top.
        Fill(c, Subtract(hex, Offset(hex, 0.9f, 0.9f)), Hex(150, 160, 196, 0.7f));
    }
}

void DepthBackground(Canvas& c, int frame) {
    // Black crust broken by rivers of lava that glow brighter in their middle;
    // the second frame moves the rivers a little and lets them flare.
    float shift = frame * 0.35f, flare = frame ? 1.0f : 0.85f;
    FillAll(c, [shift, flare](float x, float y) {
        // The shift moves the first octave along x and the second along y, so the two drift in
        // different directions between frames.
        float n = Noise(x / 20 + shift, y / 20, 4, 71) * 0.6f + Noise(x / 10, y / 10 + shift, 8, 72) * 0.4f;
        // d measures how far n is from 0.5, in units of 0.04.
        float d = (n - 0.5f) / 0.04f;
        // river is 1 where n is 0.5 and falls to 0.37 at n = 0.54 (d = 1). core uses 4d squared,
        // so it is already about 0.018 at that point, a much narrower bright line.
        float river = std::exp(-d * d), core = std::exp(-d * d * 4);
        // The fine noise term darkens the crust in places; max keeps the factor from going below
        // zero.
        Rgba crust = Mix(Hex(16, 5, 6), Hex(50, 12, 10), n * std::max(0.0f, 1 - Noise(x / 4, y / 4, 20, 73) * 0.5f));
        Rgba lava = Mix(crust, Hex(210, 70, 20), river * 0.7f * flare);
        // Layers crust, then lava, then a hot core, each weighted by flare.
        return Mix(lava, Hex(255, 190, 80), core * 0.6f * flare);
    });
}

// ---- The shared floor pieces ----------------------------------------------------
void SeeThroughFloor(Canvas& c) {
    Fill(c, RoundBox(2.5f, 2.5f, 37.5f, 37.5f, 1), Hex(170, 220, 255, 0.16f));
    for (int i = 0; i < 2; ++i) {
        float o = i * 9.0f;
        // Two translucent diagonal glints; the second is shifted 9 along the diagonal, so its
        // corner at (34, 8 - o) moves up to (34, -1).
        Fill(c, Polygon({{8 + o, 34}, {13 + o, 34}, {34, 13 - o}, {34, 8 - o}}), Hex(255, 255, 255, 0.16f));
    }
    // A frame 3 pixels wide around the translucent pane.
    Shape frame = Subtract(RoundBox(0, 0, 40, 40, 2), RoundBox(3, 3, 37, 37, 1));
    Fill(c, frame, Linear(0, 0, Hex(200, 214, 228), 40, 40, Hex(110, 126, 150)));
    // A darker translucent band drawn over the frame: the tile outline less a grown copy of the
    // inner box.
    Fill(c, Subtract(RoundBox(0, 0, 40, 40, 2), Grow(RoundBox(3, 3, 37, 37, 1), 2.2f)), Hex(70, 84, 110, 0.6f));
    for (int i = 0; i < 4; ++i) {
        // Four screws, one 2.5 in from each corner, with a highlight offset 0.3 up and left.
        float x = i % 2 ? 37.5f : 2.5f, y = i / 2 ? 37.5f : 2.5f;
        Fill(c, Circle(x, y, 2.2f), Hex(80, 92, 116));
        Fill(c, Circle(x - 0.3f, y - 0.3f, 1.2f), Hex(230, 236, 246));
    }
}

// direction: 0 right, 1 left, 2 up, 3 down
void SlipperyFloor(Canvas& c, int direction) {
    FillAll(c, [](float x, float y) {
        float frost = Noise(x / 4, y / 4, 10, 81);
        // (x + y) / 80 runs from 0 at the top left to 1 at the bottom right, and frost adds at
        // most 25% of the pale colour.
        return Mix(Mix(Hex(170, 226, 250), Hex(110, 180, 232), (x + y) / 80), Hex(230, 248, 255), frost * 0.25f);
    });
    // Leaves a one-pixel border around the ice.
    Fill(c, Subtract(RoundBox(0, 0, 40, 40, 0), RoundBox(1, 1, 39, 39, 1)), Hex(60, 110, 170));
    auto place = [direction](float x, float y) {
        // Built pointing right; turned about the centre for the others.
        float dx = x - 20, dy = y - 20;
        switch (direction) {
        case 1: return std::pair<float, float>{20 - dx, 20 - dy};
        // Quarter turn: the tip (23, 20) of the first chevron has dx = 3, dy = 0 and maps to (20,
        // 17), above the centre.
        case 2: return std::pair<float, float>{20 + dy, 20 - dx};
        // The opposite quarter turn sends the same tip to (20, 23), below the centre.
        case 3: return std::pair<float, float>{20 - dy, 20 + dx};
        default: return std::pair<float, float>{20 + dx, 20 + dy};
        }
    };
    for (int i = 0; i < 2; ++i) {
        // o is 2 and then 12, so the second chevron sits 10 further along the arrow.
        float o = i * 10.0f + 2;
        std::vector<std::pair<float, float>> chevron;
        for (auto [x, y] : std::vector<std::pair<float, float>>{
                 {o + 6, 8}, {o + 12, 8}, {o + 21, 20}, {o + 12, 32}, {o + 6, 32}, {o + 15, 20}})
            chevron.push_back(place(x, y));
        Shape s = Polygon(chevron);
        // The leading chevron (i = 1) is pure white and the trailing one a paler blue.
        FillOutlined(c, s, i ? Hex(255, 255, 255) : Hex(220, 244, 255), Hex(40, 90, 160), 1.2f);
    }
}

// ---- Warps -----------------------------------------------------------------------
void AnimatedWarp(Canvas& c, int frame) {
    Block(c, Hex(130, 136, 170), Hex(18, 18, 32), Linear(0, 0, Hex(70, 74, 100), 40, 40, Hex(44, 46, 70)));
    Fill(c, Circle(20, 20, 15.5f), Hex(20, 20, 36));
    // Each frame turns the spiral by 60 degrees.
    float phase = frame * Pi / 3;
    Fill(c, Circle(20, 20, 14), [phase](float x, float y) {
        // r is 1 at the disc's edge, 14 pixels out.
        float dx = x - 20, dy = y - 20, r = std::sqrt(dx * dx + dy * dy) / 14, a = std::atan2(dy, dx);
        // cos(3a) makes three arms, and the 9r term twists them into spirals as they go outward.
        float arm = 0.5f + 0.5f * std::cos(3 * a + 9 * r - phase);
        Rgba deep = Mix(Hex(40, 10, 90), Hex(8, 6, 30), r);
        Rgba swirl = Mix(Hex(120, 240, 255), Hex(220, 90, 255), r);
        Rgba out = Mix(deep, swirl, arm * (1 - r * 0.6f));
        // The centre fades to white: r * 3.5 reaches 1 at r = 0.286, about 4 pixels from the
        // middle.
        return Mix(Hex(255, 255, 255), out, std::min(1.0f, r * 3.5f));
    });
    Fill(c, Ring(20, 20, 15, 1), Hex(150, 230, 255));
    for (int i = 0; i < 4; ++i) {
        // Four dots at 45, 135, 225 and 315 degrees, 17.5 out on the block face; their colour
        // swaps between the frames.
        float a = i * Pi / 2 + Pi / 4;
        Fill(c, Circle(20 + std::cos(a) * 17.5f, 20 + std::sin(a) * 17.5f, 1.5f),
             frame ? Hex(120, 255, 240) : Hex(220, 130, 255));
    }
}

void StillWarp(Canvas& c) {
    Glow(c, Ring(20, 20, 14, 1.5f), Hex(190, 110, 255, 0.35f), 2.5f);
    Fill(c, Circle(20, 20, 14), Hex(120, 60, 200, 0.28f));
    Fill(c, Ring(20, 20, 15, 1.6f), Hex(210, 160, 255));
    Fill(c, Ring(20, 20, 11, 0.7f), Hex(230, 200, 255, 0.9f));
    std::vector<std::pair<float, float>> up, down;
    for (int i = 0; i < 3; ++i) {
        // Both triangles have radius 10: up starts at the top vertex and down at the bottom
        // vertex, so together they make a six-point star.
        float a = -Pi / 2 + i * 2 * Pi / 3, b = Pi / 2 + i * 2 * Pi / 3;
        up.push_back({20 + 10 * std::cos(a), 20 + 10 * std::sin(a)});
        down.push_back({20 + 10 * std::cos(b), 20 + 10 * std::sin(b)});
    }
    Shape star = Union(Polygon(up), Polygon(down));
    // The star less a copy shrunk by 1.2 leaves only an outline 1.2 wide.
    Fill(c, Subtract(star, Grow(star, -1.2f)), Hex(240, 220, 255));
    Glow(c, Circle(20, 20, 2), Hex(255, 230, 255, 0.6f), 3);
}

// ---- Doors and stairs ------------------------------------------------------------
void DoorFrame(Canvas& c) {
    Block(c, Hex(170, 170, 186), Hex(30, 30, 40),
          Speckled(Linear(0, 0, Hex(120, 120, 136), 40, 40, Hex(84, 84, 100)), 91, 0.2f, 2));
    // The dark opening runs down to the tile's bottom edge at 40, with no frame below it.
    Fill(c, RoundBox(5, 5, 35, 40, 3), Hex(22, 20, 30));
}

void SealedDoor(Canvas& c, int frame) {
    DoorFrame(c);
    Fill(c, RoundBox(6.5f, 6.5f, 33.5f, 40, 2), Linear(6, 6, Hex(140, 40, 52), 34, 40, Hex(86, 20, 34)));
    Fill(c, RoundBox(19.5f, 6.5f, 20.5f, 40, 0), Hex(40, 8, 18));
    Fill(c, RoundBox(6.5f, 13, 33.5f, 14.5f, 0), Hex(190, 150, 70));
    Fill(c, RoundBox(6.5f, 32, 33.5f, 33.5f, 0), Hex(190, 150, 70));
    // Frame 0 dims the pulse to 0.55; frame 1 is full.
    float pulse = frame ? 1.0f : 0.55f;
    // The glow alpha scales with pulse: 0.45 * 0.55 = 0.2475 on frame 0.
    Glow(c, Circle(20, 23, 5), Hex(255, 60, 60, 0.45f * pulse), 3.5f);
    FillOutlined(c, Ring(20, 23, 7, 1.2f), Hex(240, 200, 90), Hex(60, 30, 10), 0.8f);
    // This capsule and the next cross to form an X through the ring.
    Fill(c, Capsule(14.5f, 17.5f, 25.5f, 28.5f, 0.9f), Hex(240, 200, 90));
    Fill(c, Capsule(25.5f, 17.5f, 14.5f, 28.5f, 0.9f), Hex(240, 200, 90));
    FillOutlined(c, Circle(20, 23, 3), Mix(Hex(180, 20, 30), Hex(255, 120, 110), pulse), Hex(60, 10, 10), 0.8f);
    Fill(c, Circle(19, 22, 1), Hex(255, 230, 230, 0.9f));
}

void OpenedDoor(Canvas& c) {
    DoorFrame(c);
    // Both ends share x = 20, so the gradient runs only top to bottom.
    Fill(c, RoundBox(6.5f, 6.5f, 33.5f, 40, 2), Linear(20, 6, Hex(255, 250, 220), 20, 40, Hex(255, 196, 90)));
    for (int i = 0; i < 3; ++i) {
        // Three rays at x = 12, 20 and 28, widening from 2 pixels at the top to 6 at the bottom.
        float x = 12 + i * 8.0f;
        Fill(c, Polygon({{x - 1, 6.5f}, {x + 1, 6.5f}, {x + 3, 40}, {x - 3, 40}}), Hex(255, 255, 255, 0.35f));
    }
    Fill(c, RoundBox(6.5f, 6.5f, 10, 40, 1), Hex(110, 30, 44));
    Fill(c, RoundBox(30, 6.5f, 33.5f, 40, 1), Hex(110, 30, 44));
}

void LockedDoor(Canvas& c) {
    // A box joined to a circle gives an arched top. Intersecting it with a box from y = 1 cuts the
    // circle to the door's width and height.
    Shape door = Union(RoundBox(4, 12, 36, 39, 1.5f), Circle(20, 18, 16));
    door = Intersect(door, RoundBox(4, 1, 36, 39, 1.5f));
    FillOutlined(
        c, door,
        [](float x, float y) {
            // Puts plank seams every 8 pixels from x = 4; values below 0.8 are the dark seam, for
            // example x = 12.5 gives 0.5.
            float plank = std::fmod(x - 4, 8.0f);
            Rgba wood = Mix(Hex(170, 104, 52), Hex(126, 72, 34), Noise(x / 3, y / 12, 14, 101));
            return plank < 0.8f ? Hex(80, 44, 20) : wood;
        },
        Ink(), 1.3f);
    Fill(c, RoundBox(4, 11, 36, 14, 0.5f), Hex(90, 92, 110));
    Fill(c, RoundBox(4, 31, 36, 34, 0.5f), Hex(90, 92, 110));
    Fill(c, Ring(20, 19.5f, 4, 1.3f), Hex(150, 150, 160));
    // The padlock body; the keyhole circle and trapezoid below are drawn over it.
    FillOutlined(c, RoundBox(14, 20, 26, 30, 2), Linear(14, 20, Hex(255, 226, 110), 26, 30, Hex(200, 140, 30)), Ink(),
                 1);
    Fill(c, Circle(20, 24, 1.6f), Ink());
    Fill(c, Polygon({{19.3f, 24.5f}, {20.7f, 24.5f}, {21.3f, 28}, {18.7f, 28}}), Ink());
}

void Stairs(Canvas& c) {
    FillOutlined(c, RoundBox(3, 3, 37, 37, 3), Hex(120, 116, 130), Ink(), 1.3f);
    for (int i = 0; i < 5; ++i) {
        // Five steps 5.6 high from y = 7, the last ending at 35. t goes from 0 to 1, so lower
        // steps mix toward the dark colour.
        float y0 = 7 + i * 5.6f, t = i / 4.0f;
        // Each step is 1.6 narrower on each side, from an inset of 7 down to 13.4.
        float inset = 7 + i * 1.6f;
        Fill(c, RoundBox(inset, y0, 40 - inset, y0 + 5.6f, 0.5f), Mix(Hex(216, 208, 200), Hex(40, 30, 48), t));
        Fill(c, RoundBox(inset, y0, 40 - inset, y0 + 1.2f, 0.3f), Mix(Hex(250, 246, 240), Hex(70, 60, 80), t));
    }
    // The wedge's inner corner at 13.4 matches the last step's inset, so the side walls meet the
    // step edges.
    Fill(c, Polygon({{7, 7}, {13.4f, 35}, {7, 35}}), Hex(80, 74, 92));
    Fill(c, Polygon({{33, 7}, {26.6f, 35}, {33, 35}}), Hex(60, 56, 72));
}

void Barricade(Canvas& c) {
    auto wood = [](float x, float y) { return Mix(Hex(186, 122, 62), Hex(130, 80, 38), Noise(x / 2, y / 6, 20, 111)); };
    Shape a = Capsule(7, 8, 33, 33, 4.5f), b = Capsule(33, 8, 7, 33, 4.5f);
    // The crossbar is drawn first, so both diagonal boards cover it.
    FillOutlined(c, RoundBox(3, 17, 37, 25, 1.5f), wood, Ink(), 1.2f);
    FillOutlined(c, a, wood, Ink(), 1.2f);
    FillOutlined(c, b, wood, Ink(), 1.2f);
    // One nail near each end of the two diagonals and one where they cross.
    for (auto [x, y] : std::vector<std::pair<float, float>>{{9, 10}, {31, 10}, {9, 31}, {31, 31}, {20, 20.5f}})
        FillOutlined(c, Circle(x, y, 1.3f), Hex(190, 190, 200), Ink(), 0.6f);
}

}  // namespace

// Each lambda branches on the cell index i, so the cell order in each sheet follows the if chains:
// lab, crypt, depth, with a fourth see-through cell for floors.
void WriteTiles(const std::string& dir) {
    Save(dir, "wall.png",
         Sheet(3, 1, 40, 40,
               [](Canvas& c, int i) {
                   if (i == 0) LabWall(c);
                   else if (i == 1) CryptWall(c);
                   else DepthWall(c);
               }),
         false);
    Save(dir, "floor.png",
         Sheet(4, 1, 40, 40,
               [](Canvas& c, int i) {
                   if (i == 0) LabFloor(c);
                   else if (i == 1) CryptFloor(c);
                   else if (i == 2) DepthFloor(c);
                   else SeeThroughFloor(c);
               }),
         true);
    // SlipperyFloor's int parameter receives the cell index, so the cells are right, left, up and
    // down in that order.
    Save(dir, "slide.png", Sheet(4, 1, 40, 40, SlipperyFloor), false);
    // Each background sheet holds the two frames, 0 and 1, of an 80-pixel tile.
    Save(dir, "bg01.png", Sheet(2, 1, 80, 80, LabBackground), false);
    Save(dir, "bg02.png", Sheet(2, 1, 80, 80, CryptBackground), false);
    Save(dir, "bg03.png", Sheet(2, 1, 80, 80, DepthBackground), false);
    // The stairs, the still warp, the locked door and the barricade are each drawn on their own
    // single canvas instead of a sheet.
    Canvas stairs(40, 40);
    Stairs(stairs);
    Save(dir, "stairs.png", stairs, true);
    Save(dir, "worp0.png", Sheet(2, 1, 40, 40, AnimatedWarp), false);
    Canvas worp1(40, 40);
    StillWarp(worp1);
    Save(dir, "worp1.png", worp1, true);
    Save(dir, "door0.png",
         Sheet(3, 1, 40, 40,
               [](Canvas& c, int i) {
                   // Cells 0 and 1 are the two pulse frames of the sealed door; cell 2 is the
                   // opened door.
                   if (i < 2) SealedDoor(c, i);
                   else OpenedDoor(c);
               }),
         false);
    Canvas door1(40, 40);
    LockedDoor(door1);
    // This canvas is written with SaveSprite, unlike the others, which use Save.
    SaveSprite(dir, "door1.png", door1);
    Canvas barricade(40, 40);
    Barricade(barricade);
    Save(dir, "barricade.png", barricade, true);
}

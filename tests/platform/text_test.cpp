// The kit's text: widths on the fixed half-width grid, drawing with outline,
// draw state and clipping, formatted and built-in texts.
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit_fixture.h"

namespace {

// "ア", "イ", "■" and a two-byte code that names no character.
const char* const KATAKANA_A = "\x83\x41";
const char* const KATAKANA_I = "\x83\x43";
const char* const BLACK_SQUARE = "\x81\xA1";
const char* const UNASSIGNED = "\x85\x40";

struct Rgb {
    int r, g, b;
};

Rgb PixelRgb(int x, int y) {
    const uint16_t p = BackBufferPixel(x, y);
    return {(p >> 11) * 255 / 31, (p >> 5 & 63) * 255 / 63, (p & 31) * 255 / 31};
}

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

bool IsDark(Rgb c) { return c.r < 64 && c.g < 64 && c.b < 64; }

std::vector<uint16_t> Snapshot() {
    const uint16_t* pixels = BackBufferPixels();
    return std::vector<uint16_t>(pixels, pixels + BACK_BUFFER_WIDTH * BACK_BUFFER_HEIGHT);
}

// The box of the pixels that differ from `background`; empty when none do.
struct Box {
    int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
    bool empty() const { return x2 < x1; }
};
Box ChangedBox(uint16_t background) {
    Box box;
    for (int y = 0; y < BACK_BUFFER_HEIGHT; ++y)
        for (int x = 0; x < BACK_BUFFER_WIDTH; ++x)
            if (BackBufferPixel(x, y) != background) {
                box.x1 = std::min(box.x1, x), box.y1 = std::min(box.y1, y);
                box.x2 = std::max(box.x2, x + 1), box.y2 = std::max(box.y2, y + 1);
            }
    return box;
}

class TextTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        fontLarge = CreateFontToHandle("NULL", 30, 9, FONT_OUTLINED_ANTIALIASED, -1, -1, 0, -1, -1);
        fontSmall = CreateFontToHandle("NULL", 0, 9, FONT_OUTLINED_ANTIALIASED, -1, -1, 0, -1, -1);
        fontMedium = CreateFontToHandle("NULL", 20, 9, FONT_OUTLINED_ANTIALIASED, -1, -1, 0, -1, -1);
        ASSERT_NE(fontLarge, -1) << "no fixed-pitch Japanese face installed";
        ASSERT_NE(fontSmall, -1);
        ASSERT_NE(fontMedium, -1);
        white = MakeColorValue(255, 255, 255);
        blue = MakeColorValue(0, 0, 255);
    }
    void FillScreen(ColorValue color) { DrawRectangle(0, 0, BACK_BUFFER_WIDTH, BACK_BUFFER_HEIGHT, color, 1); }
    int HalfWidth(FontHandle font) { return GetTextWidthWithFont("0", 1, font, 0); }

    FontHandle fontLarge = -1, fontSmall = -1, fontMedium = -1;
    ColorValue white = 0, blue = 0;
};

TEST_F(TextTest, WidthCountsHalfCellsOfTheFirstBytes) {
    struct Case {
        const char* text;
        int byteCount;
        int halfCells;
    };
    // clang-format off
    const Case cases[] = {
        {"ABC", 3, 3},
        // "ゲームスタート", "  マニュアル  ", " ゲームエンド ": the menu items, 14 bytes each
        {"\x83\x51\x81\x5B\x83\x80\x83\x58\x83\x5E\x81\x5B\x83\x67", 14, 14},
        {"  \x83\x7D\x83\x6A\x83\x85\x83\x41\x83\x8B  ", 14, 14},
        {" \x83\x51\x81\x5B\x83\x80\x83\x47\x83\x93\x83\x68 ", 14, 14},
        {"A\x83\x41\xB1", 4, 4},             // half, full, half-width katakana
        {"STAGE%02d", 7, 7},                  // the caption is measured on its format
        {"\x83\x41\x83\x41", 3, 2},           // cut inside the second character
        {"\x83\x41", 1, 0},
        {"A\x83\x41", 2, 1},                  // the count ends the text, not the pair
        {"AB\0CD", 5, 2},                     // a NUL ends it before the count
        {"\x81 A", 3, 3},                     // a lead byte without trail is a one-byte cell
        {"\xFF\x80\xA0", 3, 3},               // bytes that name no character
        {"\x85\x40", 2, 2},                   // a pair that names no character
        {"ABC", 0, 0},
        {"ABC", -4, 0},
    };
    // clang-format on
    // A proportional face asked for by name is laid on the same grid.
    const FontHandle named = CreateFontToHandle("sans-serif", 20, 4, 2, -1, -1, 0, -1, -1);
    ASSERT_NE(named, -1);
    for (FontHandle font : {fontLarge, fontSmall, fontMedium, named}) {
        const int half = HalfWidth(font);
        ASSERT_GT(half, 0);
        EXPECT_EQ(GetTextWidthWithFont(KATAKANA_A, 2, font, 0), 2 * half) << "full width is twice half width";
        for (const Case& c : cases)
            EXPECT_EQ(GetTextWidthWithFont(c.text, c.byteCount, font, 0), c.halfCells * half)
                << "font " << font << " text \"" << c.text << "\" count " << c.byteCount;
    }
    EXPECT_EQ(GetTextWidthWithFont("ABC", 3, -1, 0), 0);
    EXPECT_EQ(GetTextWidthWithFont("ABC", 3, fontMedium + 100, 0), 0);
    EXPECT_EQ(GetTextWidthWithFont(nullptr, 3, fontLarge, 0), 0);
}

TEST_F(TextTest, SizesGiveCellHeights) {
    // Size 0 must leave room for the manual's lines 25 pixels apart, outline included.
    struct Case {
        FontHandle* font;
        int minRows, maxRows;
    };
    const Case cases[] = {{&fontSmall, 10, 24}, {&fontMedium, 16, 23}, {&fontLarge, 24, 33}};
    for (const Case& c : cases) {
        ClearScreen();
        FillScreen(blue);
        DrawTextWithFont(100, 100, "\x81\xA1gj\x81\x79", white, *c.font, 0, 0);  // "■gj【"
        const Box box = ChangedBox(blue);
        ASSERT_FALSE(box.empty());
        EXPECT_GE(box.y2 - box.y1, c.minRows);
        EXPECT_LE(box.y2 - box.y1, c.maxRows);
        EXPECT_GE(box.y1, 99) << "the outline reaches at most 1 pixel above the cell";
        EXPECT_GE(box.x1, 99);
    }
}

TEST_F(TextTest, GlyphIsFilledAndOutlinedInsideItsCell) {
    struct Case {
        ColorValue edge;
        Rgb edgeRgb;
    };
    const Case cases[] = {{0, {0, 0, 0}}, {MakeColorValue(255, 0, 0), {255, 0, 0}}};
    const int half = HalfWidth(fontLarge);
    for (const Case& c : cases) {
        FillScreen(blue);
        EXPECT_EQ(DrawTextWithFont(100, 100, BLACK_SQUARE, white, fontLarge, c.edge, 0), 0);
        const Box box = ChangedBox(blue);
        ASSERT_FALSE(box.empty());
        EXPECT_GE(box.x1, 99);
        EXPECT_LE(box.x2, 100 + 2 * half + 1);
        EXPECT_GE(box.y1, 99);
        EXPECT_LE(box.y2, 100 + 30 + 1);
        const int midY = (box.y1 + box.y2) / 2, midX = (box.x1 + box.x2) / 2;
        EXPECT_TRUE(Near(PixelRgb(midX, midY), {255, 255, 255}, 8));
        // Across the middle row and column: outline, then white, then outline.
        // The outermost pixel may be only partly covered (antialiasing), the
        // one inside it is the outline itself.
        auto outlineAt = [&](int x, int y, int dx, int dy) {
            return Near(PixelRgb(x, y), c.edgeRgb, 40) || Near(PixelRgb(x + dx, y + dy), c.edgeRgb, 40);
        };
        EXPECT_TRUE(outlineAt(box.x1, midY, 1, 0));
        EXPECT_TRUE(outlineAt(box.x2 - 1, midY, -1, 0));
        EXPECT_TRUE(outlineAt(midX, box.y1, 0, 1));
        EXPECT_TRUE(outlineAt(midX, box.y2 - 1, 0, -1));
        EXPECT_TRUE(Near(PixelRgb(box.x1 + 3, midY), {255, 255, 255}, 40));
        EXPECT_TRUE(Near(PixelRgb(box.x2 - 4, midY), {255, 255, 255}, 40));
    }
}

TEST_F(TextTest, JapaneseCharactersHaveTheirOwnShapes) {
    // A face without Japanese would draw the same missing box for all three.
    std::vector<uint16_t> shapes[3];
    const char* texts[3] = {KATAKANA_A, KATAKANA_I, UNASSIGNED};
    for (int i = 0; i < 3; ++i) {
        ClearScreen();
        DrawTextWithFont(10, 10, texts[i], white, fontLarge, 0, 0);
        shapes[i] = Snapshot();
        EXPECT_TRUE(ChangedBox(0).x2 > 0) << texts[i];
    }
    EXPECT_NE(shapes[0], shapes[1]);
    EXPECT_NE(shapes[0], shapes[2]);
    EXPECT_NE(shapes[1], shapes[2]);
}

TEST_F(TextTest, InvalidFontOrTextDrawsNothing) {
    FillScreen(blue);
    const std::vector<uint16_t> before = Snapshot();
    for (FontHandle font : {-1, -7, fontMedium + 1, 1 << 30}) {
        EXPECT_EQ(DrawTextWithFont(10, 10, "ABC", white, font, 0, 0), -1);
        EXPECT_EQ(DrawFormattedTextWithFont(10, 10, white, font, "FPS:%.1f", 62.5), -1);
    }
    EXPECT_EQ(DrawTextWithFont(10, 10, nullptr, white, fontLarge, 0, 0), -1);
    EXPECT_EQ(DrawTextWithFont(10, 10, "", white, fontLarge, 0, 0), 0);
    EXPECT_EQ(CreateFontToHandle("NULL", 100000, 9, FONT_OUTLINED_ANTIALIASED), -1);
    EXPECT_EQ(DrawTextWithFont(10, 10, "ABC", white, -1, 0, 0), -1);
    EXPECT_EQ(Snapshot(), before);
    ASSERT_FALSE(LogLines().empty());
    EXPECT_NE(LogLines().back().find("NULL"), std::string::npos) << "a font that cannot be made is logged";
}

TEST_F(TextTest, DrawStateAppliesToText) {
    // The middle of a glyph: the text colour under blend strength and
    // brightness, never darkened by the outline beneath it.
    struct Case {
        int mode, strength;
        int br, bg, bb;
        Rgb background, expected;
    };
    const Case cases[] = {
        {BLEND_NONE, 0, 255, 255, 255, {0, 0, 255}, {255, 255, 255}},
        {BLEND_ALPHA, 255, 255, 255, 255, {0, 0, 255}, {255, 255, 255}},
        {BLEND_ALPHA, 128, 255, 255, 255, {0, 0, 255}, {128, 128, 255}},
        {BLEND_ALPHA, 128, 255, 255, 255, {0, 0, 0}, {128, 128, 128}},
        {BLEND_ALPHA, 0, 255, 255, 255, {0, 0, 255}, {0, 0, 255}},
        {BLEND_NONE, 255, 255, 0, 0, {0, 0, 255}, {255, 0, 0}},
        {BLEND_ALPHA, 128, 128, 128, 128, {0, 0, 0}, {64, 64, 64}},
    };
    const int half = HalfWidth(fontLarge);
    for (const Case& c : cases) {
        SetBlendMode(BLEND_NONE, 255);
        SetDrawBrightness(255, 255, 255);
        FillScreen(MakeColorValue(c.background.r, c.background.g, c.background.b));
        SetBlendMode(c.mode, c.strength);
        SetDrawBrightness(c.br, c.bg, c.bb);
        DrawTextWithFont(100, 100, BLACK_SQUARE, white, fontLarge, 0, 0);
        const Rgb middle = PixelRgb(100 + half, 115);
        EXPECT_TRUE(Near(middle, c.expected, 10))
            << "mode " << c.mode << " strength " << c.strength << " brightness " << c.br << "," << c.bg << "," << c.bb
            << ": got " << middle.r << "," << middle.g << "," << middle.b;
    }
}

TEST_F(TextTest, TextIsClippedToTheClipRectangleAndTheScreen) {
    struct Case {
        int clipX1, clipY1, clipX2, clipY2;
        int x, y;
        bool anyDrawn;
    };
    // clang-format off
    const Case cases[] = {
        {200, 0, 260, 480, 180, 100, true},
        {0, 0, 640, 480, -10, -10, true},
        {0, 0, 640, 480, 620, -10, true},
        {0, 0, 640, 480, -10, 465, true},
        {0, 0, 640, 480, 625, 465, true},
        {0, 0, 640, 480, -100000, 100, false},
        {0, 0, 640, 480, 100, 100000, false},
        {0, 0, 640, 480, INT_MIN, INT_MIN, false},
        {0, 0, 640, 480, INT_MAX, INT_MAX, false},
        {300, 300, 310, 310, 100, 100, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SetClipRectangle(0, 0, 640, 480);
        FillScreen(blue);
        SetClipRectangle(c.clipX1, c.clipY1, c.clipX2, c.clipY2);
        DrawTextWithFont(c.x, c.y, "\x81\xA1\x81\xA1\x81\xA1\x81\xA1", white, fontLarge, 0, 0);  // "■■■■"
        const Box box = ChangedBox(blue);
        EXPECT_EQ(!box.empty(), c.anyDrawn) << "text at " << c.x << "," << c.y;
        if (!box.empty()) {
            EXPECT_GE(box.x1, c.clipX1);
            EXPECT_GE(box.y1, c.clipY1);
            EXPECT_LE(box.x2, c.clipX2);
            EXPECT_LE(box.y2, c.clipY2);
        }
    }
    SetClipRectangle(0, 0, 640, 480);
}

TEST_F(TextTest, TextsThatDrawAlike) {
    // Formatted text is the plain drawing of the formatted string; a cut last
    // character and what follows a NUL are not drawn.
    struct Case {
        std::string formatted;
        std::string plain;
    };
    const std::string longLine(1000, 'W');
    auto formatted = [&](auto... values) {
        ClearScreen();
        DrawFormattedTextWithFont(5, 7, white, fontSmall, values...);
        return Snapshot();
    };
    auto plain = [&](const char* text) {
        ClearScreen();
        DrawTextWithFont(5, 7, text, white, fontSmall, 0, 0);
        return Snapshot();
    };
    EXPECT_EQ(formatted("FPS:%.1f", 1000.0 / 16), plain("FPS:62.5"));
    EXPECT_EQ(formatted("STAGE%02d", 3), plain("STAGE03"));
    EXPECT_EQ(formatted("PAGE %d", 8), plain("PAGE 8"));
    EXPECT_EQ(formatted("%s", longLine.c_str()), plain(longLine.c_str()));
    EXPECT_EQ(plain("AB\x83"), plain("AB"));
    EXPECT_EQ(plain("AB\0CD"), plain("AB"));
}

TEST_F(TextTest, BuiltinFontHasNoOutline) {
    FillScreen(blue);
    // "【Ｚ】決定" with a red edge colour, which the built-in font ignores
    EXPECT_EQ(DrawTextBuiltinFont(0, 448, "\x81\x79\x82\x79\x81\x7A\x8C\x88\x92\xE8", white, MakeColorValue(255, 0, 0)),
              0);
    const Box box = ChangedBox(blue);
    ASSERT_FALSE(box.empty());
    EXPECT_GE(box.y1, 448);
    EXPECT_LE(box.y2, 448 + 17) << "16 pixels high; a hinted stroke may reach one row below";
    bool white_seen = false;
    for (int y = box.y1; y < box.y2; ++y)
        for (int x = box.x1; x < box.x2; ++x) {
            const Rgb c = PixelRgb(x, y);
            EXPECT_FALSE(IsDark(c) || (c.r > 128 && c.g < 64)) << "outline pixel at " << x << "," << y;
            white_seen = white_seen || Near(c, {255, 255, 255}, 8);
        }
    EXPECT_TRUE(white_seen);
}

TEST_F(TextTest, PreparedTextDrawsAsUnpreparedAndPreparingDrawsNothing) {
    // "ゲームスタート", some letters, and a character cut after its lead byte.
    const char* const text = "\x83Q\x81[\x83\x80\x83X\x83^\x81[\x83g Kelvara 12\x83";
    FillScreen(blue);
    DrawTextWithFont(5, 7, text, white, fontMedium, 0, 0);
    DrawTextBuiltinFont(5, 100, text, white);
    const std::vector<uint16_t> unprepared = Snapshot();

    // Started afresh, the same face and size with its glyphs made ahead, some
    // of them by a text that shares only part of the characters.
    ShutdownKit();
    ASSERT_EQ(InitializeKit(), 0);
    const FontHandle fresh = CreateFontToHandle("NULL", 20, 9, FONT_OUTLINED_ANTIALIASED, -1, -1, 0, -1, -1);
    ASSERT_NE(fresh, -1);
    FillScreen(blue);
    const std::vector<uint16_t> background = Snapshot();
    EXPECT_EQ(PrepareTextWithFont("\x83X\x83^ Kel", fresh), 0);
    EXPECT_EQ(PrepareTextWithFont(text, fresh), 0);
    EXPECT_EQ(PrepareTextBuiltinFont(text), 0);
    EXPECT_EQ(Snapshot(), background);
    DrawTextWithFont(5, 7, text, white, fresh, 0, 0);
    DrawTextBuiltinFont(5, 100, text, white);
    EXPECT_EQ(Snapshot(), unprepared);

    EXPECT_EQ(PrepareTextWithFont(text, fresh + 1), -1);
    EXPECT_EQ(PrepareTextWithFont(text, -1), -1);
    EXPECT_EQ(PrepareTextWithFont(nullptr, fresh), -1);
    EXPECT_EQ(PrepareTextBuiltinFont(nullptr), -1);
}

}  // namespace

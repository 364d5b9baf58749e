// The three fonts and three colours every scene draws its texts with.
#include "shell/fonts_colors.h"

FontHandle fontLarge = -1;
FontHandle fontSmall = -1;
FontHandle fontMedium = -1;
ColorValue colorRed = 0;
ColorValue colorWhite = 0;
ColorValue colorBlack = 0;

namespace {

// "NULL" names no installed face, so the platform's default fixed-pitch
// Japanese face serves; the stage caption's centring relies on fixed pitch.
FontHandle CreateGameFont(int size) {
    return CreateFontToHandle("NULL", size, 9, FONT_OUTLINED_ANTIALIASED, -1, -1, 0, -1, -1);
}

}  // namespace

void CreateFonts() {
    fontLarge = CreateGameFont(30);
    fontSmall = CreateGameFont(0);  // 0: the platform's default height
    fontMedium = CreateGameFont(20);
}

void CreateColors() {
    colorRed = MakeColorValue(255, 55, 55);
    colorWhite = MakeColorValue(255, 255, 255);
    colorBlack = MakeColorValue(0, 0, 0);
}

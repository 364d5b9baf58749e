// The ending after the twelfth stage: the credits.
#pragma once

#include "platform/kit.h"
#include "screens/centring.h"

void SceneEnding();

extern bool endingMusicStarted;  // true from a visit's first frame until it is left

// A credit: a text (code page 932) or a banner picture, at its y before the
// banners above it in its column push it down.
struct CreditItem {
    const char* text;
    const ImageHandle* banner;
    int y;
};
// Texts and banners centred in one band of the screen.
struct CreditColumn {
    const FontHandle* font;
    int bandLeft, bandWidth;
    const CreditItem* items;
    int count;
};
constexpr int CREDIT_COLUMNS = 4;
extern const CreditColumn creditColumns[CREDIT_COLUMNS];

// Where something w pixels wide starts when centred in the band: the halving
// rounds down, so a text wider than its band starts left of it.
inline int CentredInBand(int bandLeft, int bandWidth, int width) {
    return bandLeft + HalfRoundedDown(bandWidth - width);
}

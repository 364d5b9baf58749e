// The three fonts and three colours every scene draws its texts with.
#pragma once

#include "platform/kit.h"

extern FontHandle fontLarge;
extern FontHandle fontSmall;
extern FontHandle fontMedium;
extern ColorValue colorRed;
extern ColorValue colorWhite;
extern ColorValue colorBlack;

void CreateFonts();
void CreateColors();

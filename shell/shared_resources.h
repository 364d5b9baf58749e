// Fonts, colours, the sine and cosine tables and the frame-rate meter.
#pragma once

#include "platform/kit.h"

extern FontHandle fontLarge;
extern FontHandle fontSmall;
extern FontHandle fontMedium;
extern ColorValue colorRed;
extern ColorValue colorWhite;
extern ColorValue colorBlack;
extern double* sineTable;
extern double* cosineTable;

extern int frameCounter;
extern int fpsFrameTimes[60];
extern int fpsLastTime;
extern int fpsAverageMs;

void CreateFonts();
void CreateColors();
double* BuildSineTable();
double* BuildCosineTable();
void DrawFpsMeter();

// Frees both tables and sets them to null (at shutdown).
void ReleaseTrigTables();
// The meter as at program start: no frames, an empty ring, no figure.
void ResetFpsMeter();

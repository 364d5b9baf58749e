// The frame-rate figure in the top-left corner.
#pragma once

extern int frameCounter;
extern int fpsFrameTimes[60];
extern int fpsLastTime;
extern int fpsAverageMs;

void DrawFpsMeter();
// The meter as at program start: no frames, an empty ring, no figure.
void ResetFpsMeter();

// The frame-rate figure in the top-left corner: the average of the last 60
// frame times, recomputed once every 60 presented frames.
#include "shell/fps_meter.h"

#include "platform/kit.h"
#include "shell/fonts_colors.h"

int frameCounter = 0;
int fpsFrameTimes[60] = {};
int fpsLastTime = 0;
int fpsAverageMs = 0;

void ResetFpsMeter() {
    frameCounter = 0;
    for (int& time : fpsFrameTimes) time = 0;
    fpsLastTime = 0;
    fpsAverageMs = 0;
}

void DrawFpsMeter() {
    unsigned slot = static_cast<unsigned>(frameCounter) % 60;
    int now = GetTickMilliseconds(0);
    fpsFrameTimes[slot] = now - fpsLastTime;
    fpsLastTime = GetTickMilliseconds(0);
    if (slot == 59) {
        // Summed wide: one frame time can be a long pause.
        long long sum = 0;
        for (int time : fpsFrameTimes) sum += time;
        fpsAverageMs = static_cast<int>(sum / 60);
    }
    // No figure until the ring has been filled once.
    if (fpsAverageMs != 0) DrawFormattedTextWithFont(0, 0, colorWhite, fontSmall, "FPS:%.1f", 1000.0 / fpsAverageMs);
}

// --timing: what each presented frame cost in wall time, from the previous
// presented frame to this one, on the virtual clock (so the pacing sleep
// costs nothing and the figure is the game's own work).
#pragma once

#include <cstdio>
#include <vector>

struct FrameCost {
    int frame;            // the presented frame that ended the interval
    double milliseconds;  // wall time since the frame before it was presented
};

// Prints the median, the 99th percentile and the worst cost (nearest rank),
// then the five worst frames, worst first:
//   timing frames=N median=Xms p99=Yms worst=Zms
//   timing worst frame=F cost=Cms
void PrintFrameTiming(std::vector<FrameCost> costs, std::FILE* out);

#include "frame_timing.h"

#include <algorithm>
#include <cmath>

namespace {

// The nearest-rank percentile of costs sorted cheapest first.
double Percentile(const std::vector<FrameCost>& sorted, double percent) {
    size_t rank = static_cast<size_t>(std::ceil(percent / 100 * sorted.size()));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1].milliseconds;
}

}  // namespace

void PrintFrameTiming(std::vector<FrameCost> costs, std::FILE* out) {
    if (costs.empty()) {
        std::fprintf(out, "timing frames=0\n");
        return;
    }
    // Equal costs keep the earlier frame first, so the list reads the same
    // way each time.
    std::stable_sort(costs.begin(), costs.end(),
                     [](const FrameCost& a, const FrameCost& b) { return a.milliseconds < b.milliseconds; });
    std::fprintf(out, "timing frames=%zu median=%.3fms p99=%.3fms worst=%.3fms\n", costs.size(), Percentile(costs, 50),
                 Percentile(costs, 99), costs.back().milliseconds);
    std::stable_sort(costs.begin(), costs.end(),
                     [](const FrameCost& a, const FrameCost& b) { return a.milliseconds > b.milliseconds; });
    for (size_t i = 0; i < std::min<size_t>(5, costs.size()); ++i)
        std::fprintf(out, "timing worst frame=%d cost=%.3fms\n", costs[i].frame, costs[i].milliseconds);
}

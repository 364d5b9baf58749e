// Sines and cosines by whole degree, for the logo's brightness curve and the
// orbiting held items.
#include "shell/trig_tables.h"

#include <cmath>

double* sineTable = nullptr;
double* cosineTable = nullptr;

namespace {

// Slightly more than pi / 180: cos 90 and sin 180 come out near -4.3e-8 and
// -8.6e-8 rather than 0, and the game's curves are tuned to these tables.
constexpr double DEGREE_FACTOR = 0.017453293;

double* BuildTable(double (*function)(double)) {
    double* table = new double[360];
    for (int i = 0; i < 360; ++i) table[i] = function(i * DEGREE_FACTOR);
    return table;
}

}  // namespace

double* BuildSineTable() {
    return BuildTable([](double a) { return std::sin(a); });
}
double* BuildCosineTable() {
    return BuildTable([](double a) { return std::cos(a); });
}

void ReleaseTrigTables() {
    delete[] sineTable;
    delete[] cosineTable;
    sineTable = nullptr;
    cosineTable = nullptr;
}

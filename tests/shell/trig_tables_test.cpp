// The sine and cosine tables the logo's curve and the orbiting items read.
#include <gtest/gtest.h>

#include <cmath>

#include "shell/trig_tables.h"

namespace {

TEST(TrigTables, UseTheGamesDegreeFactorNotExactPi) {
    double* sine = BuildSineTable();
    double* cosine = BuildCosineTable();
    EXPECT_NEAR(sine[0], 0.0, 0.0);
    EXPECT_EQ(cosine[0], 1.0);
    EXPECT_NEAR(sine[90], 1.0, 1e-15);
    // 0.017453293 is a little more than pi / 180, so these miss 0.
    EXPECT_NEAR(cosine[90], -4.3e-8, 0.1e-8);
    EXPECT_NEAR(sine[180], -8.6e-8, 0.1e-8);
    EXPECT_NEAR(cosine[180], -1.0, 1e-14);
    EXPECT_NEAR(sine[359], std::sin(359 * 0.017453293), 0.0);
    delete[] sine;
    delete[] cosine;
}

}  // namespace

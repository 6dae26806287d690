/*
 * Checks a sine and cosine lookup of 1024 steps per turn: the table entries, the mapping from an
 * angle to an index, and the values read back. InitTab is called in the first test only.
 */
#include "game/core/Config.h"
#include "game/core/CosSinFast.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CosSinFast, TablesHoldSinAndCosOfEachStep) {
    CosSinFast::InitTab();
    EXPECT_FLOAT_EQ(CosSinFast::mconst, 1024.0f / 6.2831855f);
    EXPECT_FLOAT_EQ(CosSinFast::mSin[0], 0.0f);
    EXPECT_FLOAT_EQ(CosSinFast::mCos[0], 1.0f);
    EXPECT_NEAR(CosSinFast::mSin[256], 1.0f, 1e-5f);
    EXPECT_NEAR(CosSinFast::mCos[512], -1.0f, 1e-5f);
}

TEST(CosSinFast, IndexWrapsAnglesIntoOneTurn) {
    // One index covers step radians, rounded down. A quarter turn back less half a step is -256.5
    // steps, which rounds down to -257 and wraps to 1024 - 257 = 767.
    const float step = Config::TwoPi / 1024.0f;
    const struct {
        float radians;
        int index;
        const char* why;
    } cases[] = {
        {0.0f, 0, "zero"},
        {Config::TwoPi, 0, "exactly one turn is index 0"},
        {-Config::TwoPi, 0, "minus one turn is index 0"},
        {-1e-9f, 0, "a hair below zero must not wrap to 1024"},
        {-step * 0.5f, 1023, "just below zero is the last entry"},
        {-Config::TwoPi / 4.0f - step * 0.5f, 767, "a quarter turn back lands three quarters on"},
        {Config::TwoPi * 3.0f + step * 10.5f, 10, "several turns wrap"},
        {NAN, 0, "not a number reads as zero"},
    };
    for (const auto& c : cases) EXPECT_EQ(CosSinFast::index(c.radians), c.index) << c.why;
}

TEST(CosSinFast, SineAndCosineAtNegativeAngles) {
    // The tolerance is a little over one step, 6.2832 / 1024 = 0.0061, since rounding down to an
    // entry can be off by almost a whole step.
    for (float r : {-0.3f, -1.0f, -2.5f, -7.0f, -100.0f}) {
        EXPECT_NEAR(CosSinFast::Sine(r), std::sin(r), 0.007f) << r;
        EXPECT_NEAR(CosSinFast::Cose(r), std::cos(r), 0.007f) << r;
    }
    EXPECT_FLOAT_EQ(CosSinFast::Sine(Config::TwoPi), CosSinFast::mSin[0]);
    EXPECT_FLOAT_EQ(CosSinFast::Cose(Config::TwoPi), CosSinFast::mCos[0]);
}

} // namespace

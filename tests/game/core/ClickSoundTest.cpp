#include "content/core/ClickSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

TEST(ClickSound, ShortAudibleAndWithinRange) {
    std::vector<float> s = synthesiseClick(44100);
    ASSERT_GT(s.size(), 44100u / 50);   // longer than 20 ms
    ASSERT_LT(s.size(), 44100u / 10);   // shorter than 100 ms
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.6f, 1e-4f);
    EXPECT_LT(std::fabs(s.front()), 0.01f) << "starts without a pop";
    EXPECT_LT(std::fabs(s.back()), 0.01f) << "ends without a pop";
    EXPECT_EQ(s, synthesiseClick(44100)) << "the same on every run";
    EXPECT_TRUE(synthesiseClick(0).empty());
}

} // namespace

/*
 * Checks the clip that makeClickClip builds: mono, between 0.02 and 0.1 seconds long, peaking near
 * 0.6 and close to zero at both ends.
 */
#include "content/core/ClickSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

TEST(ClickSound, ShortAudibleAndWithoutPops) {
    auto clip = makeClickClip();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_LT(clip->length(), 0.1f);
    float peak = 0;
    for (size_t i = 0; i < clip->samples(); ++i) peak = std::max(peak, std::fabs(clip->sample(i)));
    EXPECT_NEAR(peak, 0.6f, 0.01f);
    EXPECT_LT(std::fabs(clip->sample(0)), 0.01f) << "starts without a pop";
    EXPECT_LT(std::fabs(clip->sample(clip->samples() - 1)), 0.01f) << "ends without a pop";
    auto again = makeClickClip();
    // Equal lengths are asserted first, because the loop below uses one index for both clips.
    ASSERT_EQ(again->samples(), clip->samples());
    for (size_t i = 0; i < clip->samples(); i += 97) EXPECT_EQ(again->sample(i), clip->sample(i)) << "the same every run";
}

} // namespace

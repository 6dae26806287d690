/*
 * Checks the text helpers for race times and grouped numbers, mostly through tables of input and
 * exact output, and the helper that picks one of three values by quality level. The formatters
 * come in two forms, one returning a new string and one writing into the caller's. Only the
 * quality test touches shared state, Config::Quality.
 */
#include "game/core/Config.h"
#include "game/core/Utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

struct SecondsCase {
    float seconds;
    int size;
    const char* expected;
    const char* why;
};

TEST(UtilsFormat, FormatSecondsTable) {
    // 83.456 s is one minute and 23 s, and the remaining .456 is cut to 45 hundredths. The size
    // argument only ends up inside the tag.
    const SecondsCase cases[] = {
        {83.456f, 35, "01:23.<size=35>45</size>", "hundredths truncated, not rounded"},
        {0.0f, 35, "00:00.<size=35>00</size>", "zero keeps two digits each"},
        {-3.5f, 35, "00:00.<size=35>00</size>", "negative durations read as zero"},
        {6000.0f, 35, "100:00.<size=35>00</size>", "100 minutes: minutes grow past two digits"},
        {59.99f, 22, "00:59.<size=22>99</size>", "the size goes into the tag"},
        {60.0f, 22, "01:00.<size=22>00</size>", "a whole minute"},
        {NAN, 35, "00:00.<size=35>00</size>", "not a number reads as zero"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::FormatSeconds(c.seconds, c.size), c.expected) << c.why;
}

TEST(UtilsFormat, FormatSecondsHugeValueDoesNotOverflow) {
    std::string s = Utils::FormatSeconds(1e30f, 35);
    // A value this large fits no integer type; a conversion that wrapped round would show as a
    // minus sign.
    EXPECT_EQ(s.find('-'), std::string::npos) << s;
}

struct NumberCase {
    long long number;
    const char* expected;
};

TEST(UtilsFormat, FormatSpaceNumberTable) {
    // LLONG_MIN has no positive counterpart in long long, so negating it before grouping the
    // digits would overflow.
    const NumberCase cases[] = {
        {1234567, "1 234 567"}, {-4500, "-4 500"}, {0, "0"},     {999, "999"},
        {1000, "1 000"},        {-1, "-1"},        {100000, "100 000"},
        {LLONG_MIN, "-9 223 372 036 854 775 808"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::FormatSpaceNumber(c.number), c.expected) << c.number;
}

TEST(UtilsFormat, BufferOverloadsReuseTheirString) {
    std::string out;
    // 64 characters are more than either result needs, so an unchanged data pointer proves that
    // the buffer was reused and not allocated again.
    out.reserve(64);
    const char* data = out.data();
    Utils::FormatSeconds(out, 83.456f, 35);
    EXPECT_EQ(out, "01:23.<size=35>45</size>");
    Utils::FormatSpaceNumber(out, 1234567);
    EXPECT_EQ(out, "1 234 567");
    EXPECT_EQ(out.data(), data);
}

TEST(UtilsQuality, QualityToV3PicksByLevel) {
    const sky::Vector3 triple{500, 900, 1300};
    // -1 picks x and 0 picks y; every other level picks z, even one below -1 such as -5.
    const struct {
        int quality;
        float expected;
    } cases[] = {{-1, 500}, {0, 900}, {1, 1300}, {2, 1300}, {-5, 1300}};
    for (const auto& c : cases) {
        Config::Quality = c.quality;
        EXPECT_EQ(Utils::QualityToV3(triple), c.expected) << "quality " << c.quality;
    }
    // Puts the global level back to 0 for the tests that follow.
    Config::Quality = 0;
}

} // namespace

#pragma once
// Text formats every screen shares (run times, coin counts) and the pick of a per-quality value.
// The overloads that take `out` reuse its buffer, for displays refreshed every frame.
#include "engine/math/Vector.h"

#include <string>

class Utils {
public:
    Utils() = delete;

    /// "mm:ss.<size=N>hh</size>": minutes and seconds of at least two digits, hundredths in a
    /// size tag. Negative (or not-a-number) durations read as 0; 83.456 s gives 01:23 and 45.
    static std::string FormatSeconds(float seconds, int size);
    static void FormatSeconds(std::string& out, float seconds, int size);

    /// A whole number with a space between groups of thousands: 1234567 -> "1 234 567",
    /// -4500 -> "-4 500".
    static std::string FormatSpaceNumber(long long number);
    static void FormatSpaceNumber(std::string& out, long long number);

    /// The value of a (low, medium, high) triple for Config::Quality: x at -1, y at 0, z otherwise.
    static float QualityToV3(const sky::Vector3& values);
};

/*
 * Builds the display text for times and counts and picks per-quality values. The overloads that
 * return a string delegate to those that fill `out`, which replace its old contents.
 */
#include "game/core/Utils.h"

#include "game/core/Config.h"

#include <climits>
#include <cstdio>

std::string Utils::FormatSeconds(float seconds, int size) {
    std::string out;
    FormatSeconds(out, seconds, size);
    return out;
}

void Utils::FormatSeconds(std::string& out, float seconds, int size) {
    // Truncated hundredths; the cap keeps absurd inputs from overflowing the conversion.
    float scaled = seconds * 100.0f;
    long long n = 0;
    // NaN fails the first comparison as negatives do, leaving n at 0.
    if (scaled > 0.0f) n = scaled < float(INT_MAX) ? (long long)scaled : (long long)INT_MAX;
    // 83.456 s arrives as n = 8345: 1 minute, 2345 / 100 = 23 seconds, 45 hundredths.
    long long minutes = n / 6000, secs = (n % 6000) / 100, hundredths = n % 100;

    char buf[64];
    int len = std::snprintf(buf, sizeof buf, "%02lld:%02lld.<size=%d>%02lld</size>", minutes, secs, size,
                            hundredths);
    out.assign(buf, len > 0 ? size_t(len) : 0);
}

std::string Utils::FormatSpaceNumber(long long number) {
    std::string out;
    FormatSpaceNumber(out, number);
    return out;
}

void Utils::FormatSpaceNumber(std::string& out, long long number) {
    // Magnitude as unsigned so the most negative value has one too.
    unsigned long long mag = number < 0 ? 0ull - (unsigned long long)number : (unsigned long long)number;
    char digits[24];
    int nd = 0;
    // Digits come out lowest first; testing after the body gives 0 its one digit.
    do {
        digits[nd++] = char('0' + mag % 10);
        mag /= 10;
    } while (mag);

    out.clear();
    if (number < 0) out.push_back('-');
    for (int i = nd - 1; i >= 0; --i) {
        out.push_back(digits[i]);
        // i digits are still to come, so 4500 gets its space after the 4, at i = 3.
        if (i > 0 && i % 3 == 0) out.push_back(' ');
    }
}

float Utils::QualityToV3(const sky::Vector3& values) {
    if (Config::Quality == -1) return values.x;
    if (Config::Quality == 0) return values.y;
    return values.z;
}

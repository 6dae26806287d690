/*
 * Draws all its random values from one shared two-word state, so a seed fixes the whole sequence
 * and each extra draw shifts the results after it.
 */
#include "engine/core/Random.h"

namespace sky {
namespace {
// xoshiro128+-style generator seeded by splitmix64: the same stream on every platform.
uint64_t state0 = 0x9E3779B97F4A7C15ull, state1 = 0xD1B54A32D192ED03ull;

uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t next() {
    uint64_t s1 = state0;
    const uint64_t s0 = state1;
    const uint64_t result = s0 + s1;
    state0 = s0;
    s1 ^= s1 << 23;
    state1 = s1 ^ s0 ^ (s1 >> 18) ^ (s0 >> 5);
    return result;
}
} // namespace

void Random::seed(uint64_t s) {
    // splitmix advances s by reference, so the two words differ.
    state0 = splitmix(s);
    state1 = splitmix(s);
}

// Keeps the top 24 bits, which a float holds exactly; dividing by 2^24 - 1 makes both 0 and 1
// reachable.
float Random::value() { return float(next() >> 40) / float((1ull << 24) - 1); }

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

int Random::range(int lo, int hi) {
    // Also keeps the modulo below from dividing by zero.
    if (hi <= lo) return lo;
    return lo + int(next() % uint64_t(hi - lo));
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v{range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f)};
        // Points outside the sphere are redrawn, not scaled in, which keeps the density even.
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v{range(-1.f, 1.f), range(-1.f, 1.f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        if (v.sqrMagnitude() > 1e-4f) return v.normalized();
    }
}

} // namespace sky

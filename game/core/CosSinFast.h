#pragma once
// Sine and cosine from 1024-entry tables, for the periodic animators that run on many objects
// each frame. Accuracy is one table step (2π / 1024 rad); angles of any sign wrap first.
#include <array>

class CosSinFast {
public:
    CosSinFast() = delete;

    static constexpr int lookupTableSize = 1024;
    static inline std::array<float, lookupTableSize> mSin{};
    static inline std::array<float, lookupTableSize> mCos{};
    static inline float mconst = 0.0f; // table entries per radian

    /// Builds the tables (start-up does it once; the lookups build them if nobody did).
    static void InitTab();
    static float Sine(float radians) { return mSin[index(radians)]; }
    static float Cose(float radians) { return mCos[index(radians)]; }
    /// The table entry for an angle: floor of the angle wrapped into [0, 2π) times `mconst`.
    static int index(float radians);

private:
    static inline bool built_ = false;
};

#pragma once
// Game time. `deltaTime` is the frame's scaled time, or the fixed step inside fixedUpdate.
// A time scale of 0 stops game time, fixed steps, scheduled calls and routine waits; unscaled
// time goes on.

namespace sky {

class Time {
public:
    static float time() { return time_; }
    static float deltaTime() { return inFixed_ ? fixedDeltaTime_ : deltaTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void setFixedDeltaTime(float s) { fixedDeltaTime_ = s > 1e-4f ? s : 1e-4f; }
    static float timeScale() { return timeScale_; }
    static void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static float unscaledTime() { return unscaledTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedTime() { return fixedTime_; }
    static long frameCount() { return frameCount_; }
    static bool inFixedTimeStep() { return inFixed_; }
    /// Upper bound of fixed steps run in one frame; the rest of a long frame is dropped.
    static int maximumFixedStepsPerFrame() { return maxSteps_; }
    static void setMaximumFixedStepsPerFrame(int n) { maxSteps_ = n < 1 ? 1 : n; }
    /// Back to the state of a fresh process (tests, and a new Engine).
    static void reset();

private:
    friend class Engine;
    static inline float time_ = 0, deltaTime_ = 0, fixedDeltaTime_ = 0.02f, timeScale_ = 1;
    static inline float unscaledTime_ = 0, unscaledDeltaTime_ = 0, fixedTime_ = 0, accumulator_ = 0;
    static inline long frameCount_ = 0;
    static inline bool inFixed_ = false;
    static inline int maxSteps_ = 8;
};

inline void Time::reset() {
    time_ = deltaTime_ = unscaledTime_ = unscaledDeltaTime_ = fixedTime_ = accumulator_ = 0;
    fixedDeltaTime_ = 0.02f;
    timeScale_ = 1;
    frameCount_ = 0;
    inFixed_ = false;
    maxSteps_ = 8;
}

} // namespace sky

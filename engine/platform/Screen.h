#pragma once
// The device screen as the game sees it. The window or off-screen target sets the size; the
// density is the display's, or 0 when unknown.
//
// Use: app/ (or the render backend) calls `setSize` when the window or target is made and on
// every resize; game code reads `Screen::width()`, `height()`, `dpi()`. `setTargetFrameRate`,
// `setNeverSleep` and `setFullScreen` only record the setting for the window code to apply.
namespace sky {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    /// Dots per inch; 0 when the platform cannot tell.
    static float dpi() { return dpi_; }
    static void setSize(int w, int h) { width_ = w; height_ = h; }
    static void setDpi(float d) { dpi_ = d; }
    static bool neverSleep() { return neverSleep_; }
    static void setNeverSleep(bool on) { neverSleep_ = on; }
    static int targetFrameRate() { return targetFrameRate_; }
    static void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static bool fullScreen() { return fullScreen_; }
    static void setFullScreen(bool on) { fullScreen_ = on; }

private:
    static inline int width_ = 1280, height_ = 720;
    static inline float dpi_ = 0;
    static inline bool neverSleep_ = false;
    static inline int targetFrameRate_ = 60;
    static inline bool fullScreen_ = false;
};

} // namespace sky

#pragma once
// The OpenGL context the renderer draws with: an SDL2 window with a 3.3 core context, or an EGL
// context on Mesa's surfaceless platform (no display; frames live in framebuffer objects).
// `generation` changes with every context made, so GPU objects left from an older context are
// dropped without calling into a dead one.
#include <string>

struct SDL_Window;

namespace sky {

class GlContext {
public:
    ~GlContext();
    bool createWindow(const std::string& title, int w, int h, bool fullscreen, bool resizable, bool vsync);
    bool createOffscreen();
    void destroy();
    bool valid() const { return valid_; }
    bool isWindow() const { return window_ != nullptr; }
    bool isGLES() const { return gles_; }
    /// Drawable size of the window (pixels); false when not a window.
    bool drawableSize(int& w, int& h) const;
    float displayDpi() const;
    void swap();
    void setFullscreen(bool on);
    SDL_Window* window() const { return window_; }

    static unsigned generation() { return generation_; }
    /// True while the context of `gen` is current and alive.
    static bool alive(unsigned gen) { return gen == generation_ && live_; }

private:
    SDL_Window* window_ = nullptr;
    void* sdlContext_ = nullptr;
    void* eglDisplay_ = nullptr;
    void* eglContext_ = nullptr;
    bool valid_ = false, gles_ = false, sdlVideo_ = false;
    static inline unsigned generation_ = 0;
    static inline bool live_ = false;
};

} // namespace sky

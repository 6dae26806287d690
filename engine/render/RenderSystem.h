#pragma once
// The renderer as a frame system: `render()` draws every enabled camera (ascending depth) into
// its target, then lens flares and the screen-space batches of Draw2D on the main target, and
// presents. Add the UI system to the Engine before this one so its batches land in the same
// frame. Backends:
//   Window    SDL2 window, OpenGL 3.3 core (frames go through an FBO, so screenshots work)
//   Offscreen EGL surfaceless on Mesa (software rasteriser), no display needed
//   Null      no GL at all: cameras, particles and math still work, nothing is drawn
//   Auto      Window when a display is there, else Offscreen when a screenshot is wanted, else Null
// A window or EGL context that cannot be made falls back to Null with a log line.
#include "engine/core/Engine.h"

#include <memory>
#include <string>

namespace sky {

class Texture2D;
class RenderTexture;
class GlContext;
class GlRenderer;

enum class RenderBackend { Auto, Window, Offscreen, Null };

struct RenderConfig {
    RenderBackend backend = RenderBackend::Auto;
    int width = 1280, height = 720; // window size, or the off-screen frame size
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    bool screenshotWanted = false;  // Auto picks Offscreen without a display
    std::string title = "Skyrun";
};

struct RenderStats {
    int cameras = 0, drawCalls = 0, culled = 0, particles = 0, batches2D = 0;
};

class RenderSystem : public FrameSystem {
public:
    explicit RenderSystem(RenderConfig config = {});
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// The most recently created live RenderSystem (render textures read back through it).
    static RenderSystem* instance() { return instance_; }

    /// The backend in use (never Auto).
    RenderBackend backend() const { return backend_; }
    bool hasGpu() const { return backend_ == RenderBackend::Window || backend_ == RenderBackend::Offscreen; }
    int width() const { return width_; }
    int height() const { return height_; }

    void render() override;

    /// Writes the last frame (with the UI) to a PNG file. False on the Null backend or failure.
    bool screenshot(const std::string& path);
    /// Pixels of the last frame, resized to the frame. False without a GPU or a frame.
    bool readFrame(Texture2D& out);
    /// Renders one frame at w x h off the main target and writes it to a PNG file.
    bool renderToFile(const std::string& path, int w, int h);
    /// Off-screen frame size (Offscreen backend; a window follows its own size).
    void setSize(int w, int h);
    void setFullscreen(bool on);

    /// Waits until the GPU has finished the submitted work (benchmarks, timing).
    void finish();

    const RenderStats& stats() const { return stats_; }

    // Used by RenderTexture.
    bool readPixels(const RenderTexture& rt, Texture2D& dst, int x, int y);

private:
    void drawFrame(int w, int h);
    void syncSize();

    RenderConfig config_;
    RenderBackend backend_ = RenderBackend::Null;
    std::unique_ptr<GlContext> context_;
    std::unique_ptr<GlRenderer> gl_;
    int width_ = 0, height_ = 0;
    bool haveFrame_ = false;
    RenderStats stats_;
    static inline RenderSystem* instance_ = nullptr;
    RenderSystem* previous_ = nullptr;
};

} // namespace sky

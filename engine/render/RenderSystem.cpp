/*
 * Picks a backend at construction, owns the GL context and the renderer on top of it, and drives
 * frames through them. `gl_` is set only when a context and its shaders both work, so methods test
 * it to detect the null renderer. Window and off-screen frames are drawn into the renderer's main
 * target, which `readFrame` and `screenshot` read back later. The size is shared with cameras
 * through `Screen`, which therefore has to be set before drawing.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/core/RenderInterpolation.h"
#include "engine/platform/Screen.h"
#include "engine/render/Draw2D.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

#include <cstdlib>

namespace sky {

namespace {
// A variable that is set but empty counts as no display.
bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
// The renderer whose frames blend fixed-step motion: the one the frame loop drives.
const RenderSystem* interpolating = nullptr;
const char* backendName(RenderBackend b) {
    switch (b) {
    case RenderBackend::Window: return "window";
    case RenderBackend::Offscreen: return "off-screen";
    case RenderBackend::Null: return "null";
    default: return "auto";
    }
}
} // namespace

RenderSystem::RenderSystem(RenderConfig config) : config_(std::move(config)) {
    // Remembered so that destroying this system hands `instance()` back to the one before it.
    previous_ = instance_;
    instance_ = this;
    width_ = std::max(config_.width, 1);
    height_ = std::max(config_.height, 1);
    RenderBackend want = config_.backend;
    if (want == RenderBackend::Auto) {
        if (haveDisplay()) want = RenderBackend::Window;
        else want = config_.screenshotWanted ? RenderBackend::Offscreen : RenderBackend::Null;
    }
    if (want == RenderBackend::Window || want == RenderBackend::Offscreen) {
        context_ = std::make_unique<GlContext>();
        bool made = want == RenderBackend::Window
                        ? context_->createWindow(config_.title, width_, height_, config_.fullscreen,
                                                 config_.resizable, config_.vsync)
                        : context_->createOffscreen();
        // Auto without a usable window still gets pixels when a screenshot was asked for.
        if (!made && config_.backend == RenderBackend::Auto && want == RenderBackend::Window && config_.screenshotWanted) {
            want = RenderBackend::Offscreen;
            made = context_->createOffscreen();
        }
        if (made) {
            gl_ = std::make_unique<GlRenderer>(context_->isGLES());
            if (!gl_->ok()) {
                LOG_ERROR("render: shaders failed; using the null renderer");
                // `made` is cleared as well, so the fallback below also drops the context and
                // settles on Null.
                gl_.reset();
                made = false;
            }
        }
        if (!made) {
            LOG_WARN("render: " << backendName(want) << " renderer unavailable, falling back to the null renderer");
            gl_.reset();
            context_.reset();
            want = RenderBackend::Null;
        }
    }
    backend_ = want;
    if (backend_ == RenderBackend::Window) {
        // The window may have come out at another size than requested, so the real drawable size
        // is taken before `Screen` is told.
        syncSize();
        float dpi = context_->displayDpi();
        if (dpi > 0) Screen::setDpi(dpi);
    }
    Screen::setSize(width_, height_);
    Screen::setFullScreen(config_.fullscreen && backend_ == RenderBackend::Window);
}

RenderSystem::~RenderSystem() {
    gl_.reset(); // before the context, while its entry points are loaded
    context_.reset();
    if (instance_ == this) instance_ = previous_;
    if (interpolating == this) {
        interpolating = nullptr;
        RenderInterpolation::setActive(false);
    }
}

void RenderSystem::syncSize() {
    int w = 0, h = 0;
    // An empty drawable leaves the last good size in place, so width and height stay at least 1.
    if (context_ && context_->drawableSize(w, h) && w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    }
}

void RenderSystem::setSize(int w, int h) {
    // A window's size is polled in `render()`, which would overwrite a value set here.
    if (backend_ == RenderBackend::Window) return;
    width_ = std::max(w, 1);
    height_ = std::max(h, 1);
    Screen::setSize(width_, height_);
}

void RenderSystem::setFullscreen(bool on) {
    if (context_) context_->setFullscreen(on);
    Screen::setFullScreen(on && backend_ == RenderBackend::Window);
}

// Needs `gl_`; both callers return early without it. The scope object lives until the draw call
// has returned.
void RenderSystem::drawFrame(int w, int h) {
    RenderInterpolation::DrawScope drawnPoses;
    gl_->drawFrame(w, h, stats_);
    haveFrame_ = true;
}

void RenderSystem::render() {
    if (!gl_) {
        stats_ = {};
        // The queued 2D batches are dropped even though nothing draws them, or they would carry
        // over into later frames.
        Draw2D::clear();
        return;
    }
    // Claimed on the first real frame rather than at construction, so a system used only for
    // `renderToFile` never switches interpolation on.
    if (interpolating != this) {
        interpolating = this;
        RenderInterpolation::setActive(true);
    }
    if (backend_ == RenderBackend::Window) {
        syncSize();
        Screen::setSize(width_, height_);
    }
    drawFrame(width_, height_);
    Draw2D::clear();
    if (backend_ == RenderBackend::Window) {
        gl_->blitToWindow(width_, height_);
        context_->swap();
    } else {
        // Nothing presents an off-screen frame: without a flush the software rasteriser keeps
        // binning frame after frame into one growing scene (hundreds of MB over a run).
        gl::Flush();
    }
}

void RenderSystem::finish() {
    if (gl_) gl::Finish();
}

bool RenderSystem::readFrame(Texture2D& out) {
    if (!gl_ || !haveFrame_) {
        LOG_WARN("render: no frame to read (" << backendName(backend_) << " renderer)");
        return false;
    }
    // The size comes from the target, not from `width_` and `height_`, because `setSize` can
    // change those after the frame was drawn.
    const GpuTarget& t = gl_->mainTarget();
    if (out.width() != t.w || out.height() != t.h) out.resize(t.w, t.h, out.format());
    return gl_->readTarget(t, 0, 0, t.w, t.h, out);
}

bool RenderSystem::screenshot(const std::string& path) {
    if (!gl_) {
        LOG_WARN("render: screenshot " << path << " not taken: the null renderer draws nothing");
        return false;
    }
    // The starting size is irrelevant, since `readFrame` resizes the texture to the frame.
    Texture2D frame(1, 1, TextureFormat::RGB24);
    if (!readFrame(frame)) return false;
    if (!frame.savePNG(path)) return false;
    LOG_INFO("render: screenshot written to " << path);
    return true;
}

bool RenderSystem::renderToFile(const std::string& path, int w, int h) {
    if (!gl_) {
        LOG_WARN("render: " << path << " not rendered: the null renderer draws nothing");
        return false;
    }
    if (w <= 0 || h <= 0) return false;
    // Cameras size themselves from Screen, so the frame is drawn as if the screen were w x h.
    int sw = Screen::width(), sh = Screen::height();
    Screen::setSize(w, h);
    drawFrame(w, h);
    Texture2D frame(w, h, TextureFormat::RGB24);
    // Read back before the main target returns to its normal size below. A failed read skips the
    // file.
    bool ok = gl_->readTarget(gl_->mainTarget(), 0, 0, w, h, frame) && frame.savePNG(path);
    // Restored whether or not saving worked, so the next frame's cameras see the real screen size
    // again.
    Screen::setSize(sw, sh);
    gl_->resizeMain(width_, height_);
    haveFrame_ = false; // the main target was reallocated: no frame to show until the next render
    return ok;
}

bool RenderSystem::readPixels(const RenderTexture& rt, Texture2D& dst, int x, int y) {
    if (!gl_) return false;
    if (rt.renderedFrames() == 0) {
        LOG_WARN("render: readPixels from a render texture nothing has rendered into");
        return false;
    }
    GpuTarget* t = gl_->targetFor(rt);
    if (!t) return false;
    // The size of `dst` sets how much is read, starting at `x`, `y`.
    return gl_->readTarget(*t, x, y, dst.width(), dst.height(), dst);
}

} // namespace sky

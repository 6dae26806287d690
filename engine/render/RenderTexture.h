#pragma once
// An off-screen colour + depth target a camera can render into; the OpenGL renderer makes the
// framebuffer on first use. Materials can show it like a texture (the car painter's live canvas).
#include <memory>

namespace sky {

class Texture2D;

class RenderTexture {
public:
    RenderTexture(int width, int height, bool depth = true) : width_(width), height_(height), depth_(depth) {}
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool hasDepth() const { return depth_; }

    /// Copies the last rendered pixels (from x, y, as large as `dst`) into `dst`'s CPU pixels and
    /// marks it for upload. False (and a log line) when nothing was rendered here or there is no GPU.
    bool readPixels(Texture2D& dst, int x = 0, int y = 0) const;
    /// Frames rendered into this target so far.
    unsigned renderedFrames() const { return rendered_; }
    void markRendered() { ++rendered_; }

    struct GpuState;
    GpuState* gpu() const { return gpu_.get(); }
    void setGpu(std::unique_ptr<GpuState, void (*)(GpuState*)> g) const { gpu_ = std::move(g); }

private:
    int width_, height_;
    bool depth_;
    unsigned rendered_ = 0;
    mutable std::unique_ptr<GpuState, void (*)(GpuState*)> gpu_{nullptr, nullptr};
};

} // namespace sky

#pragma once
// A texture with CPU pixels (RGB or RGBA, 8 bits per channel, row 0 at the bottom) that the
// renderer uploads on `apply`. JPEG encode/decode go through libjpeg-turbo.
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sky {

enum class TextureFormat { RGB24, RGBA32 };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };

class Texture2D {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int channels() const { return format_ == TextureFormat::RGBA32 ? 4 : 3; }
    std::string name;
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Repeat;
    bool mipmaps = true;

    Color getPixel(int x, int y) const;             // clamped to the edges
    Color getPixelBilinear(float u, float v) const; // u, v in 0..1
    void setPixel(int x, int y, Color c);            // ignored outside the texture
    void fill(Color c);
    uint8_t* data() { return pixels_.data(); }
    const uint8_t* data() const { return pixels_.data(); }
    size_t byteSize() const { return pixels_.size(); }
    /// Resizes and clears the pixels.
    void resize(int width, int height, TextureFormat format);
    /// Marks the CPU pixels for upload before the next draw that uses the texture.
    void apply() { ++revision_; }
    unsigned revision() const { return revision_; }

    /// JPEG bytes of the pixels (alpha dropped), quality 1..100.
    std::vector<uint8_t> encodeToJPG(int quality = 75) const;
    /// Decodes JPEG bytes into this texture (resizing it). On failure the texture is unchanged
    /// and false is returned.
    bool loadImage(const std::vector<uint8_t>& jpeg);
    /// Writes a PNG file; false on failure.
    bool savePNG(const std::string& path) const;
    /// PNG bytes of the pixels (empty on failure).
    std::vector<uint8_t> encodeToPNG() const;
    /// Largest side `loadImage` accepts; bigger images are refused as bad data.
    static constexpr int MaxDecodeSize = 8192;

    /// GPU-side state owned by the OpenGL renderer; opaque here.
    struct GpuState;
    GpuState* gpu() const { return gpu_.get(); }
    void setGpu(std::unique_ptr<GpuState, void (*)(GpuState*)> g) const; // a cache: const textures upload too

private:
    int width_, height_;
    TextureFormat format_;
    std::vector<uint8_t> pixels_;
    unsigned revision_ = 1;
    mutable std::unique_ptr<GpuState, void (*)(GpuState*)> gpu_{nullptr, nullptr};
};

} // namespace sky

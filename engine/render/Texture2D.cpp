/*
 * Holds pixels in one tightly packed byte array and converts them to and from image files. Pixel
 * edits change only that array; apply() raises the revision that tells the renderer to upload
 * again, and loadImage() calls it itself. The stored rows run bottom-up while JPEG and PNG rows
 * run top-down, so the encoders and the decoder flip the row order. Both image libraries report
 * fatal errors by a long jump, which lands in the setjmp branch of the running method, where the
 * library state is released.
 */
#include "engine/render/Texture2D.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace sky {

// The size and format members are declared before pixels_, so they are already set when channels()
// is used to size the array. Pixels start black, and opaque where there is an alpha channel.
Texture2D::Texture2D(int width, int height, TextureFormat format)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), format_(format),
      pixels_(size_t(width_) * size_t(height_) * size_t(channels()), 0) {
    if (format_ == TextureFormat::RGBA32)
        for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
}

Texture2D::~Texture2D() = default;

// Replacing the state runs the old deleter on the old state, so the call belongs where GPU objects
// may be released.
void Texture2D::setGpu(std::unique_ptr<GpuState, void (*)(GpuState*)> g) const { gpu_ = std::move(g); }

// Rounds to the nearest step after clamping: 0.5 becomes 128, and 1.7 becomes 255 instead of
// wrapping around.
static uint8_t toByte(float v) { return uint8_t(std::lround(Mathf::clamp01(v) * 255.0f)); }

Color Texture2D::getPixel(int x, int y) const {
    // An empty texture has no edge pixel to clamp to; without this check the index below would
    // read outside the array.
    if (width_ == 0 || height_ == 0) return Color::clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * size_t(channels())];
    return Color::fromBytes(p[0], p[1], p[2], channels() == 4 ? p[3] : 255);
}

// Texel centres lie at half steps, hence the 0.5 shift. With a width of 4, u = 0.5 gives fx = 1.5,
// an equal mix of columns 1 and 2. At u = 0, fx is -0.5 and getPixel() clamps both columns to 0,
// so the edge colour is returned. The wrap setting plays no part here.
Color Texture2D::getPixelBilinear(float u, float v) const {
    float fx = u * float(width_) - 0.5f, fy = v * float(height_) - 0.5f;
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - float(x0), ty = fy - float(y0);
    Color a = Color::lerp(getPixel(x0, y0), getPixel(x0 + 1, y0), tx);
    Color b = Color::lerp(getPixel(x0, y0 + 1), getPixel(x0 + 1, y0 + 1), tx);
    return Color::lerp(a, b, ty);
}

void Texture2D::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * size_t(channels())];
    p[0] = toByte(c.r); p[1] = toByte(c.g); p[2] = toByte(c.b);
    if (channels() == 4) p[3] = toByte(c.a);
}

void Texture2D::fill(Color c) {
    uint8_t v[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    int n = channels();
    // The array length is a multiple of n, so the last copy ends exactly at its end. For RGB only
    // the first three bytes of v are used.
    for (size_t i = 0; i < pixels_.size(); i += size_t(n)) std::memcpy(&pixels_[i], v, size_t(n));
}

// Old contents are not rescaled but replaced by black, opaque in RGBA. The revision stays
// unchanged until apply() is called.
void Texture2D::resize(int width, int height, TextureFormat format) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    format_ = format;
    pixels_.assign(size_t(width_) * size_t(height_) * size_t(channels()), 0);
    if (format_ == TextureFormat::RGBA32)
        for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
}

// ---- JPEG ------------------------------------------------------------------------------
// libjpeg reports fatal errors through error_exit, which must not return: jump back out.
namespace {
// mgr must stay the first member: libjpeg hands back a pointer to it, and jpegErrorExit() casts
// that pointer to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};
void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    // The message is formatted before the jump because the setjmp branch logs it after destroying
    // the libjpeg object.
    std::longjmp(err->jump, 1);
}
void jpegSilent(j_common_ptr, int) {}
} // namespace

std::vector<uint8_t> Texture2D::encodeToJPG(int quality) const {
    std::vector<uint8_t> out;
    if (width_ == 0 || height_ == 0) return out;
    jpeg_compress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    std::vector<uint8_t> row(size_t(width_) * 3);
    // setjmp returns 0 when first called and 1 when jpegErrorExit() jumps back, so this branch
    // runs only after a fatal error.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(mem);
        LOG_ERROR("texture: JPEG encode failed: " << err.message);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = JDIMENSION(width_);
    cinfo.image_height = JDIMENSION(height_);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // Values outside 1 to 100 are clamped, so a quality of 0 encodes as 1.
    jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    int n = channels();
    while (cinfo.next_scanline < cinfo.image_height) {
        // JPEG rows run top-down; ours bottom-up.
        int y = height_ - 1 - int(cinfo.next_scanline);
        const uint8_t* src = &pixels_[size_t(y) * size_t(width_) * size_t(n)];
        // Copies three bytes per pixel while stepping n in the source, which drops alpha from
        // RGBA. For RGB it is a plain row copy.
        for (int x = 0; x < width_; ++x) std::memcpy(&row[size_t(x) * 3], src + size_t(x) * size_t(n), 3);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    out.assign(mem, mem + memSize);
    // The memory destination allocates its buffer with malloc and leaves it to the caller, so it
    // is freed here once its bytes are copied.
    std::free(mem);
    return out;
}

// Decodes into a local buffer and touches the members only after the last row has been read, which
// is why a failure leaves the texture as it was. The texture keeps its own format; only its size
// follows the image.
bool Texture2D::loadImage(const std::vector<uint8_t>& jpeg) {
    if (jpeg.empty()) {
        LOG_WARN("texture: empty image data, texture kept");
        return false;
    }
    jpeg_decompress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegSilent; // warnings on damaged data are not worth a log line each
    // Everything the error path unwinds past lives before setjmp.
    std::vector<uint8_t> decoded, row;
    int w = 0, h = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        LOG_WARN("texture: JPEG decode failed (" << err.message << "), texture kept");
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        LOG_WARN("texture: not a JPEG image, texture kept");
        return false;
    }
    // The header alone gives the size, so oversized images are refused before pixel memory is
    // allocated. At the limit, 8192 x 8192 in RGBA takes 256 MiB.
    if (int(cinfo.image_width) > MaxDecodeSize || int(cinfo.image_height) > MaxDecodeSize) {
        LOG_WARN("texture: JPEG of " << cinfo.image_width << "x" << cinfo.image_height
                                     << " is larger than allowed, texture kept");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Makes libjpeg convert greyscale and YCbCr images to three bytes per pixel, which the row
    // buffer and the copy below rely on.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    w = int(cinfo.output_width);
    h = int(cinfo.output_height);
    int n = channels();
    // Filling with 255 makes alpha opaque, since the copy below writes only the three colour bytes
    // of a pixel.
    decoded.assign(size_t(w) * size_t(h) * size_t(n), 255);
    row.assign(size_t(w) * 3, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        // The first decoded line is the top one: with h = 4, scanline 0 goes to row 3 and scanline
        // 3 to row 0.
        int y = h - 1 - int(cinfo.output_scanline);
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&cinfo, &r, 1);
        uint8_t* dst = &decoded[size_t(y) * size_t(w) * size_t(n)];
        for (int x = 0; x < w; ++x) std::memcpy(dst + size_t(x) * size_t(n), &row[size_t(x) * 3], 3);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    width_ = w;
    height_ = h;
    pixels_ = std::move(decoded);
    apply();
    return true;
}

// ---- PNG -------------------------------------------------------------------------------
namespace {
// libpng calls this with successive chunks; the pointer is the vector that encodeToPNG()
// registered, so the file grows in memory.
void pngWrite(png_structp png, png_bytep data, png_size_t len) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + len);
}
// Nothing is buffered between libpng and the vector, so there is nothing to flush.
void pngFlush(png_structp) {}
} // namespace

std::vector<uint8_t> Texture2D::encodeToPNG() const {
    std::vector<uint8_t> out;
    if (width_ == 0 || height_ == 0) return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    // The null test comes first, so a failed info allocation shares the cleanup with errors that
    // libpng raises later. Returning an empty vector discards a partly written image.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        LOG_ERROR("texture: PNG encode failed");
        return {};
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, png_uint_32(width_), png_uint_32(height_), 8,
                 channels() == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    size_t stride = size_t(width_) * size_t(channels());
    for (int y = height_ - 1; y >= 0; --y)
        png_write_row(png, const_cast<png_bytep>(&pixels_[size_t(y) * stride]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool Texture2D::savePNG(const std::string& path) const {
    std::vector<uint8_t> bytes = encodeToPNG();
    // Leaving before fopen keeps a failed encode from truncating an existing file.
    if (bytes.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        LOG_ERROR("texture: cannot write " << path);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may fail to reach the disk only at this point.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) LOG_ERROR("texture: short write to " << path);
    return ok;
}

} // namespace sky

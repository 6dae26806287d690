// Texture2D pixels, JPEG round trips and damaged data, PNG output, Draw2D batching.
#include "engine/core/Log.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureGen.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>

namespace sky {

TEST(Texture2DTest, PixelsAreClampedOnReadAndIgnoredOutside) {
    Texture2D t(4, 2, TextureFormat::RGB24);
    // Rows are packed without padding: 4 x 2 pixels of 3 bytes make 24.
    EXPECT_EQ(t.byteSize(), 4u * 2u * 3u);
    t.setPixel(3, 1, Color::red());
    t.setPixel(9, 9, Color::green()); // outside: ignored
    EXPECT_EQ(t.getPixel(3, 1), Color::red());
    // (50, 50) clamps to (3, 1), the last pixel, which is why that one was painted red; the rest
    // are still black.
    EXPECT_EQ(t.getPixel(50, 50), Color::red()) << "reads clamp to the edge";
    EXPECT_EQ(t.getPixel(0, 0), Color::black());
    unsigned rev = t.revision();
    t.apply();
    EXPECT_GT(t.revision(), rev);
}

TEST(Texture2DTest, JpegRoundTripStaysWithinTolerance) {
    auto src = TextureGen::noise(64, 48, 12, Color(0.2f, 0.4f, 0.8f), Color(0.9f, 0.7f, 0.1f));
    std::vector<uint8_t> jpg = src->encodeToJPG(90);
    ASSERT_GT(jpg.size(), 100u);
    // 0xFF 0xD8 is the start-of-image marker that opens a JPEG stream.
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
    // Starts far larger than the image, so the size checks below prove that loading resizes the
    // texture.
    Texture2D back(1024, 1024, TextureFormat::RGB24);
    ASSERT_TRUE(back.loadImage(jpg));
    ASSERT_EQ(back.width(), 64);
    ASSERT_EQ(back.height(), 48);
    double err = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            Color a = src->getPixel(x, y), b = back.getPixel(x, y);
            err += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
        }
    // The sum runs over 64 x 48 x 3 = 9216 channel values; a mean of 0.02 is about 5 steps of 255,
    // which leaves room for lossy coding.
    EXPECT_LT(err / (64 * 48 * 3), 0.02) << "mean channel error";
    // Orientation survives: row 0 stays at the bottom.
    Texture2D grad(8, 8, TextureFormat::RGB24);
    // Rows 0 to 3 are black and 4 to 7 white, so a vertical flip in either the encoder or the
    // decoder would swap the two samples read below.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) grad.setPixel(x, y, y < 4 ? Color::black() : Color::white());
    Texture2D g2(1, 1);
    ASSERT_TRUE(g2.loadImage(grad.encodeToJPG(95)));
    EXPECT_LT(g2.getPixel(4, 0).r, 0.2f);
    EXPECT_GT(g2.getPixel(4, 7).r, 0.8f);
    EXPECT_EQ(g2.format(), TextureFormat::RGBA32) << "decoding keeps the texture's format";
    EXPECT_FLOAT_EQ(g2.getPixel(4, 7).a, 1.0f);
}

TEST(Texture2DTest, DamagedJpegLeavesTextureUnchanged) {
    // Echo is a global switch, so it is off only while failures are expected and goes back on at
    // the end. An ASSERT placed in between would return early and leave it off for later tests.
    Log::setEcho(false);
    auto good = TextureGen::checker(32, 32, 4, Color::red(), Color::blue())->encodeToJPG();
    std::vector<uint8_t> truncatedHeader(good.begin(), good.begin() + 20);
    std::vector<uint8_t> garbage(500, 0x5A);
    std::vector<uint8_t> corruptBody = good;
    // Overwrites 40 bytes from one third of the way in, then drops the second half. For 900 bytes
    // that means 300 to 339 become 0xFF and everything from 450 on is gone.
    for (size_t i = corruptBody.size() / 3; i < corruptBody.size() / 3 + 40; ++i) corruptBody[i] = 0xFF;
    corruptBody.resize(corruptBody.size() / 2);
    struct Case { const char* what; std::vector<uint8_t> bytes; };
    const Case cases[] = {{"empty", {}}, {"garbage", garbage}, {"header cut short", truncatedHeader}};
    for (auto& c : cases) {
        Texture2D t(16, 16, TextureFormat::RGB24);
        t.fill(Color::green());
        // A failed load has to leave size, pixels and revision alone, so the texture may change
        // only once the data is known to decode.
        unsigned rev = t.revision();
        EXPECT_FALSE(t.loadImage(c.bytes)) << c.what;
        EXPECT_EQ(t.width(), 16) << c.what;
        EXPECT_EQ(t.getPixel(5, 5), Color::green()) << c.what;
        EXPECT_EQ(t.revision(), rev) << c.what;
    }
    // A body with damaged entropy data decodes with libjpeg's own concealment, or fails
    // cleanly; either way the call returns and the size is consistent.
    Texture2D t(16, 16, TextureFormat::RGB24);
    bool ok = t.loadImage(corruptBody);
    // The source was 32 x 32, so success must give that width and failure must keep the old 16.
    EXPECT_EQ(t.width(), ok ? 32 : 16);
    Log::setEcho(true);
}

TEST(Texture2DTest, SavePngWritesAFile) {
    auto t = TextureGen::stripes(16, 8, 2, Color::white(), Color::black());
    std::string path = ::testing::TempDir() + "render_stripes.png";
    ASSERT_TRUE(t->savePNG(path));
    std::ifstream f(path, std::ios::binary);
    char sig[8] = {};
    f.read(sig, 8);
    // A PNG signature starts with a non-text byte followed by the letters PNG, hence the offset of
    // 1.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::remove(path.c_str());
    Log::setEcho(false);
    EXPECT_FALSE(t->savePNG("/nonexistent-dir/x.png"));
    Log::setEcho(true);
}

TEST(Draw2DTest, MergesSameStateAndKeepsOrder) {
    // The batch list is static and shared by all tests in the process, so this one clears it on
    // the way in and on the way out.
    Draw2D::clear();
    Texture2D atlas(4, 4);
    Vertex2D tri[3] = {{0, 0, 0, 0, 0xffffffff}, {10, 0, 1, 0, 0xffffffff}, {0, 10, 0, 1, 0xffffffff}};
    Draw2D::submit(nullptr, tri, 3);
    Draw2D::submit(nullptr, tri, 3);
    Draw2D::submit(&atlas, tri, 3, true);
    Draw2D::setScissor(true, 1, 2, 3, 4);
    Draw2D::submit(&atlas, tri, 3, true);
    // The two untextured triangles merge into one batch of 6 vertices. The atlas with its alpha
    // mask opens the second, and the scissor alone opens the third, since texture and mask stay
    // the same.
    ASSERT_EQ(Draw2D::batchCount(), 3u);
    auto& b = Draw2D::batches();
    EXPECT_EQ(b[0].vertices.size(), 6u);
    EXPECT_TRUE(b[1].alphaMask);
    EXPECT_TRUE(b[2].scissor);
    EXPECT_EQ(b[2].scissorH, 4);
    Draw2D::clear();
    EXPECT_EQ(Draw2D::batchCount(), 0u);
    Draw2D::submit(nullptr, tri, 3);
    EXPECT_FALSE(Draw2D::batches()[0].scissor) << "clear resets the scissor";
    Draw2D::clear();
}

} // namespace sky

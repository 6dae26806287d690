// A headless program with no display renders the "RenderTest" scene off-screen and saves a PNG.
#include "content/test/RenderTestScene.h"
#include "engine/core/Core.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>
#include <cstdlib>

namespace sky {

TEST(RenderTestSceneTest, RendersOffscreenToPng) {
    SceneManager::reset(false);
    {
        Engine engine;
        RenderConfig cfg;
        cfg.backend = RenderBackend::Offscreen;
        cfg.width = 640;
        cfg.height = 360;
        RenderSystem renderer(cfg);
        // The renderer may come up with another backend than the one requested, so ask it rather
        // than cfg.
        if (renderer.backend() != RenderBackend::Offscreen)
            GTEST_SKIP() << "EGL surfaceless (Mesa) is not available on this machine";
        engine.addSystem(&renderer);
        content::registerRenderTestScene();
        ASSERT_TRUE(SceneManager::loadScene("RenderTest"));
        // Five steps of 1/30 s give about 0.17 s of scene time, by which particles must exist for
        // the last check.
        for (int i = 0; i < 5; ++i) engine.runFrame(1.0f / 30);
        const char* dir = std::getenv("SKYRUN_BINARY_DIR");
        std::string path = std::string(dir ? dir : ::testing::TempDir().c_str()) + "/render_test_scene.png";
        ASSERT_TRUE(renderer.screenshot(path));
        Texture2D img(1, 1);
        ASSERT_TRUE(renderer.readFrame(img));
        // The frame is not one flat colour: sky, ground and boxes differ.
        Color a = img.getPixel(320, 340), b = img.getPixel(320, 40);
        // Sums the differences of the three channels: 0.04 in each gives 0.12 and passes.
        EXPECT_GT(std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b), 0.1f);
        EXPECT_GT(renderer.stats().drawCalls, 10);
        EXPECT_GT(renderer.stats().particles, 0);
        // The engine was given a pointer to a local. The renderer, declared later, is destroyed
        // first, so it must be detached while both are alive.
        engine.removeSystem(&renderer);
    }
    // Runs after the block has destroyed renderer and engine.
    SceneManager::reset(false);
}

} // namespace sky

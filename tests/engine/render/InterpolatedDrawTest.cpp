// The renderer draws flagged objects between their fixed steps: the pixels of 60 Hz frames over
// 50 Hz steps move the same distance every frame. Only a renderer that draws turns this on.
#include "RenderTestSupport.h"

#include "engine/core/RenderInterpolation.h"

namespace sky::test {

namespace {

// Slides its object along x at a constant speed, in fixed steps only.
class StepSlider : public Component {
public:
    float speed = 24; // m/s
    void fixedUpdate() override { transform().translate({speed * Time::deltaTime(), 0, 0}, Space::World); }
};

// Mean column of the red pixels on the box's row, or -1 when none.
float redColumn(const Texture2D& img, int row) {
    float sum = 0;
    int n = 0;
    for (int x = 0; x < img.width(); ++x) {
        Color c = img.getPixel(x, row);
        if (c.r > 0.5f && c.g < 0.3f) {
            sum += float(x);
            ++n;
        }
    }
    return n ? sum / float(n) : -1.0f;
}

} // namespace

TEST_F(RenderTest, FlaggedBoxMovesTheSameNumberOfPixelsEveryFrame) {
    SKIP_WITHOUT_EGL(offscreen());
    engine->addSystem(renderer.get());
    Camera* cam = camera({0, 0, -20}, {0, 0, 0});
    GameObject* flagged = box({-8, 1.5f, 0}, {1, 1, 1}, Color::red());
    flagged->addComponent<StepSlider>();
    flagged->addComponent<RenderInterpolation>();
    GameObject* plain = box({-8, -1.5f, 0}, {1, 1, 1}, Color::red());
    plain->addComponent<StepSlider>();
    const int flaggedRow = int(cam->worldToScreenPoint({0, 1.5f, 0}).y);
    const int plainRow = int(cam->worldToScreenPoint({0, -1.5f, 0}).y);
    const float perFrame = (cam->worldToScreenPoint({24.0f / 60, 0, 0}).x - cam->worldToScreenPoint({0, 0, 0}).x);

    std::vector<float> flaggedAt, plainAt;
    auto img = std::make_unique<Texture2D>(1, 1, TextureFormat::RGB24);
    for (int f = 0; f < 14; ++f) {
        engine->runFrame(1.0f / 60);
        ASSERT_TRUE(renderer->readFrame(*img));
        flaggedAt.push_back(redColumn(*img, flaggedRow));
        plainAt.push_back(redColumn(*img, plainRow));
    }
    EXPECT_TRUE(RenderInterpolation::active());
    int plainRepeats = 0;
    for (size_t k = 3; k < flaggedAt.size(); ++k) {
        ASSERT_GE(flaggedAt[k - 1], 0.0f);
        EXPECT_NEAR(flaggedAt[k] - flaggedAt[k - 1], perFrame, 1.0f) << "frame " << k;
        plainRepeats += plainAt[k] == plainAt[k - 1];
    }
    EXPECT_GE(plainRepeats, 1); // unflagged: a step's stride, or the same pixels again
    engine->removeSystem(renderer.get());
    renderer.reset();
    EXPECT_FALSE(RenderInterpolation::active());
}

TEST_F(RenderTest, NullRendererLeavesInterpolationOff) {
    RenderConfig cfg;
    cfg.backend = RenderBackend::Null;
    renderer = std::make_unique<RenderSystem>(cfg);
    engine->addSystem(renderer.get());
    engine->runFrame(1.0f / 60);
    EXPECT_FALSE(RenderInterpolation::active());
    engine->removeSystem(renderer.get());
}

} // namespace sky::test

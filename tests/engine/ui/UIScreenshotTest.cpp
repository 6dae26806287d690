// A canvas drawn by the real OpenGL renderer off screen (EGL surfaceless, Mesa): the run clock
// with its size-tagged hundredths, an orange rich-text line, a gauge and a button. Writes
// ui-screenshot.png into the build folder for a person to look at, and checks the pixels.
#include "UITestSupport.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

#include <cstdlib>

namespace sky::test {
namespace {

// Renders one UI frame with the off-screen OpenGL backend, saves it as a picture and counts
// coloured pixels in chosen rectangles. The fixture owns the UI system and the renderer, which the
// test registers with the engine before running the frame. The test is skipped when the font or
// the graphics context is not available. At 800 x 480 the canvas scale is 1, so the rectangles
// used to place elements also serve as pixel areas to check.
class UIScreenshot : public UITest {
protected:
    // The engine has to drop both systems before the renderer is freed and before the base class
    // destroys the engine. The renderer is still null if the test was skipped for want of a font.
    void TearDown() override {
        if (renderer) engine->removeSystem(renderer.get());
        engine->removeSystem(&ui);
        renderer.reset();
        UITest::TearDown();
    }
    UISystem ui;
    std::unique_ptr<RenderSystem> renderer;
};

// No pixel counts as both: white needs blue above 0.85, orange needs it below 0.3.
struct Count {
    int white = 0, orange = 0;
};

// The right and top edges are left out: x 60 with width 680 reads columns 60 to 739. The rectangle
// must lie inside the texture, as no bounds are checked here.
Count countColours(const Texture2D& t, Rect r) {
    Count n;
    for (int y = int(r.y); y < int(r.yMax()); ++y)
        for (int x = int(r.x); x < int(r.xMax()); ++x) {
            Color c = t.getPixel(x, y);
            if (c.r > 0.85f && c.g > 0.85f && c.b > 0.85f) ++n.white;
            // The green range keeps out pure red, which has none, and pure yellow, which has it
            // full.
            if (c.r > 0.85f && c.g > 0.45f && c.g < 0.8f && c.b < 0.3f) ++n.orange;
        }
    return n;
}

TEST_F(UIScreenshot, ClockAndOrangeRichTextOnACanvas) {
    if (Font::defaultFont().faceCount() == 0 || !Font::defaultFont().hasGlyph(U'时'))
        GTEST_SKIP() << "no CJK font installed (Debian package fonts-wqy-microhei)";
    RenderConfig cfg;
    cfg.backend = RenderBackend::Offscreen;
    cfg.width = 800;
    cfg.height = 480;
    // The renderer may end up on a different backend from the one asked for, so the outcome is
    // read back before anything relies on it.
    renderer = std::make_unique<RenderSystem>(cfg);
    if (renderer->backend() != RenderBackend::Offscreen)
        GTEST_SKIP() << "RenderSystem could not open an EGL surfaceless context here";
    Screen::setSize(800, 480);
    engine->addSystem(&ui);
    engine->addSystem(renderer.get());

    auto* root = canvas("CanvasUI");
    // Made first, so the later siblings, both text lines among them, are drawn over it.
    image(root, "Panel", Rect(40, 260, 720, 190), Color(0.08f, 0.12f, 0.25f, 0.9f));
    auto* timeObj = node(root, "Time", Rect(60, 370, 680, 60));
    auto* time = timeObj->addComponent<Text>();
    time->fontSize = 48;
    time->color = Color::white();
    time->alignment = TextAnchor::MiddleLeft;
    time->setText("时间 01:23.<size=35>45</size>");
    auto* lineObj = node(root, "Air", Rect(60, 270, 680, 90));
    auto* line = lineObj->addComponent<Text>();
    line->fontSize = 26;
    line->color = Color::white();
    line->setText("空中控制 : 在半空中，使用 <color=orange>制动踏板</color> 使车辆减速\n"
                  "<color=orange><size=20>RS: 1</size></color>");

    // Its light blue has too little red to count as white or orange.
    auto* gauge = image(root, "Nos", Rect(60, 60, 160, 160), Color(0.2f, 0.8f, 1.0f, 1));
    gauge->type = ImageType::Filled;
    gauge->fillMethod = FillMethod::Radial360;
    gauge->fillOrigin = FillOrigin::RadialTop;
    // Fills 252 of the 360 degrees, starting from the top.
    gauge->fillAmount = 0.7f;
    Button* bt = button(root, "btRetry", Rect(500, 80, 220, 70));
    bt->gameObject().getComponent<Image>()->color = Color::fromBytes(33, 126, 221, 210);
    auto* label = GameObject::create("Text", &bt->transform());
    label->addComponent<UIRect>()->stretch();
    auto* lt = label->addComponent<Text>();
    lt->fontSize = 30;
    lt->color = Color::white();
    lt->alignment = TextAnchor::MiddleCenter;
    lt->setText("重试");

    engine->runFrame(1.0f / 60);
    const char* dir = std::getenv("SKYRUN_BINARY_DIR");
    // Building a std::string from a null pointer is undefined, so an unset variable is replaced by
    // /tmp first.
    std::string path = std::string(dir ? dir : "/tmp") + "/ui-screenshot.png";
    ASSERT_TRUE(renderer->screenshot(path)) << path;
    std::printf("screenshot: %s\n", path.c_str());

    // Starts at 1 x 1; readFrame gives it the size of the rendered frame, which the width check
    // confirms.
    Texture2D frame(1, 1);
    ASSERT_TRUE(renderer->readFrame(frame));
    ASSERT_EQ(frame.width(), 800);
    Count clock = countColours(frame, Rect(60, 370, 680, 60));
    EXPECT_GT(clock.white, 300) << "the clock is drawn in white";
    Count air = countColours(frame, Rect(60, 270, 680, 90));
    EXPECT_GT(air.orange, 100) << "the tagged words are orange";
    EXPECT_GT(air.white, 300);
    // Lies below the panel and the gauge and to the left of the button, so any bright pixel here
    // would be stray drawing.
    Count empty = countColours(frame, Rect(300, 20, 150, 30));
    EXPECT_EQ(empty.white + empty.orange, 0) << "nothing drawn where there is no element";
    // Five pixels in from the button's corner at (500, 80), well away from the centred label.
    Color buttonFace = frame.getPixel(505, 85);
    // Blue 221 at alpha 210 over black comes to 0.867 * 0.824, about 0.71.
    EXPECT_NEAR(buttonFace.b, 221 / 255.0f * 210 / 255.0f, 0.08f) << "button face blended over black";
}

} // namespace
} // namespace sky::test

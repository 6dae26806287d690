// What the UI submits to Draw2D: screen textures first, canvases by sort order with elements in
// hierarchy order, the immediate layer last; hidden and disabled elements draw nothing; group
// alpha fades; texts come from the font atlas as alpha masks.
#include "UITestSupport.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/ScreenTexture.h"
#include "engine/ui/ScrollList.h"

namespace sky::test {
namespace {

/// The colour of every quad submitted this frame, in order.
std::vector<uint32_t> quadColours() {
    std::vector<uint32_t> out;
    for (size_t b = 0; b < Draw2D::batchCount(); ++b) {
        const auto& v = Draw2D::batches()[b].vertices;
        // Quads come as 6 vertices, and the first one's colour stands for the whole quad.
        for (size_t i = 0; i + 5 < v.size(); i += 6) out.push_back(v[i].rgba);
    }
    return out;
}

class UIDraw : public UITest {};

TEST_F(UIDraw, OrderOfLayersAndHierarchyAndWhatIsSkipped) {
    const Color magenta(1, 0, 1), cyan(0, 1, 1), yellow(1, 1, 0);
    // The canvas with the higher sort order is created first, so creation order alone would give
    // the wrong sequence.
    auto* upper = canvas("Upper", 1);
    auto* lower = canvas("Lower", 0);
    Image* red = image(upper, "Red", Rect(0, 0, 100, 100), Color::red());
    image(&red->gameObject(), "Green", Rect(10, 10, 20, 20), Color::green());
    // Yellow is used only for the two images that must not appear, one on an inactive object and
    // one with its component disabled, so any yellow in the result points at them.
    image(upper, "Inactive", Rect(0, 0, 10, 10), yellow)->gameObject().setActive(false);
    image(upper, "Disabled", Rect(0, 0, 10, 10), yellow)->setEnabled(false);
    Image* faded = image(upper, "Faded", Rect(200, 0, 10, 10), Color::white());
    faded->gameObject().addComponent<CanvasGroup>()->alpha = 0.5f;
    image(lower, "Blue", Rect(0, 0, 800, 480), Color::blue());
    // Created after all the canvas images and still expected first in the list.
    auto* pad = GameObject::create("Pad")->addComponent<ScreenTexture>();
    pad->pixelInset = Rect(40, 32, 217.8f, 237.6f);
    pad->color = magenta;
    auto* hiddenPad = GameObject::create("Hidden")->addComponent<ScreenTexture>();
    hiddenPad->pixelInset = Rect(0, 0, 10, 10);
    hiddenPad->visible = false;

    // Called before drawAll() and still expected last, because the call is only recorded here and
    // submitted after the canvases.
    UIImmediate::drawTexture(Rect(0, 0, 5, 5), nullptr, cyan);
    UISystem::drawAll();
    // Comparing the full list checks order and absence at once. The group's alpha of 0.5 turns the
    // white image into white at half alpha.
    EXPECT_EQ(quadColours(), (std::vector<uint32_t>{magenta.toRGBA8(), Color::blue().toRGBA8(),
                                                    Color::red().toRGBA8(), Color::green().toRGBA8(),
                                                    Color(1, 1, 1, 0.5f).toRGBA8(), cyan.toRGBA8()}));
    // The screen texture keeps its pixel rectangle.
    const Vertex2D& corner = Draw2D::batches()[0].vertices[0];
    EXPECT_FLOAT_EQ(corner.x, 40);
    EXPECT_FLOAT_EQ(corner.y, 32);
}

TEST_F(UIDraw, ScrollListClipsItsContentWithAScissor) {
    Screen::setSize(1600, 960); // canvas scale 2
    auto* c = canvas();
    auto* list = node(c, "List", Rect(100, 100, 200, 100));
    list->addComponent<ScrollList>();
    // The row reaches from -50 to 250 in a list only 100 high, so it needs clipping at both ends.
    image(list, "Row", Rect(0, -50, 200, 300));
    image(c, "After", Rect(0, 0, 10, 10));
    UISystem::drawAll();
    // Both images are plain, so it is the change of scissor that splits them into two batches.
    ASSERT_EQ(Draw2D::batchCount(), 2u);
    const Draw2DBatch& clipped = Draw2D::batches()[0];
    EXPECT_TRUE(clipped.scissor);
    // The scissor is in screen pixels: at scale 2 the list's rectangle of 100, 100, 200, 100
    // becomes 200, 200, 400, 200.
    EXPECT_EQ(clipped.scissorX, 200);
    EXPECT_EQ(clipped.scissorY, 200);
    EXPECT_EQ(clipped.scissorW, 400);
    EXPECT_EQ(clipped.scissorH, 200);
    EXPECT_FALSE(Draw2D::batches()[1].scissor) << "the clip ends with the list";
}

TEST_F(UIDraw, RotatedImmediateTextureTurnsClockwise) {
    // The pivot is the centre of the rectangle, so the bottom-left corner is at (-10, -10) from
    // it. With y upwards a clockwise quarter turn takes (x, y) to (y, -x), here (-10, 10), which
    // lands on (100, 120).
    UIImmediate::drawTextureRotated(Rect(100, 100, 20, 20), nullptr, 90, Vector2(110, 110));
    UISystem::drawAll();
    ASSERT_EQ(Draw2D::batchCount(), 1u);
    const Vertex2D& bottomLeft = Draw2D::batches()[0].vertices[0];
    // A quarter turn clockwise takes the bottom-left corner to the top-left.
    EXPECT_NEAR(bottomLeft.x, 100, 1e-3);
    EXPECT_NEAR(bottomLeft.y, 120, 1e-3);
    // Ending a frame keeps the recorded calls and only beginFrame() drops them. Draw2D::clear()
    // empties the submitted batches alone, so drawAll() can submit the same calls again.
    UIImmediate::endFrame();
    Draw2D::clear();
    UISystem::drawAll();
    EXPECT_EQ(Draw2D::batchCount(), 1u) << "a redraw between frames (a screenshot) still shows them";
    UIImmediate::beginFrame();
    Draw2D::clear();
    UISystem::drawAll();
    EXPECT_EQ(Draw2D::batchCount(), 0u) << "immediate calls last one frame";
}

TEST_F(UIDraw, TextDrawsFromTheAtlasAndKeepsItsLayoutWhileSteady) {
    if (Font::defaultFont().faceCount() == 0) GTEST_SKIP() << "no font installed under /usr/share/fonts";
    auto* c = canvas();
    auto* obj = node(c, "Text", Rect(0, 0, 400, 100));
    auto* text = obj->addComponent<Text>();
    text->fontSize = 30;
    text->setText("关卡 <color=orange>13</color>/13");
    UISystem::drawAll();
    ASSERT_GE(Draw2D::batchCount(), 1u);
    const Draw2DBatch& b = Draw2D::batches()[0];
    EXPECT_TRUE(b.alphaMask);
    EXPECT_EQ(b.texture, Font::defaultFont().page(0));
    // Two glyphs of 关卡, two in the tag and three of /13 make 7; the space and the tags give no
    // quad.
    EXPECT_EQ(b.vertices.size(), 7u * 6u) << "one quad per visible glyph";

    const TextLayout* first = &text->layoutFor(400, 100, 1);
    // Copies the width out at once, so later checks do not depend on the pointer still being valid
    // after another draw.
    float width = first->lines[0].width;
    Draw2D::clear();
    UISystem::drawAll();
    // Exact equality is meant: the same text in the same box must give the very same width after a
    // redraw.
    EXPECT_EQ(text->layoutFor(400, 100, 1).lines[0].width, width);
    EXPECT_NEAR(text->preferredWidth(), width, 0.5f);
    text->setText("关卡");
    // New text must replace the kept layout even though box and scale are unchanged; a stale one
    // would still report the old width.
    EXPECT_LT(text->layoutFor(400, 100, 1).lines[0].width, width);
}

} // namespace
} // namespace sky::test

// The press-and-hold and the confirm buttons.
#include "ControlsTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/controls/ConfirmClickButton.h"
#include "game/controls/LongClickButton.h"

namespace controls::test {
namespace {

using P = sky::TouchPhase;

// Tests a button that acts after being held long enough and one that asks for confirmation in a
// box, on a canvas made afresh for each test. The press-and-hold test calls the pointer handlers
// directly and lets frames supply the time. The confirm test sends scripted touches through the UI
// to click listeners it wires itself. Both count calls of onLongClick to tell whether the action
// ran.
class ButtonsTest : public ControlsTest {
protected:
    void SetUp() override {
        // The base SetUp resets the scene, so the canvas has to be created after it.
        ControlsTest::SetUp();
        canvas = sky::GameObject::create("Canvas");
        canvas->addComponent<sky::Canvas>();
    }
    sky::GameObject* button(const char* name, sky::Rect r, sky::GameObject* parent = nullptr) {
        auto* g = sky::GameObject::create(name, &(parent ? parent : canvas)->transform());
        g->addComponent<sky::UIRect>()->place({0, 0}, {r.x, r.y}, {r.width, r.height});
        g->addComponent<sky::Image>();
        g->addComponent<sky::Button>();
        return g;
    }
    sky::GameObject* canvas = nullptr;
};

TEST_F(ButtonsTest, LongPressActsOnlyAfterTheHoldTime) {
    struct Case { const char* what; int frames; float dt; bool acts; };
    // Eight steps of 0.125 add up to exactly 1.0 in binary floating point, so the second case
    // lands on the limit with no rounding error; 99 steps of 0.01 stop one frame short of it.
    const Case cases[] = {
        {"0.99 s", 99, 0.01f, false},
        {"1.0 s", 8, 0.125f, true},
    };
    for (const auto& c : cases) {
        auto* g = button("Hold", {100, 100, 80, 40});
        auto* fill = sky::GameObject::create("Fill", &g->transform());
        fill->addComponent<sky::UIRect>();
        auto* fillImage = fill->addComponent<sky::Image>();
        auto* hold = g->addComponent<LongClickButton>();
        hold->fillGo = fill;
        hold->fillImage = fillImage;
        hold->Reset();
        int acted = 0;
        hold->onLongClick.addListener([&] { ++acted; });
        EXPECT_FALSE(fill->activeSelf()) << c.what;

        hold->onPointerDown({});
        EXPECT_TRUE(fill->activeSelf()) << c.what;
        for (int i = 0; i < c.frames; ++i) frame(c.dt);
        EXPECT_NEAR(fillImage->fillAmount, std::min(1.0f, c.frames * c.dt), 1e-4f) << c.what;
        EXPECT_EQ(fillImage->color == hold->green, c.acts) << c.what << ": green exactly when full";
        hold->onPointerUp({});
        // Read after the release, so this shows one action per full hold but not whether it ran
        // during the hold or on letting go.
        EXPECT_EQ(acted, c.acts ? 1 : 0) << c.what;
        EXPECT_FALSE(fill->activeSelf()) << c.what;
        EXPECT_EQ(fillImage->fillAmount, 0) << c.what;
        EXPECT_EQ(fillImage->color, hold->red) << c.what;
        // The fill is a child of the button and goes with it, so the next case starts from new
        // objects.
        sky::GameObject::destroyImmediate(g);
    }
}

TEST_F(ButtonsTest, ConfirmBoxStaysForItsButtonsAndClosesOnEmptySpace) {
    auto* g = button("Quit", {10, 10, 80, 40});
    auto* box = sky::GameObject::create("Box", &canvas->transform());
    box->addComponent<sky::UIRect>()->stretch();
    auto* yes = button("Yes", {300, 200, 80, 40}, box);
    auto* no = button("No", {420, 200, 80, 40}, box);
    auto* confirm = g->addComponent<ConfirmClickButton>();
    confirm->goBox = box;
    confirm->btYes = yes;
    confirm->btNo = no;
    confirm->Reset();
    int acted = 0;
    confirm->onLongClick.addListener([&] { ++acted; });
    g->getComponent<sky::Button>()->onClick.addListener([confirm] { confirm->OnClick(); });
    yes->getComponent<sky::Button>()->onClick.addListener([confirm] { confirm->OnClickYes(); });
    frame();
    EXPECT_FALSE(box->activeSelf());

    auto tap = [&](float x, float y) {
        // Press and release are sampled in separate frames, so the UI sees one after the other.
        in.touch(1, x, y, P::Began);
        frame();
        in.touch(1, x, y, P::Ended);
        frame();
    };
    tap(50, 30);
    EXPECT_TRUE(confirm->isClicking);
    EXPECT_TRUE(box->activeSelf());
    in.touch(1, 340, 220, P::Began); // a press on yes keeps the box
    frame();
    EXPECT_TRUE(box->activeSelf());
    in.touch(1, 340, 220, P::Ended);
    frame();
    EXPECT_EQ(acted, 1);

    // This point lies outside all three buttons: the nearest, no, spans x 420 to 500 and y 200 to
    // 240.
    tap(700, 400); // empty space
    EXPECT_FALSE(confirm->isClicking);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(acted, 1) << "closing runs nothing";

    tap(50, 30);
    // The test wires no click listener to the no button, so its handler is called directly.
    confirm->OnClickNo();
    EXPECT_FALSE(box->activeSelf());
}

} // namespace
} // namespace controls::test

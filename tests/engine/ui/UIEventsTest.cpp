// Hit testing and pointer events: topmost wins, what is hidden or disabled is ignored, handler
// order, pointer-over-element, refused clicks, sliders, toggles, scroll lists, immediate buttons.
#include "UITestSupport.h"

#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"

namespace sky::test {
namespace {

// Builds small canvases on an 800 x 480 screen, feeds them made-up pointer events and checks what
// gets hit, clicked or dragged. Events go straight into UISystem by position or through its click
// calls, and the results come back through listeners, counters and component state. The string log
// returned here is a static shared by the whole file: Recorder and the listeners append to it, and
// the fixture empties it before each test. Expected coordinates follow from the reference
// rectangles times the canvas scale, with y growing upwards.
std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

// Sits beside a Button on the same object, so its entries in the shared log show when each pointer
// event reaches a second handler.
class Recorder : public Component, public PointerHandler {
public:
    // Prefix of the log entries; with the name "after" a press is logged as "after.down".
    std::string name = "rec";
    void onPointerDown(const PointerEvent&) override { events().push_back(name + ".down"); }
    void onPointerUp(const PointerEvent&) override { events().push_back(name + ".up"); }
    void onPointerClick(const PointerEvent&) override { events().push_back(name + ".click"); }
};

class UIEvents : public UITest {
protected:
    // The base set-up makes the fresh engine and UI. The log is static and outlives a test, so
    // entries from the previous one would break the exact comparisons unless cleared here.
    void SetUp() override {
        UITest::SetUp();
        events().clear();
    }
};

// The scale is the smaller of width / 800 and height / 480, so the whole reference screen stays
// visible. 1280 x 720 gives 1.6 and 1.5, hence 1.5; 2400 x 1080 gives 3 and 2.25, hence 2.25.
TEST_F(UIEvents, CanvasScaleFitsTheReferenceScreen) {
    auto* c = canvas()->getComponent<Canvas>();
    struct Case { int w, h; float scale; };
    for (Case k : {Case{800, 480, 1}, Case{1600, 960, 2}, Case{1280, 720, 1.5f}, Case{2400, 1080, 2.25f}}) {
        Screen::setSize(k.w, k.h);
        // Read straight after the resize with no frame run in between, so the scale has to follow
        // the screen size at once.
        EXPECT_FLOAT_EQ(c->scaleFactor(), k.scale) << k.w << "x" << k.h;
    }
}

TEST_F(UIEvents, RectsFollowAnchorsScaleAndPathsFindThem) {
    Screen::setSize(1600, 960); // canvas scale 2
    auto* root = canvas("CanvasMenu");
    auto* winLost = GameObject::create("WinLost", &root->transform());
    // The insets are reference pixels: at scale 2 they become 200 and 80 on each side, which
    // leaves 1200 x 800 of the 1600 x 960 screen.
    winLost->addComponent<UIRect>()->stretch(100, 40, 100, 40);
    // Offset from WinLost's corner: 200 + 10 * 2 = 220 across and 80 + 20 * 2 = 120 up, with a
    // size of 400 x 100. The stretched Text inside fills exactly that.
    auto* cp = node(winLost, "Cp", Rect(10, 20, 200, 50));
    auto* text = GameObject::create("Text", &cp->transform());
    text->addComponent<UIRect>()->stretch();
    text->addComponent<Text>()->setText("关卡");

    Transform* found = root->transform().find("WinLost/Cp/Text");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(UISystem::screenRectOf(found->gameObject()), Rect(220, 120, 400, 100));
    EXPECT_EQ(UISystem::screenRectOf(*winLost), Rect(200, 80, 1200, 800));

    // A local scale shrinks the element about its pivot (here its bottom-left corner).
    cp->transform().setLocalScale({0.5f, 0.5f, 1});
    // The corner stays at (220, 120) and 400 x 100 halves to 200 x 50. The scale is set on Cp but
    // read on its child, so it must pass down the hierarchy.
    EXPECT_EQ(UISystem::screenRectOf(found->gameObject()), Rect(220, 120, 200, 50));
    auto* centred = GameObject::create("Centred", &root->transform());
    // Canvas scale 2 and local scale 2 multiply, turning 100 into 400 pixels. Around the screen
    // centre (800, 480) that puts the bottom-left corner at (600, 280).
    centred->addComponent<UIRect>()->place({0.5f, 0.5f}, {0, 0}, {100, 100});
    centred->transform().setLocalScale({2, 2, 1});
    EXPECT_EQ(UISystem::screenRectOf(*centred), Rect(600, 280, 400, 400));
}

TEST_F(UIEvents, TopmostTargetWinsAndHiddenOnesAreIgnored) {
    auto* low = canvas("Low", 0);
    auto* high = canvas("High", 5);
    image(low, "Back", Rect(0, 0, 400, 400));
    image(low, "Front", Rect(0, 0, 200, 200));
    // Covers 150 to 250 on both axes, so the probe at (160, 160) lies inside all three images and
    // shows which one wins.
    auto* over = image(high, "Over", Rect(150, 150, 100, 100));
    // Turns a miss into the word "none", so a null result can be compared and printed like a name.
    auto hit = [](float x, float y) {
        GameObject* g = UISystem::raycast({x, y});
        return g ? g->name() : std::string("none");
    };
    EXPECT_EQ(hit(50, 50), "Front") << "later sibling draws on top";
    EXPECT_EQ(hit(300, 300), "Back");
    EXPECT_EQ(hit(160, 160), "Over") << "higher sort order wins though made later";
    EXPECT_EQ(hit(600, 50), "none");

    over->raycastTarget = false;
    EXPECT_EQ(hit(160, 160), "Front");
    over->raycastTarget = true;
    over->setEnabled(false);
    EXPECT_EQ(hit(160, 160), "Front") << "a disabled image is not hit";
    over->setEnabled(true);
    over->gameObject().setActive(false);
    EXPECT_EQ(hit(160, 160), "Front") << "an inactive object is not hit";
    // The canvas is switched off before the object is made active again, so at the next probe the
    // disabled canvas is the one remaining reason for Over to be missed.
    high->getComponent<Canvas>()->setEnabled(false);
    over->gameObject().setActive(true);
    EXPECT_EQ(hit(160, 160), "Front") << "a disabled canvas is not hit";

    // The group sits on Front alone, so the ray passes through it and lands on its sibling Back.
    auto* group = low->transform().find("Front")->gameObject().addComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(hit(50, 50), "Back") << "a group that lets rays through";
}

TEST_F(UIEvents, PressBubblesToTheButtonAndHandlersRunInOrder) {
    auto* c = canvas();
    int clicks = 0;
    Button* b = button(c, "Bt", Rect(100, 100, 200, 80), &clicks);
    // Added after the Button, so for each event the Button's own handler runs first and the
    // Recorder second.
    b->gameObject().addComponent<Recorder>()->name = "after";
    // Covers x 110 to 210 and y 110 to 140 on screen, so the tap at (120, 115) lands on the text
    // and has to climb to the parent to find a handler.
    auto* label = node(&b->gameObject(), "Text", Rect(10, 10, 100, 30));
    label->addComponent<Text>()->setText("重试");
    // Called from within the Button's click handling, which is why "onClick" is logged ahead of
    // "after.click".
    b->onClick.addListener([] { events().push_back("onClick"); });

    tap({120, 115}); // on the label, which has no handler of its own
    EXPECT_EQ(clicks, 1);
    // Each event reaches every handler on the object before the next event.
    EXPECT_EQ(events(), (std::vector<std::string>{"after.down", "after.up", "onClick", "after.click"}));
    EXPECT_EQ(UISystem::currentSelectedGameObject(), &b->gameObject());

    // Released off the button: up, but no click.
    events().clear();
    UISystem::pointerEvent(0, {150, 150}, TouchPhase::Began);
    // The button spans x 100 to 300 and y 100 to 180, so the finger has left it. The object that
    // took the press still gets the up event, but the click needs the release to be over it.
    UISystem::pointerEvent(0, {600, 400}, TouchPhase::Moved);
    UISystem::pointerEvent(0, {600, 400}, TouchPhase::Ended);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events(), (std::vector<std::string>{"after.down", "after.up"}));

    // A press on empty space clears the selection.
    tap({700, 400});
    EXPECT_EQ(UISystem::currentSelectedGameObject(), nullptr);
}

// Each case spoils a fresh button in one way, then tries it through UISystem::click and again with
// a tap. Both routes must refuse in the same cases; the untouched first case proves that the
// set-up itself can be clicked.
TEST_F(UIEvents, ClickIsRefusedWhenTheButtonCannotBePressed) {
    struct Case {
        const char* why;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer.
        void (*spoil)(Button&);
    };
    const Case cases[] = {
        {"pressable", [](Button&) {}},
        {"not interactable", [](Button& b) { b.interactable = false; }},
        {"button disabled", [](Button& b) { b.setEnabled(false); }},
        {"object inactive", [](Button& b) { b.gameObject().setActive(false); }},
        {"parent inactive", [](Button& b) { b.transform().parent()->gameObject().setActive(false); }},
        {"group not interactable",
         [](Button& b) { b.transform().parent()->gameObject().addComponent<CanvasGroup>()->interactable = false; }},
        {"group lets clicks through",
         [](Button& b) { b.transform().parent()->gameObject().addComponent<CanvasGroup>()->blocksRaycasts = false; }},
        {"group faded out", [](Button& b) { b.transform().parent()->gameObject().addComponent<CanvasGroup>()->alpha = 0; }},
        {"off screen", [](Button& b) { b.gameObject().getComponent<UIRect>()->anchoredPosition = {900, 0}; }},
        {"canvas disabled", [](Button& b) { b.transform().root().gameObject().getComponent<Canvas>()->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        // A new canvas for each case, destroyed at the end of the round. Otherwise a spoiled group
        // or a leftover button would affect the next case.
        auto* root = canvas();
        auto* panel = node(root, "Panel", Rect(0, 0, 800, 480));
        int clicks = 0;
        Button* b = button(panel, "Bt", Rect(100, 100, 100, 50), &clicks);
        c.spoil(*b);
        bool pressable = std::string(c.why) == "pressable";
        EXPECT_EQ(UISystem::click(*b), pressable) << c.why;
        // For the pressable case the count runs 1 after the direct click and 2 after the tap; any
        // refused case stays at 0 through both.
        EXPECT_EQ(clicks, pressable ? 1 : 0) << c.why;
        // The middle of the button's original place, x 100 to 200 and y 100 to 150. In the
        // off-screen case the button has moved away, so this tap finds nothing to click.
        tap({150, 125});
        EXPECT_EQ(clicks, pressable ? 2 : 0) << c.why << " (by finger)";
        GameObject::destroyImmediate(root);
    }
}

TEST_F(UIEvents, DisabledButtonStillCoversWhatIsBehindIt) {
    auto* c = canvas();
    int backClicks = 0, frontClicks = 0;
    button(c, "Back", Rect(0, 0, 400, 400), &backClicks);
    Button* front = button(c, "Front", Rect(0, 0, 100, 100), &frontClicks);
    // Still drawn on top and still hit, so it swallows the press at (50, 50) instead of passing it
    // to Back.
    front->interactable = false;
    tap({50, 50});
    EXPECT_EQ(frontClicks + backClicks, 0);
    // The result tells whether a click was carried out: false over the refusing button as well as
    // over empty space.
    EXPECT_FALSE(UISystem::clickAt({50, 50}));
    EXPECT_TRUE(UISystem::clickAt({300, 300}));
    EXPECT_EQ(backClicks, 1);
    EXPECT_FALSE(UISystem::clickAt({700, 450})) << "nothing there";
}

TEST_F(UIEvents, SliderFollowsThePointerAndToggleFlips) {
    auto* c = canvas();
    // The track runs from x 100 to 300, so the value is (x - 100) / 200: 150 gives 0.25 and 250
    // gives 0.75.
    auto* sg = node(c, "Quality", Rect(100, 100, 200, 20));
    sg->addComponent<Image>();
    auto* fill = node(sg, "Fill", Rect(0, 0, 0, 0));
    auto* slider = sg->addComponent<Slider>();
    // The slider shows its value by moving this rectangle's right anchor, so the fill starts with
    // no size of its own.
    slider->fillRect = fill->getComponent<UIRect>();
    std::vector<float> seen;
    slider->onValueChanged.addListener([&](float v) { seen.push_back(v); });

    UISystem::pointerEvent(0, {150, 110}, TouchPhase::Began);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    UISystem::pointerEvent(0, {250, 300}, TouchPhase::Moved); // height does not matter
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_FLOAT_EQ(fill->getComponent<UIRect>()->anchorMax.x, 0.75f);
    // Far beyond the right end, so the value is clamped to 1. The release at the same spot changes
    // nothing, and the listener hears three values, not four.
    UISystem::pointerEvent(0, {900, 110}, TouchPhase::Moved);
    UISystem::pointerEvent(0, {900, 110}, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.75f, 1}));

    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // (186 - 100) / 200 is 0.43, or 4.3 on the 0 to 10 range, and wholeNumbers rounds it to 4.
    tap({186, 110}); // 4.3 of 10
    EXPECT_FLOAT_EQ(slider->value(), 4);

    auto* tg = node(c, "Left", Rect(400, 100, 50, 50));
    tg->addComponent<Image>();
    auto* toggle = tg->addComponent<Toggle>();
    std::vector<bool> states;
    toggle->onValueChanged.addListener([&](bool on) { states.push_back(on); });
    tap({420, 120});
    tap({420, 120});
    // The second argument suppresses the notification: the state becomes on, yet the listener's
    // record keeps its two entries from the taps.
    toggle->setIsOn(true, false);
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(UIEvents, ScrollListDragsPastTheThresholdAndDropsTheClick) {
    auto* c = canvas();
    auto* list = node(c, "List", Rect(100, 100, 200, 100));
    list->addComponent<Image>();
    auto* scroll = list->addComponent<ScrollList>();
    auto* content = GameObject::create("Content", &list->transform());
    // The list spans y 100 to 200. The content hangs from its top edge, so it covers y -100 to 200
    // and 200 pixels of it lie below the view.
    content->addComponent<UIRect>()->place({0, 1}, {0, 0}, {200, 300}); // top-anchored, 300 high
    scroll->content = content->getComponent<UIRect>();
    int clicks = 0;
    // Content y 250 to 300 is screen y 150 to 200. The Hidden row lands at 50 to 100, where the
    // probe at (150, 75) must find nothing.
    button(content, "Item", Rect(0, 250, 200, 50), &clicks); // the first row, visible
    button(content, "Hidden", Rect(0, 150, 200, 50), nullptr); // just below the list's bottom edge

    ASSERT_NE(UISystem::raycast({150, 175}), nullptr);
    EXPECT_EQ(UISystem::raycast({150, 175})->name(), "Item");
    EXPECT_EQ(UISystem::raycast({150, 75}), nullptr) << "rows outside the list take no press";

    UISystem::pointerEvent(0, {150, 180}, TouchPhase::Began);
    UISystem::pointerEvent(0, {150, 184}, TouchPhase::Moved); // under the threshold
    EXPECT_FLOAT_EQ(scroll->offset(), 0);
    // The offset is measured from the press, not from where the threshold was passed: 210 - 180 =
    // 30.
    UISystem::pointerEvent(0, {150, 210}, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(scroll->offset(), 30);
    // A pull of 720 pixels is held at 300 - 200 + 100 = 200, the content height less the height of
    // the view.
    UISystem::pointerEvent(0, {150, 900}, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(scroll->offset(), 200) << "clamped to content less view";
    UISystem::pointerEvent(0, {150, 900}, TouchPhase::Ended);
    EXPECT_EQ(clicks, 0);

    // Brings Item back under (150, 180), where the following tap expects it.
    scroll->setOffset(0);
    tap({150, 180});
    EXPECT_EQ(clicks, 1) << "a still press clicks the row";
}

TEST_F(UIEvents, ImmediateButtonsTakeThePressFirst) {
    auto* c = canvas();
    int canvasClicks = 0;
    button(c, "Under", Rect(0, 0, 400, 400), &canvasClicks);
    Rect r(50, 50, 100, 40);

    // Draws the button once with no press, so its rectangle is on record when the next frame's tap
    // arrives.
    UIImmediate::beginFrame();
    EXPECT_FALSE(UIImmediate::button(r, "GO"));
    UIImmediate::endFrame();

    UIImmediate::beginFrame();
    // Comes before this frame's button call, so it is matched against the rectangle recorded in
    // the frame before. The point also lies on the canvas button, whose count must stay at 0.
    tap({60, 60});
    EXPECT_TRUE(UISystem::isPointerOverElement(0));
    EXPECT_TRUE(UIImmediate::button(r, "GO"));
    UIImmediate::endFrame();
    EXPECT_EQ(canvasClicks, 0);

    UISystem::processInput(); // frees last frame's records
    EXPECT_TRUE(UISystem::clickAt({70, 70}));
    UIImmediate::beginFrame();
    EXPECT_TRUE(UIImmediate::button(r, "GO")) << "the simulated press is seen in the next frame";
    UIImmediate::endFrame();
    UIImmediate::beginFrame();
    // The simulated press is used up by the call that reported it, so the same button is quiet one
    // frame later.
    EXPECT_FALSE(UIImmediate::button(r, "GO"));
    UIImmediate::endFrame();
    EXPECT_EQ(canvasClicks, 0);
}

} // namespace
} // namespace sky::test

// A steady HUD (texts with tags, a gauge, a button, an immediate label and rotated wheel, a
// pad) is drawn and hit-tested frame after frame without a single heap allocation.
#include "UITestSupport.h"

#include "engine/ui/ScreenTexture.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

// The sanitizer builds keep their own allocator (and its checks); the count runs in the others.
#if !defined(__SANITIZE_ADDRESS__)
#define SKYRUN_COUNT_ALLOCATIONS 1
// These replace the global pair, so malloc behind new and free behind delete do match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace sky::test {
namespace {

class UISteadyFrame : public UITest {};

TEST_F(UISteadyFrame, DrawingAndHitTestingDoNotAllocate) {
#ifndef SKYRUN_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocations are not counted under the address sanitizer";
#endif
    auto* root = canvas("CanvasUI");
    auto* time = node(root, "Time", Rect(20, 420, 300, 50))->addComponent<Text>();
    time->setText("时间 01:23.<size=35>45</size>");
    auto* coins = node(root, "Coins", Rect(20, 380, 300, 40))->addComponent<Text>();
    coins->setText("1 234 <color=yellow><size=24>+50</size></color>");
    Image* nos = image(root, "Nos", Rect(700, 380, 80, 80));
    nos->type = ImageType::Filled;
    nos->fillMethod = FillMethod::Radial360;
    nos->fillAmount = 0.6f;
    button(root, "Pause", Rect(740, 20, 50, 50));
    root->addComponent<CanvasGroup>()->alpha = 0.9f;
    auto* pad = GameObject::create("Pad")->addComponent<ScreenTexture>();
    pad->pixelInset = Rect(40, 32, 217.8f, 237.6f);

    auto frame = [&](int i) {
        UIImmediate::beginFrame();
        UIImmediate::label(Rect(300, 200, 200, 40), "FPS 60");
        UIImmediate::drawTextureRotated(Rect(550, 32, 218, 218), nullptr, float(i), Vector2(659, 141));
        UISystem::drawAll();
        UISystem::raycast({760, 40});
        UISystem::raycast({400, 240});
        UISystem::isPointerOverElement(0);
        UIImmediate::endFrame();
        Draw2D::clear();
    };
    for (int i = 0; i < 3; ++i) frame(i); // glyphs, layouts and buffers are made here
    counting = true;
    // The counter sees allocations (a direct call: an optimiser may drop a new-expression's pair).
    ::operator delete(::operator new(sizeof(int)));
    counting = false;
    ASSERT_EQ(allocations.load(), 1);
    allocations = 0;
    counting = true;
    for (int i = 0; i < 20; ++i) frame(i);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

} // namespace
} // namespace sky::test

#pragma once
// A fresh engine and UI per test on an 800 x 480 screen (canvas scale 1), helpers that build
// canvases and panels placed by bottom-left reference rectangles, and fixed glyph metrics.
#include "engine/core/Core.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Immediate.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace sky::test {

/// Latin glyphs half the pixel size wide, CJK glyphs the full size; ascent 0.8, descent 0.2,
/// line height 1.2 of the size; every non-blank glyph has a 0.7-high box on the baseline.
class FixedGlyphs : public GlyphSource {
public:
    const GlyphInfo& glyph(char32_t cp, int px) override {
        auto& g = cache_[(uint64_t(px) << 32) | cp];
        g.advance = (isCjk(cp) ? 1.0f : 0.5f) * float(px);
        bool blank = cp == U' ' || cp == U'\t' || cp == U'\n';
        g.width = blank ? 0 : int(g.advance);
        g.height = blank ? 0 : int(0.7f * float(px));
        g.bearingY = g.height;
        g.page = blank ? -1 : 0;
        return g;
    }
    LineMetrics lineMetrics(int px) override {
        return {0.8f * float(px), 0.2f * float(px), 1.2f * float(px)};
    }
    const Texture2D* page(int) const override { return nullptr; }

private:
    std::unordered_map<uint64_t, GlyphInfo> cache_;
};

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::reset(false);
        engine = std::make_unique<Engine>();
        Screen::setSize(800, 480);
        UISystem::reset();
        Draw2D::clear();
    }
    void TearDown() override {
        UISystem::reset();
        Draw2D::clear();
        engine.reset();
        SceneManager::reset(false);
        Screen::setSize(1280, 720);
    }

    GameObject* canvas(const std::string& name = "Canvas", int sortOrder = 0) {
        auto* g = GameObject::create(name);
        g->addComponent<Canvas>()->sortOrder = sortOrder;
        return g;
    }
    /// An object with a UIRect at (x, y, w, h) reference pixels from the parent's bottom-left.
    GameObject* node(GameObject* parent, const std::string& name, Rect r) {
        auto* g = GameObject::create(name, &parent->transform());
        g->addComponent<UIRect>()->place({0, 0}, {r.x, r.y}, {r.width, r.height});
        return g;
    }
    Image* image(GameObject* parent, const std::string& name, Rect r, Color c = Color::white()) {
        auto* img = node(parent, name, r)->addComponent<Image>();
        img->color = c;
        return img;
    }
    Button* button(GameObject* parent, const std::string& name, Rect r, int* clicks = nullptr) {
        auto* g = node(parent, name, r);
        g->addComponent<Image>();
        auto* b = g->addComponent<Button>();
        if (clicks) b->onClick.addListener([clicks] { ++*clicks; });
        return b;
    }
    void tap(Vector2 p, int finger = 0) {
        UISystem::pointerEvent(finger, p, TouchPhase::Began);
        UISystem::pointerEvent(finger, p, TouchPhase::Ended);
    }

    std::unique_ptr<Engine> engine;
};

} // namespace sky::test

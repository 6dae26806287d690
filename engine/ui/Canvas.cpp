/*
 * Tracks enabled canvases in a shared list and works out how many screen pixels one canvas unit
 * covers. rootRect() divides the screen size by that factor.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {
std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> list;
    return list;
}
unsigned nextSerial = 1;
} // namespace

const std::vector<Canvas*>& Canvas::all() { return registry(); }

void Canvas::onEnable() {
    auto& r = registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) {
        // Enabling again after a disable draws a new, higher serial.
        serial_ = nextSerial++;
        r.push_back(this);
    }
}

void Canvas::onDisable() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// Unregisters here too, so the list keeps no pointer to a destroyed canvas.
Canvas::~Canvas() { onDisable(); }

// For a 1600 x 900 screen and an 800 x 600 reference the ratios are 2 and 1.5: Expand gives 1.5,
// Shrink 2, and an even match about 1.73, because the blend is done on logarithms.
float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScale > 0 ? constantScale : 1;
    float w = float(std::max(1, Screen::width())), h = float(std::max(1, Screen::height()));
    float rw = referenceResolution.x > 0 ? w / referenceResolution.x : 1;
    float rh = referenceResolution.y > 0 ? h / referenceResolution.y : 1;
    switch (matchMode) {
    case ScreenMatchMode::Expand: return std::min(rw, rh);
    case ScreenMatchMode::Shrink: return std::max(rw, rh);
    case ScreenMatchMode::MatchWidthOrHeight: {
        float t = Mathf::clamp01(matchWidthOrHeight);
        return std::pow(2.0f, std::log2(rw) * (1 - t) + std::log2(rh) * t);
    }
    }
    return 1;
}

const CanvasGroup* CanvasGroup::on(const GameObject& obj) {
    for (auto& c : obj.components())
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && !g->isDestroyed()) return g;
    return nullptr;
}

Rect Canvas::rootRect() const {
    float s = scaleFactor();
    return Rect(0, 0, float(Screen::width()) / s, float(Screen::height()) / s);
}

} // namespace sky

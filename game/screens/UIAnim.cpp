/*
 * Drives four UI animations that share one scheme: a progress value runs from 0 to 1 by frame time
 * over duration, and each update turns it into position, scale or alpha. Easing is a cubic that
 * starts fast and slows into the end. The pop restarts on its trigger, the slide and the burst on
 * each enable, while the flight runs once and destroys its object.
 */
#include "game/screens/UIAnim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

#include <algorithm>
#include <cmath>

namespace {
float dt(bool unscaled) { return unscaled ? sky::Time::unscaledDeltaTime() : sky::Time::deltaTime(); }
float easeOutCubic(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }
} // namespace

void UIPop::SetTrigger(std::string_view name) {
    if (name != "Active") return;
    t_ = 0;
    running_ = true;
    transform().setLocalScale({0, 0, 1});
}

void UIPop::update() {
    if (!running_) return;
    // The lower bound on duration avoids a division by zero, and the cap at 1 makes the last frame
    // land on full size.
    t_ = std::min(1.0f, t_ + dt(unscaled) / std::max(duration, 1e-3f));
    // Up to the overshoot in the first 60 %, then settle at full size.
    float s = t_ < 0.6f ? overshoot * easeOutCubic(t_ / 0.6f) : overshoot + (1 - overshoot) * ((t_ - 0.6f) / 0.4f);
    transform().setLocalScale({s, s, 1});
    if (t_ >= 1) running_ = false;
}

void UISlideIn::awake() {
    if (auto* r = gameObject().getComponent<sky::UIRect>()) rest_ = r->anchoredPosition, haveRest_ = true;
}

void UISlideIn::onEnable() {
    t_ = 0;
    // The rest position comes from awake, so repeated enabling restarts from the same place
    // instead of drifting by offset each time.
    if (auto* r = gameObject().getComponent<sky::UIRect>(); r && haveRest_) r->anchoredPosition = rest_ + offset;
}

void UISlideIn::update() {
    if (t_ >= 1 || !haveRest_) return;
    t_ = std::min(1.0f, t_ + dt(unscaled) / std::max(duration, 1e-3f));
    if (auto* r = gameObject().getComponent<sky::UIRect>()) r->anchoredPosition = rest_ + offset * (1 - easeOutCubic(t_));
}

void UIFly::start() { apply(); }

void UIFly::update() {
    t_ += dt(unscaled) / std::max(duration, 1e-3f);
    if (t_ >= 1) {
        sky::GameObject::destroy(&gameObject());
        return;
    }
    apply();
}

void UIFly::apply() {
    float e = easeOutCubic(std::min(t_, 1.0f));
    sky::Vector2 p = from + (to - from) * e;
    // The factor 4 * e * (1 - e) is 0 at both ends and 1 at e = 0.5, so an arc of 80 lifts the
    // midpoint by 80.
    p.y += arc * 4 * e * (1 - e);
    if (auto* r = gameObject().getComponent<sky::UIRect>()) r->anchoredPosition = p;
    float s = startScale + (endScale - startScale) * e;
    transform().setLocalScale({s, s, 1});
}

void UIBurst::onEnable() {
    t_ = 0;
    apply();
}

void UIBurst::update() {
    if (t_ >= 1) return;
    t_ = std::min(1.0f, t_ + dt(unscaled) / std::max(duration, 1e-3f));
    apply();
}

void UIBurst::apply() {
    const int n = transform().childCount();
    const float e = easeOutCubic(t_);
    for (int i = 0; i < n; ++i) {
        sky::Transform* c = transform().child(i);
        // Even angles with a fixed wobble, and every other spark on a shorter ring.
        const float a = (float(i) / float(n)) * 6.2831853f + 0.37f * float(i % 3);
        const float r = radius * (i % 2 ? 0.62f : 1.0f) * e;
        if (auto* rect = c->gameObject().getComponent<sky::UIRect>())
            rect->anchoredPosition = {std::cos(a) * r, std::sin(a) * r - gravity * t_ * t_};
        // Alpha holds at 1 until 0.55, then drops evenly: at 0.775 it is 0.5.
        if (auto* img = c->gameObject().getComponent<sky::Image>()) img->color.a = t_ < 0.55f ? 1 : 1 - (t_ - 0.55f) / 0.45f;
        const float s = 1.1f - 0.6f * t_;
        c->setLocalScale({s, s, 1});
    }
}

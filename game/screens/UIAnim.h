#pragma once
// Small animations of the screens, on UI objects: a pop (scale up with an overshoot) fired by a
// trigger, a slide-in each time a panel is shown, and a flight from one point to another (the
// flying coins and stars) that ends by destroying its object. They run on game time unless
// `unscaled` is set (the pause screen runs with time stopped).
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <string_view>

/// The trigger "Active" grows the object from 0 to full size with an overshoot.
class UIPop : public sky::Component {
public:
    float duration = 0.35f; // s
    float overshoot = 1.25f;
    bool unscaled = false;
    void SetTrigger(std::string_view name);
    void update() override;
    float progress() const { return t_; }

private:
    float t_ = 1;
    bool running_ = false;
};

/// Slides the element in from `offset` (reference pixels) each time it is enabled.
class UISlideIn : public sky::Component {
public:
    sky::Vector2 offset{0, 60};
    float duration = 0.3f;
    bool unscaled = true;
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    sky::Vector2 rest_;
    bool haveRest_ = false;
    float t_ = 1;
};

/// Flies the element from `from` to `to` (anchored positions) along an arc, shrinking at the
/// end, then destroys the object.
class UIFly : public sky::Component {
public:
    sky::Vector2 from, to;
    float duration = 0.9f;
    float arc = 80;        // reference pixels above the straight line at mid-flight
    float startScale = 1.4f, endScale = 0.6f;
    bool unscaled = false;
    void start() override;
    void update() override;

private:
    float t_ = 0;
    void apply();
};

/// A firework burst: each time the object is enabled its child sparks fly out from the centre,
/// fall a little and fade. The sparks are the object's children with an Image (scene data).
class UIBurst : public sky::Component {
public:
    float duration = 1.1f; // s
    float radius = 150;    // reference pixels the sparks travel
    float gravity = 90;    // reference pixels of drop at the end
    bool unscaled = false;
    void onEnable() override;
    void update() override;
    float progress() const { return t_; }

private:
    float t_ = 1;
    void apply();
};

/*
 * Moves the boom a step each frame toward the angle the "Open" parameter asks for, so changing it
 * midway reverses the swing from the current angle.
 */
#include "game/missions/GateAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"

void GateAnimator::SetBool(const std::string& name, bool value) {
    for (auto& p : params_)
        if (p.first == name) {
            p.second = value;
            return;
        }
    params_.emplace_back(name, value);
}

bool GateAnimator::GetBool(const std::string& name) const {
    for (auto& p : params_)
        if (p.first == name) return p.second;
    return false;
}

void GateAnimator::update() {
    const float goal = GetBool("Open") ? OpenAngle : 0.0f;
    if (angle_ == goal) return;
    const float stepDeg = SwingSpeed * sky::Time::deltaTime();
    // The min and max stop exactly on the goal, which lets the equality test above end the
    // movement.
    angle_ = goal > angle_ ? std::min(goal, angle_ + stepDeg) : std::max(goal, angle_ - stepDeg);
    if (sky::Transform* gate = transform().find("Gate"))
        gate->setLocalEulerAngles({0, 0, angle_});
}

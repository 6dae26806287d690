#include "game/character/IKController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/Config.h"
#include "game/vehicle/CarPhysics.h"

#include <cmath>

namespace {
sky::Transform* findDeep(sky::Transform& t, std::string_view name) {
    if (t.gameObject().name() == name) return &t;
    for (sky::Transform* ch : t.children())
        if (sky::Transform* f = findDeep(*ch, name)) return f;
    return nullptr;
}
} // namespace

void IKController::awake() {
    if (!head)
        if (sky::Transform* h = findDeep(transform(), "Head")) head = &h->gameObject();
}

void IKController::SetLookAtWeight(float w) { lookAtWeight = sky::Mathf::clamp01(w); }

void IKController::lateUpdate() {
    // Runs after the animation has posed the head this frame, and turns it on top of that pose.
    currentWeight = sky::Mathf::moveTowards(currentWeight, lookAtWeight, blendRate * sky::Time::deltaTime());
    sky::GameObject* h = head.get();
    if (!h || currentWeight <= 0.001f) return;
    sky::Vector3 target;
    if (hasLookAt) {
        target = lookAt;
    } else if (CarPhysics* car = Config::MyPlayer.get()) {
        target = car->transform().position() + sky::Vector3::up() * 1.0f; // he keeps an eye on the car
    } else {
        return;
    }
    const sky::Vector3 d = transform().inverseTransformDirection(target - h->transform().position());
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat < 0.2f) return;
    float yaw = std::atan2(d.x, d.z) * sky::Mathf::Rad2Deg;
    // Behind him the head eases back to the front instead of snapping across.
    const float behind = sky::Mathf::clamp01((std::fabs(yaw) - 100.0f) / 40.0f);
    yaw = sky::Mathf::clamp(yaw, -maxYaw, maxYaw) * (1.0f - behind);
    const float pitch = sky::Mathf::clamp(-std::atan2(d.y, flat) * sky::Mathf::Rad2Deg, -maxPitch, maxPitch) * (1.0f - behind);
    h->transform().setLocalRotation(h->transform().localRotation() *
                                    sky::Quaternion::euler(pitch * currentWeight, yaw * currentWeight, 0));
}

#include "game/vehicle/FlipHelper.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/Config.h"

void FlipHelper::awake() {
    thisTransform = &transform();
    m_LastTimeUp = sky::Time::time();
}

void FlipHelper::update() {
    if (Config::Step != Config::stepInGame) return;
    // A car on its side has an up axis of y = 0 give or take rounding; that is not upright.
    if (thisTransform->up().y > 1e-4f) {
        m_LastTimeUp = sky::Time::time();
        return;
    }
    if (sky::Time::time() - m_LastTimeUp > MaxFlippedTime) {
        thisTransform->setPosition(thisTransform->position() + sky::Vector3::up() * 2.0f);
        thisTransform->setRotation(sky::Quaternion::euler(0.0f, thisTransform->eulerAngles().y, 0.0f));
        m_LastTimeUp = sky::Time::time();
    }
}

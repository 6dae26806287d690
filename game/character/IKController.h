#pragma once
// On the character's model: turns the head towards what he looks at, by a weight that the
// interaction sets to 0 while an interaction animation runs and back to 1 afterwards.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

class Character;

class IKController : public sky::Component {
public:
    sky::Ref<Character> character;
    sky::Ref<sky::GameObject> head; // the head bone ("Head" under the model when empty)
    float lookAtWeight = 1;         // wanted weight
    float currentWeight = 1;        // blended towards lookAtWeight
    float blendRate = 4;            // per second
    float maxYaw = 50;              // degrees the head turns at most
    float maxPitch = 25;

    void SetLookAtWeight(float w);
    /// World point looked at, or none (looks along the body).
    void SetLookAtPosition(sky::Vector3 p) { lookAt = p; hasLookAt = true; }
    void ClearLookAt() { hasLookAt = false; }

    void awake() override;
    void lateUpdate() override;

private:
    sky::Vector3 lookAt;
    bool hasLookAt = false;
};

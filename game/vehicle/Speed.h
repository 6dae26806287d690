#pragma once
// A debug read-out of a body's forward speed, drawn as "Speed : <m/s>" in the top-left corner.
#include "engine/core/Component.h"

#include <string>

namespace sky { class Rigidbody; }

class Speed : public sky::Component {
public:
    float speed = 0; // m/s along thisTransform's forward axis
    sky::Rigidbody* thisRigidbody = nullptr; // scene setting
    sky::Transform* thisTransform = nullptr; // scene setting

    void update() override;
    const std::string& label() const { return label_; }

private:
    std::string label_;
};

#pragma once
// Scrolls the object's main texture up and down between two bounds (ping-pong).
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <memory>

namespace sky {
class Material;
}

class AnimCheck : public sky::Component {
public:
    std::shared_ptr<sky::Material> _material;
    sky::Vector2 curCount{0, 0};
    sky::Vector2 Limit{0, 1};
    float Speed = 0.1f;
    int sens = 1;

    void start() override;
    void update() override;
};

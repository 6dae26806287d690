#pragma once
// The blinking nitro warning sign: 0.4 s white, 0.25 s `colorWarn`, for as long as it exists,
// always starting from white when the sign is created.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

#include <memory>

namespace sky { class Material; }

class SignNosWarn : public sky::Component {
public:
    sky::Color colorWarn{1.0f, 245.0f / 255.0f, 0.0f, 1.0f};
    std::shared_ptr<sky::Material> mat; // scene setting

    void awake() override;
    void start() override;
    void ChangeColorWhite();
    void ChangeColorWarn();
};

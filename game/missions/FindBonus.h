#pragma once
// A short-lived notice that removes itself 8 s after its first frame.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace sky { class Text; }

class FindBonus : public sky::Component {
public:
    sky::Ref<sky::Text> txtText, txtText2;
    static constexpr float kLifetime = 8.0f;
    void start() override;
};

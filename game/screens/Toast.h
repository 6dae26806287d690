#pragma once
// One-line banner of the game scene: a message shown for 4 s (a newer message replaces the text
// and restarts the 4 s). Registers itself as Config::myToast.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace sky {
class Text;
}

class Toast : public sky::Component {
public:
    float count = 0; // s left
    sky::Ref<sky::Text> toastText;
    static constexpr float kSeconds = 4;

    void awake() override;
    void update() override;
    void showToast(const std::string& message);
};

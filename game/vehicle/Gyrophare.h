#pragma once
// A rotating beacon made of up to six lens flares: red, white and blue pulse between 0 and
// `MaxBright`, a quarter and a half period apart (about 2.4 pulses a second). Flares left unset
// are skipped.
#include "engine/core/Component.h"

namespace sky { class LensFlare; }

class Gyrophare : public sky::Component {
public:
    sky::LensFlare* blue = nullptr;
    sky::LensFlare* red = nullptr;
    sky::LensFlare* white = nullptr;
    sky::LensFlare* blue2 = nullptr;
    sky::LensFlare* red2 = nullptr;
    sky::LensFlare* white2 = nullptr;
    float MaxBright = 6.0f;
    bool isActive = true;
    float time = 0.0f; // phase, radians

    /// Switches the beacon (the component and every flare it has) on or off.
    void SetActive(bool yes);
    void update() override;
};

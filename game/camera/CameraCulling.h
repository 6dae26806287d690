#pragma once
// Per-layer draw distances for the main camera, set on its first frame: near props (layer 13)
// vanish at 100 m, scenery (14) at 200 m, large scenery (15) at 400 m; the rest at the far plane.
#include "engine/core/Component.h"

class CameraCulling : public sky::Component {
public:
    static constexpr float kLayer13 = 100.0f, kLayer14 = 200.0f, kLayer15 = 400.0f; // m

    void start() override;
};

#pragma once
// A lens flare: additive sprites along the line from the light's screen point through the
// screen centre, drawn when the point is in front of the camera and inside the view (and not
// occluded, when the game installs an occlusion test). On an object with a directional Light the
// flare sits at infinity against the light's direction (the sun).
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <functional>
#include <vector>

namespace sky {

class LensFlare : public Component {
public:
    float brightness = 1.0f;
    Color color{1.0f, 0.95f, 0.85f, 1.0f};
    float fadeSpeed = 3.0f; // per second, towards visible/hidden
    /// Optional: true when something solid lies between the camera and the flare source.
    static inline std::function<bool(Vector3 from, Vector3 to)> occlusionTest;

    /// Current fade 0..1 (advanced by the renderer each frame).
    float visibility = 0;

    static const std::vector<LensFlare*>& all();
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { onDisable(); }
};

} // namespace sky

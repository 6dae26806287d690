#pragma once
// The sun (a directional light: it shines along its object's forward axis) and the scene-wide
// settings every camera reads: ambient light, fog, sky gradient, rendering path, lens flares.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <limits>
#include <vector>

namespace sky {

enum class LightType { Directional };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;

    /// The first enabled directional light, or nullptr.
    static Light* sun();
    /// Direction the light travels (world).
    Vector3 direction() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { onDisable(); }

private:
    static std::vector<Light*>& list();
};

enum class FogMode { Linear, Exponential, ExponentialSquared };
enum class RenderingPath { VertexLit, Forward };

struct RenderSettings {
    static inline Color ambientLight{0.42f, 0.45f, 0.52f, 1.0f};
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline Color fogColor{0.62f, 0.72f, 0.82f, 1.0f};
    static inline float fogDensity = 0.002f;                          // exponential modes
    static inline float fogStartDistance = 50, fogEndDistance = 600;   // linear mode, metres
    // Gradient sky drawn by cameras that clear to Skybox: zenith, horizon, below the horizon.
    static inline Color skyTopColor{0.20f, 0.42f, 0.78f, 1.0f};
    static inline Color skyHorizonColor{0.72f, 0.82f, 0.92f, 1.0f};
    static inline Color skyBottomColor{0.30f, 0.34f, 0.38f, 1.0f};
    /// A height under which the scene's own surface (a sea reaching past the far clip) hides the
    /// sky from any camera above it: the sky is then only drawn where the far plane lies above
    /// this height, and the rest is cleared to the bottom colour. -infinity draws the whole sky.
    static inline float skyHiddenBelow = -std::numeric_limits<float>::infinity();
    /// VertexLit lights per vertex (cheap); Forward per pixel with a specular highlight.
    static inline RenderingPath renderingPath = RenderingPath::Forward;
    static inline bool lensFlares = true;
    /// Back to the values above (tests, scene loads that want a clean slate).
    static void reset();
};

} // namespace sky

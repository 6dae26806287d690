/*
 * Keeps a registry of enabled lights, from which sun() picks one, and puts the scene-wide render
 * settings back to their defaults. Lights join in onEnable and leave in onDisable, which onDestroy
 * also calls.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace sky {

std::vector<Light*>& Light::list() {
    static std::vector<Light*> lights;
    return lights;
}

Light* Light::sun() {
    // The list is in enabling order, so of two active directional lights the one enabled earlier
    // wins.
    for (Light* l : list())
        if (l->type == LightType::Directional && l->isActiveAndEnabled()) return l;
    return nullptr;
}

Vector3 Light::direction() const { return transform().forward(); }

void Light::onEnable() {
    auto& l = list();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void Light::onDisable() {
    auto& l = list();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

// These values repeat the header's initialisers, so a default changed there must change here too.
void RenderSettings::reset() {
    ambientLight = {0.42f, 0.45f, 0.52f, 1.0f};
    fog = false;
    fogMode = FogMode::ExponentialSquared;
    fogColor = {0.62f, 0.72f, 0.82f, 1.0f};
    fogDensity = 0.002f;
    fogStartDistance = 50;
    fogEndDistance = 600;
    skyTopColor = {0.20f, 0.42f, 0.78f, 1.0f};
    skyHorizonColor = {0.72f, 0.82f, 0.92f, 1.0f};
    skyBottomColor = {0.30f, 0.34f, 0.38f, 1.0f};
    skyHiddenBelow = -std::numeric_limits<float>::infinity();
    renderingPath = RenderingPath::Forward;
    lensFlares = true;
}

} // namespace sky

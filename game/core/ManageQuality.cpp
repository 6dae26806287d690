/*
 * Applies one graphics level to the camera, sky sphere, rendering path and decoration. The
 * argument of SetQuality only separates low (0) from the rest, while the distances are picked by
 * Config::Quality, so a caller changes Config::Quality first. On start the level comes from
 * Config::Quality, and a value outside -1..1 applies nothing.
 */
#include "game/core/ManageQuality.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/core/Config.h"
#include "game/core/Utils.h"

#include <cmath>

float ManageQuality::levelFor(int quality) {
    switch (quality) {
    case -1: return 0;
    case 0: return 0.5f;
    case 1: return 1;
    default: return -1;
    }
}

void ManageQuality::start() {
    const float level = levelFor(Config::Quality);
    if (level >= 0) SetQuality(level);
}

void ManageQuality::SetQuality(float i) {
    if (Config::DEBUG) LOG_INFO("QUALITY : " << i);
    // Looked up only while unset, so an assigned reference wins; either may stay null, hence the
    // checks below.
    if (!mainCamera) mainCamera = sky::Camera::main();
    if (!SkyboxSphere) SkyboxSphere = sky::GameObject::find("SkyboxSphere");
    CameraDistance = Utils::QualityToV3(CameraDistance_C);
    terrain = TerrainDetail{};
    const bool rich = i != 0;
    terrain.drawTreesAndFoliage = rich;
    if (auto* t = mainTerrain.get())
        for (sky::Transform* c : t->transform().children())
            if (c->gameObject().name() == "Foliage") c->gameObject().setActive(rich);

    auto* cam = mainCamera.get();
    if (cam) cam->farClipPlane = CameraDistance;
    if (auto* sky = SkyboxSphere.get()) {
        // Diagonal of a square whose side is half the far clip: 900 gives sqrt(2 * 450 * 450),
        // about 636, and a height of about 541.
        const float s = std::sqrt(2 * (CameraDistance / 2) * (CameraDistance / 2));
        sky->transform().setLocalScale({s, 0.85f * s, s});
    }
    sky::RenderSettings::renderingPath = rich ? sky::RenderingPath::Forward : sky::RenderingPath::VertexLit;
    if (cam) cam->lensFlareLayer = rich;
    for (auto& o : HideObjects)
        if (auto* g = o.get()) g->setActive(rich);

    CameraCullingSmall = Utils::QualityToV3(CameraCullingSmall_C);
    CameraCullingMedium = Utils::QualityToV3(CameraCullingMedium_C);
    CameraCullingLarge = Utils::QualityToV3(CameraCullingLarge_C);
    if (cam) {
        // Clears every layer first, so only 13 to 15 carry a distance.
        for (float& d : cam->layerCullDistances) d = 0;
        cam->layerCullDistances[13] = CameraCullingSmall;
        cam->layerCullDistances[14] = CameraCullingMedium;
        cam->layerCullDistances[15] = CameraCullingLarge;
    }
}

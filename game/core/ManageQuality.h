#pragma once
// The three graphics levels (low, medium, high) applied to the engine's real settings: far clip
// and per-layer cull distances of the main camera, the sky sphere's size, the rendering path
// (vertex-lit or forward), lens flares, the optional decoration and the terrain's detail.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

#include <vector>

namespace sky {
class Camera;
class GameObject;
} // namespace sky

/// What the level sets on the terrain (the track's ground and its foliage objects).
struct TerrainDetail {
    float heightmapPixelError = 50, basemapDistance = 400, treeDistance = 500;
    float treeBillboardDistance = 20, treeCrossFadeLength = 15;
    float detailObjectDensity = 0, detailObjectDistance = 0;
    bool drawTreesAndFoliage = true;
};

class ManageQuality : public sky::Component {
public:
    // (low, medium, high), metres.
    sky::Vector3 CameraDistance_C{500, 900, 1300};
    sky::Vector3 CameraCullingSmall_C{125, 140, 180};
    sky::Vector3 CameraCullingMedium_C{250, 280, 380};
    sky::Vector3 CameraCullingLarge_C{450, 600, 800};
    float CameraDistance = 0, CameraCullingSmall = 0, CameraCullingMedium = 0, CameraCullingLarge = 0;
    sky::Ref<sky::Camera> mainCamera;             // the main camera when unset
    sky::Ref<sky::GameObject> mainTerrain;        // its children named "Foliage" follow the trees switch
    TerrainDetail terrain;
    sky::Ref<sky::GameObject> SkyboxSphere;       // found by the name "SkyboxSphere" when unset
    std::vector<sky::Ref<sky::GameObject>> HideObjects; // shown only above the low level
    float InitQuality = 1;

    void start() override;
    /// 0 low, 0.5 medium, 1 high (the distances follow Config::Quality).
    void SetQuality(float i);
    /// The level argument for Config::Quality (-1 -> 0, 0 -> 0.5, 1 -> 1); negative for others.
    static float levelFor(int quality);
};

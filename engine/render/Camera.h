#pragma once
// A view into the scene: perspective or orthographic, clear colour or sky, per-layer cull
// distances, and an optional render texture target. Screen points are pixels of the camera's
// target with the origin at the bottom left; z of a screen point is the distance in metres
// along the camera's forward axis. Cameras render in ascending `depth`.
#include "engine/core/Component.h"
#include "engine/render/Mat4.h"
#include "engine/render/Ray.h"

#include <memory>
#include <vector>

namespace sky {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    float fieldOfView = 60.0f;        // vertical, degrees
    float nearClipPlane = 0.3f;       // metres
    float farClipPlane = 1000.0f;     // metres
    bool orthographic = false;
    float orthographicSize = 5.0f;    // half the view height, metres
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    uint32_t cullingMask = 0xffffffffu; // bit per layer
    /// Per layer; 0 means the far clip plane. Distances are spherical (from the camera position
    /// to the object's bounding sphere), not along the view axis.
    float layerCullDistances[32] = {};
    float depth = 0;                  // render order, lower first
    std::shared_ptr<RenderTexture> targetTexture;
    bool lensFlareLayer = true;       // this camera draws lens flares (when RenderSettings allows)
    Rect rect{0, 0, 1, 1};            // viewport, fraction of the target

    /// Enabled camera tagged "MainCamera", else the first enabled camera; nullptr when none.
    static Camera* main();
    /// Enabled cameras in ascending depth (stable).
    static const std::vector<Camera*>& allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjection() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 worldToScreenPoint(Vector3 world) const;
    /// Viewport point: 0..1 over the camera rect.
    Vector3 worldToViewportPoint(Vector3 world) const;
    Vector3 screenToWorldPoint(Vector3 screen) const;
    Ray screenPointToRay(Vector2 screen) const;
    Ray viewportPointToRay(Vector2 viewport) const;

    /// The distance past which objects on `layer` are culled.
    float cullDistance(int layer) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    static std::vector<Camera*>& list();
};

} // namespace sky

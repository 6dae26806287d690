/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * Enabling and disabling a camera edits one shared list, which `main` searches and `allCameras`
 * sorts in place. The conversions build on each other: screen functions map pixels through the
 * camera's rect to 0..1 viewport points, and viewport functions apply the matrices or build a ray.
 * The size comes from the target texture when there is one, else from Screen.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace sky {

std::vector<Camera*>& Camera::list() {
    static std::vector<Camera*> cams;
    return cams;
}

const std::vector<Camera*>& Camera::allCameras() {
    auto& l = list();
    // Reorders the shared list itself, so the fallback in `main` follows this order afterwards.
    // Cameras of equal depth keep their relative order.
    std::stable_sort(l.begin(), l.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return l;
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : list()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::onEnable() {
    auto& l = list();
    // Guards against a second entry when enabling is reported twice.
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void Camera::onDisable() {
    auto& l = list();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

// Harmless after a normal disable, since removing an absent camera changes nothing.
void Camera::onDestroy() { onDisable(); }

int Camera::pixelWidth() const {
    int w = targetTexture ? targetTexture->width() : Screen::width();
    // At least 1 pixel, so `aspect` never divides by zero: a rect of width 0 gives 1, and width
    // 0.5 of 1280 gives 640.
    return std::max(1, int(std::lround(float(w) * rect.width)));
}

int Camera::pixelHeight() const {
    int h = targetTexture ? targetTexture->height() : Screen::height();
    return std::max(1, int(std::lround(float(h) * rect.height)));
}

float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    return Mat4::view(t.position(), t.rotation());
}

Mat4 Camera::projectionMatrix() const {
    // Repairs bad planes: near 0.3 with far 0.1 gives a far plane of 0.301.
    float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    return orthographic ? Mat4::orthographic(orthographicSize, aspect(), n, f)
                        : Mat4::perspective(fieldOfView, aspect(), n, f);
}

Vector3 Camera::worldToViewportPoint(Vector3 world) const {
    Vector3 local = worldToCameraMatrix().transformPoint(world);
    float clip[4];
    projectionMatrix().transform(local.x, local.y, local.z, 1, clip);
    float w = clip[3];
    // Points behind a perspective camera keep a mirrored position, as callers expect a
    // negative z to tell them apart.
    if (std::fabs(w) < 1e-7f) w = 1e-7f;
    // Maps -1..1 to 0..1. The z is the view-space distance, not the clip depth.
    return {(clip[0] / w) * 0.5f + 0.5f, (clip[1] / w) * 0.5f + 0.5f, local.z};
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const {
    Vector3 v = worldToViewportPoint(world);
    int tw = targetTexture ? targetTexture->width() : Screen::width();
    int th = targetTexture ? targetTexture->height() : Screen::height();
    // With a 1280 wide target and rect x and width of 0.5, viewport 0.5 lands at 640 + 320 = 960.
    return {float(tw) * rect.x + v.x * float(pixelWidth()), float(th) * rect.y + v.y * float(pixelHeight()), v.z};
}

Ray Camera::viewportPointToRay(Vector2 vp) const {
    const Transform& t = transform();
    float x = vp.x * 2 - 1, y = vp.y * 2 - 1;
    Quaternion q = t.rotation();
    if (orthographic) {
        Vector3 local{x * orthographicSize * aspect(), y * orthographicSize, nearClipPlane};
        // Orthographic rays are parallel; only the origin on the near plane moves with the point.
        return {t.position() + q * local, q * Vector3::forward()};
    }
    float th = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    Vector3 dir = q * Vector3{x * th * aspect(), y * th, 1}.normalized();
    // Dividing by the cosine puts the origin on the near plane: at 60 degrees off axis, near 0.3
    // means 0.6 along the ray.
    return {t.position() + dir * (nearClipPlane / Vector3::dot(dir, q * Vector3::forward())), dir};
}

Ray Camera::screenPointToRay(Vector2 s) const {
    int tw = targetTexture ? targetTexture->width() : Screen::width();
    int th = targetTexture ? targetTexture->height() : Screen::height();
    // Inverse of the mapping in `worldToScreenPoint`.
    Vector2 vp{(s.x - float(tw) * rect.x) / float(pixelWidth()), (s.y - float(th) * rect.y) / float(pixelHeight())};
    return viewportPointToRay(vp);
}

Vector3 Camera::screenToWorldPoint(Vector3 s) const {
    int tw = targetTexture ? targetTexture->width() : Screen::width();
    int th = targetTexture ? targetTexture->height() : Screen::height();
    Vector2 vp{(s.x - float(tw) * rect.x) / float(pixelWidth()), (s.y - float(th) * rect.y) / float(pixelHeight())};
    Ray r = viewportPointToRay(vp);
    Vector3 fwd = transform().rotation() * Vector3::forward();
    float along = Vector3::dot(r.direction, fwd);
    Vector3 camPos = transform().position();
    // The ray already starts at the near plane, so that distance is taken off the depth.
    if (orthographic) return r.origin + r.direction * (s.z - nearClipPlane);
    // Starts at the camera, and turns depth into ray length: depth 10 with `along` 0.5 gives 20.
    return camPos + r.direction * (s.z / std::max(along, 1e-6f));
}

float Camera::cullDistance(int layer) const {
    if (layer < 0 || layer > 31) return farClipPlane;
    float d = layerCullDistances[layer];
    // A layer can only shorten the range: 1500 with a far plane of 1000 stays 1000.
    return d > 0 ? std::min(d, farClipPlane) : farClipPlane;
}

} // namespace sky

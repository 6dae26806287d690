/*
 * Tracks the enabled renderers in one shared list and manages the material slots and mesh lookup
 * of each. `own_` runs parallel to `materials_` and tells whether a slot holds this renderer's
 * private copy. The shared setters mark slots as not owned, and the first `material()` or
 * `materials()` call then clones them, so later edits do not reach other users of the same
 * material.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

#include <algorithm>

namespace sky {

static std::vector<MeshRenderer*>& rendererList() {
    static std::vector<MeshRenderer*> l;
    return l;
}

MeshRenderer::MeshRenderer() = default;
MeshRenderer::~MeshRenderer() = default;

const std::vector<MeshRenderer*>& MeshRenderer::all() { return rendererList(); }

void MeshRenderer::onEnable() {
    auto& l = rendererList();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void MeshRenderer::onDisable() {
    // A second call finds nothing and returns, which matters because `onDestroy` also comes
    // through here.
    auto& l = rendererList();
    auto it = std::find(l.begin(), l.end(), this);
    if (it != l.end()) {
        *it = l.back(); // order does not matter: the renderer sorts its draw list
        l.pop_back();
    }
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        own_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        own_[0] = false;
    }
}

void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
    materials_ = std::move(ms);
    own_.assign(materials_.size(), false);
}

Material* MeshRenderer::material() {
    // With no slots a default material is made and already marked as owned, so the clone branch
    // below skips it.
    if (materials_.empty()) {
        materials_.push_back(std::make_shared<Material>());
        own_.push_back(true);
    }
    if (!materials_[0]) {
        materials_[0] = std::make_shared<Material>();
    } else if (!own_[0]) {
        materials_[0] = materials_[0]->clone();
        materials_[0]->name += " (Instance)";
    }
    own_[0] = true;
    return materials_[0].get();
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    // Null slots stay null here, whereas `material()` fills slot 0.
    for (size_t i = 0; i < materials_.size(); ++i)
        if (!own_[i] && materials_[i]) {
            materials_[i] = materials_[i]->clone();
            materials_[i]->name += " (Instance)";
            own_[i] = true;
        }
    return materials_;
}

Mesh* MeshRenderer::mesh() const {
    // Retried while no filter is known, so one added later is still found.
    if (!filter_ || filter_->isDestroyed()) filter_ = gameObject().getComponent<MeshFilter>();
    return filter_ ? filter_->mesh.get() : nullptr;
}

bool MeshRenderer::worldBounds(Vector3& centre, float& radius) const {
    Mesh* m = mesh();
    if (!m) {
        radius = 0;
        return false;
    }
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    // The largest axis scale keeps the sphere around the mesh under uneven scaling: scale (1, 2,
    // 3) and radius 2 give 6.
    float maxScale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    centre = t.transformPoint(m->bounds().center);
    radius = m->bounds().radius() * maxScale;
    return true;
}

} // namespace sky

#pragma once
// MeshFilter holds the mesh of an object; MeshRenderer draws it with one material per submesh
// (the last material repeats). `sharedMaterial` is the material as assigned; `material()` gives
// this renderer its own copy on first call, so changes stay on this object.
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace sky {

class Material;

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void setSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> ms);
    /// This renderer's own copy of the first material (made on first call).
    Material* material();
    void setMaterial(std::shared_ptr<Material> m) { setSharedMaterial(std::move(m)); }
    /// Own copies of every material.
    const std::vector<std::shared_ptr<Material>>& materials();
    size_t materialCount() const { return materials_.size(); }

    /// World-space bounding sphere of the mesh (centre, radius); radius 0 without a mesh.
    bool worldBounds(Vector3& centre, float& radius) const;
    /// The mesh from the MeshFilter on the same object (cached).
    Mesh* mesh() const;

    static const std::vector<MeshRenderer*>& all();
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { onDisable(); }

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> own_;
    mutable MeshFilter* filter_ = nullptr;
};

} // namespace sky

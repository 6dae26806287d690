#pragma once
// Triangle geometry on the CPU (positions, normals, uvs, colours, one index list per submesh),
// readable by physics for mesh colliders and uploaded by the renderer when its revision changes.
// Front faces are clockwise seen from outside (left-handed world).
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sky {

struct Bounds {
    Vector3 center{};
    Vector3 extents{}; // half sizes
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    float radius() const { return extents.magnitude(); }
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string n) : name(std::move(n)) {}
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // empty or one per vertex
    std::vector<Vector2> uv;       // empty or one per vertex
    std::vector<Color> colors;     // empty (white) or one per vertex

    int subMeshCount() const { return int(submeshes_.size()); }
    void setSubMeshCount(int n) { submeshes_.resize(size_t(n < 1 ? 1 : n)); }
    const std::vector<uint32_t>& triangles(int submesh = 0) const { return submeshes_[size_t(submesh)]; }
    void setTriangles(std::vector<uint32_t> indices, int submesh = 0);
    /// Every submesh's indices in one list (collision builds use it).
    std::vector<uint32_t> allTriangles() const;
    size_t triangleCount() const;

    void recalculateNormals();
    void recalculateBounds();
    const Bounds& bounds() const { return bounds_; }

    /// Appends another mesh's geometry (moved by `offset`) into submesh `submesh`.
    void append(const Mesh& other, Vector3 offset = {}, int submesh = 0);
    void clear();

    /// Call after editing the arrays so the renderer uploads them again.
    void markModified() { ++revision_; recalculateBounds(); }
    unsigned revision() const { return revision_; }

    /// GPU-side state owned by the OpenGL renderer; opaque here.
    struct GpuState;
    GpuState* gpu() const { return gpu_.get(); }
    void setGpu(std::unique_ptr<GpuState, void (*)(GpuState*)> g) const { gpu_ = std::move(g); }

private:
    std::vector<std::vector<uint32_t>> submeshes_{1};
    Bounds bounds_;
    unsigned revision_ = 1;
    mutable std::unique_ptr<GpuState, void (*)(GpuState*)> gpu_{nullptr, nullptr};
};

} // namespace sky

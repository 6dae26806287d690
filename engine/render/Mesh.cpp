/*
 * Edits triangle geometry held as parallel vertex arrays plus one index list per submesh. Fill the
 * vertices before calling setTriangles, which drops triangles that point past them. Changes made
 * through these methods bump the revision, which tells the renderer to upload again, and those
 * that alter vertices or triangles also refresh the bounds through markModified.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace sky {

Mesh::~Mesh() = default;

void Mesh::setTriangles(std::vector<uint32_t> indices, int submesh) {
    if (submesh < 0) return;
    if (size_t(submesh) >= submeshes_.size()) submeshes_.resize(size_t(submesh) + 1);
    // Drop trailing indices that do not make a whole triangle, and triangles that point past
    // the vertex list, so bad builder data cannot make the GPU read out of bounds.
    indices.resize(indices.size() / 3 * 3);
    std::vector<uint32_t> clean;
    clean.reserve(indices.size());
    for (size_t i = 0; i < indices.size(); i += 3)
        if (indices[i] < vertices.size() && indices[i + 1] < vertices.size() && indices[i + 2] < vertices.size())
            clean.insert(clean.end(), {indices[i], indices[i + 1], indices[i + 2]});
    // The whole list of this submesh is replaced, and a list with no usable triangle leaves it
    // empty. Indices are checked only here, so removing vertices later calls for setting the
    // triangles again.
    submeshes_[size_t(submesh)] = std::move(clean);
    markModified();
}

std::vector<uint32_t> Mesh::allTriangles() const {
    std::vector<uint32_t> out;
    out.reserve(triangleCount() * 3);
    for (auto& s : submeshes_) out.insert(out.end(), s.begin(), s.end());
    return out;
}

size_t Mesh::triangleCount() const {
    size_t n = 0;
    for (auto& s : submeshes_) n += s.size() / 3;
    return n;
}

void Mesh::recalculateNormals() {
    normals.assign(vertices.size(), Vector3{});
    for (auto& s : submeshes_)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            Vector3 a = vertices[s[i]], b = vertices[s[i + 1]], c = vertices[s[i + 2]];
            // The cross product is as long as twice the triangle's area, so large triangles pull a
            // shared vertex's normal more than small ones.
            Vector3 n = Vector3::cross(b - a, c - a); // area-weighted, clockwise front
            normals[s[i]] += n; normals[s[i + 1]] += n; normals[s[i + 2]] += n;
        }
    for (auto& n : normals) {
        n = n.normalized();
        // A vertex that no triangle uses, or whose triangles cancel out, has a zero sum and gets a
        // unit normal here instead.
        if (n.sqrMagnitude() == 0) n = Vector3::up();
    }
    // Positions stay as they were, so the bounds need no update.
    ++revision_;
}

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 lo = vertices[0], hi = vertices[0];
    for (auto& v : vertices) {
        lo = Vector3::min(lo, v);
        hi = Vector3::max(hi, v);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

void Mesh::append(const Mesh& o, Vector3 offset, int submesh) {
    if (submesh < 0) return;
    // Appended indices shift by the old vertex count: with 4 vertices present, the other mesh's
    // index 2 becomes 6.
    uint32_t base = uint32_t(vertices.size());
    // An empty target accepts the other mesh's normals and uvs. One that has vertices but lacks an
    // array keeps it empty, since a partly filled array would break the one-per-vertex rule.
    bool hadNormals = !normals.empty() || vertices.empty();
    bool hadUv = !uv.empty() || vertices.empty();
    bool hadColors = !colors.empty();
    for (auto& v : o.vertices) vertices.push_back(v + offset);
    if (hadNormals) {
        if (o.normals.size() == o.vertices.size()) normals.insert(normals.end(), o.normals.begin(), o.normals.end());
        else normals.resize(vertices.size(), Vector3::up());
    }
    if (hadUv) {
        if (o.uv.size() == o.vertices.size()) uv.insert(uv.end(), o.uv.begin(), o.uv.end());
        else uv.resize(vertices.size(), Vector2{});
    }
    if (hadColors || !o.colors.empty()) {
        // If only the other mesh has colours, the vertices already here are first padded with
        // white, which is what an empty array stands for.
        colors.resize(base, Color::white());
        if (o.colors.size() == o.vertices.size()) colors.insert(colors.end(), o.colors.begin(), o.colors.end());
        else colors.resize(vertices.size(), Color::white());
    }
    if (size_t(submesh) >= submeshes_.size()) submeshes_.resize(size_t(submesh) + 1);
    auto& dst = submeshes_[size_t(submesh)];
    for (auto& s : o.submeshes_)
        for (uint32_t i : s) dst.push_back(base + i);
    markModified();
}

void Mesh::clear() {
    vertices.clear(); normals.clear(); uv.clear(); colors.clear();
    // The submesh lists are emptied but kept, so the submesh count survives.
    for (auto& s : submeshes_) s.clear();
    markModified();
}

} // namespace sky

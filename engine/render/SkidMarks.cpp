/*
 * Lays tyre marks as linked sections in a ring and turns them into one mesh of fixed size.
 * addSkidMark() fills a slot, links it to the section the caller names and sets dirty_, and mesh()
 * rewrites the vertices only while that flag is set. Both call ensure() first, so the arrays
 * follow maxMarks. Enabled components also register in a shared list that all() hands out.
 */
#include "engine/render/SkidMarks.h"

#include <algorithm>

namespace sky {

static std::vector<SkidMarks*>& skidList() {
    static std::vector<SkidMarks*> l;
    return l;
}

const std::vector<SkidMarks*>& SkidMarks::all() { return skidList(); }

void SkidMarks::onEnable() {
    auto& l = skidList();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void SkidMarks::onDisable() {
    auto& l = skidList();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

// A changed maxMarks reallocates everything and drops the marks laid so far. The minimum is two
// because a quad spans two sections.
void SkidMarks::ensure() {
    maxMarks = std::max(maxMarks, 2);
    if (int(marks_.size()) == maxMarks) return;
    marks_.assign(size_t(maxMarks), Mark{});
    next_ = count_ = 0;
    // Four vertices per section; sized once so strips never reallocate while driving.
    mesh_.vertices.assign(size_t(maxMarks) * 4, Vector3{});
    mesh_.normals.assign(size_t(maxMarks) * 4, Vector3::up());
    mesh_.uv.assign(size_t(maxMarks) * 4, Vector2{});
    mesh_.colors.assign(size_t(maxMarks) * 4, Color::clear());
    std::vector<uint32_t> idx;
    idx.reserve(size_t(maxMarks) * 6);
    // Section i owns vertices 4i to 4i + 3, so section 1 gets triangles 4, 7, 6 and 4, 6, 5. The
    // indices stay fixed; mesh() only moves vertices.
    for (uint32_t i = 0; i < uint32_t(maxMarks); ++i) {
        uint32_t b = i * 4; // (last-left, last-right, right, left), clockwise from above
        idx.insert(idx.end(), {b, b + 3, b + 2, b, b + 2, b + 1});
    }
    mesh_.setTriangles(std::move(idx));
    dirty_ = true;
}

int SkidMarks::addSkidMark(Vector3 pos, Vector3 normal, float intensity, int lastIndex) {
    ensure();
    intensity = Mathf::clamp01(intensity);
    // No mark is laid at zero intensity, and the -1 makes the caller's next section start a new
    // strip.
    if (intensity <= 0) return -1;
    // An index past the end, as after maxMarks was lowered, starts a new strip instead of reading
    // outside the ring.
    if (lastIndex >= maxMarks) lastIndex = -1;
    if (lastIndex >= 0 && Vector3::distance(marks_[size_t(lastIndex)].pos, pos) < minDistance) return lastIndex;
    int i = next_;
    next_ = (next_ + 1) % maxMarks;
    count_ = std::min(count_ + 1, maxMarks);
    // A section that overwrote the one a strip continues from must not join to it.
    for (auto& m : marks_)
        if (m.last == i) m.last = -1;
    Mark& m = marks_[size_t(i)];
    Vector3 n = normal.normalized();
    if (n.sqrMagnitude() == 0) n = Vector3::up();
    m.pos = pos + n * groundOffset;
    m.normal = n;
    m.intensity = intensity;
    m.last = lastIndex;
    Vector3 dir = lastIndex >= 0 ? (m.pos - marks_[size_t(lastIndex)].pos) : Vector3::forward();
    Vector3 side = Vector3::cross(dir, n).normalized(); // left of the travel direction
    // A step straight along the normal has no sideways direction, so a fixed one keeps the strip
    // from collapsing to zero width.
    if (side.sqrMagnitude() == 0) side = Vector3::right();
    m.left = m.pos + side * (markWidth * 0.5f);
    m.right = m.pos - side * (markWidth * 0.5f);
    if (lastIndex >= 0) {
        Mark& prev = marks_[size_t(lastIndex)];
        // Such a section has no quad of its own, so moving its edges affects only quads that start
        // from it.
        if (prev.last < 0) { // a strip's first section takes the direction of its second
            prev.left = prev.pos + side * (markWidth * 0.5f);
            prev.right = prev.pos - side * (markWidth * 0.5f);
        }
    }
    dirty_ = true;
    return i;
}

void SkidMarks::clear() {
    for (auto& m : marks_) m = Mark{};
    next_ = count_ = 0;
    dirty_ = true;
}

const Mesh& SkidMarks::mesh() {
    ensure();
    if (!dirty_) return mesh_;
    for (size_t i = 0; i < marks_.size(); ++i) {
        const Mark& m = marks_[i];
        size_t b = i * 4;
        // Four equal points give triangles without area, so the index list can stay as it is.
        if (m.last < 0 || m.intensity <= 0) { // no quad: collapse it
            for (int k = 0; k < 4; ++k) {
                mesh_.vertices[b + size_t(k)] = m.pos;
                mesh_.colors[b + size_t(k)] = Color::clear();
            }
            continue;
        }
        const Mark& p = marks_[size_t(m.last)];
        mesh_.vertices[b] = p.left;
        mesh_.vertices[b + 1] = p.right;
        mesh_.vertices[b + 2] = m.right;
        mesh_.vertices[b + 3] = m.left;
        // Each end takes its own section's intensity: with a colour alpha of 1, intensities 0.2
        // and 0.8 fade from 0.2 to 0.8 along the quad.
        Color c0 = color, c1 = color;
        c0.a *= p.intensity;
        c1.a *= m.intensity;
        mesh_.colors[b] = mesh_.colors[b + 1] = c0;
        mesh_.colors[b + 2] = mesh_.colors[b + 3] = c1;
        for (int k = 0; k < 4; ++k) mesh_.normals[b + size_t(k)] = m.normal;
        mesh_.uv[b] = {0, 0}; mesh_.uv[b + 1] = {1, 0}; mesh_.uv[b + 2] = {1, 1}; mesh_.uv[b + 3] = {0, 1};
    }
    mesh_.markModified();
    dirty_ = false;
    return mesh_;
}

} // namespace sky

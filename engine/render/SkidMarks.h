#pragma once
// Tyre marks on the ground: strips of quads kept in a ring buffer of `maxMarks` sections, the
// oldest overwritten first. A wheel passes the index it got last time to continue its strip, or
// -1 to start a new one. Drawn alpha-blended with `color`, alpha = intensity.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace sky {

class SkidMarks : public Component {
public:
    int maxMarks = 1024;
    float markWidth = 0.3f;     // metres
    float groundOffset = 0.02f; // lifted along the normal so the strip does not fight the road
    float minDistance = 0.1f;   // sections closer than this to the last one are merged into it
    Color color{0.05f, 0.05f, 0.05f, 1.0f};

    /// Adds a section at `pos` (world) on a surface with `normal`; intensity 0..1. Returns the
    /// index to pass next time (the same index when the point was too close to the last one).
    int addSkidMark(Vector3 pos, Vector3 normal, float intensity, int lastIndex);
    void clear();
    int markCount() const { return count_; }

    /// Quads between connected sections, rebuilt when marks changed (the renderer calls it).
    const Mesh& mesh();

    static const std::vector<SkidMarks*>& all();
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { onDisable(); }

private:
    struct Mark {
        Vector3 pos, normal, left, right;
        float intensity = 0;
        int last = -1;
    };
    void ensure();

    std::vector<Mark> marks_;
    int next_ = 0, count_ = 0;
    bool dirty_ = true;
    Mesh mesh_;
};

} // namespace sky

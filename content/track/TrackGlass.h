#pragma once
// Glass on the course: walls of panes across the road on two straights, and single panes
// standing in the outer lanes of the first banked bend. The car smashes through them at speed
// (BreakableGlass) and loses next to nothing.
#include "content/track/TrackPath.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <vector>

namespace sky {
class GameObject;
class Material;
} // namespace sky

namespace track {

/// One set piece of glass: `panes` side by side across the road at a fraction of a piece.
struct GlassRow {
    int piece;      // index into pieces()
    float along;    // 0..1 of the piece's length
    int panes;      // side by side, together as wide as `span`
    float span;     // m across the road covered by the row (0: the road's width)
    float side;     // m of the row's centre right of the centre line
    bool posts;     // marker posts just off both road edges
};

const std::vector<GlassRow>& glassRows();

/// Depth of the panes' trigger along the road: reaching this far ahead of a pane, a car at
/// 200 km/h (1.1 m a physics step) breaks it a step before it could touch the solid glass.
inline constexpr float kGlassTriggerDepth = 5.0f;

/// On the root "Glass": puts broken panes back whenever the run places the car on a spawn point
/// (the start, a retry, a respawn), which it does holding the car's body kinematic for a frame.
class GlassKeeper : public sky::Component {
public:
    struct Spot {
        sky::Vector3 position;
        sky::Quaternion rotation;
        float width = 3; // m
    };
    std::vector<Spot> spots;
    std::vector<sky::Ref<sky::GameObject>> panes; // the pane standing on each spot
    std::shared_ptr<sky::Material> material;

    void update() override;
    /// Replaces each broken or vanished pane with a whole one.
    void Restore();

private:
    bool carHeld_ = false;
};

/// Places every row of glassRows() under a new root object "Glass" (with its GlassKeeper);
/// returns the panes.
std::vector<sky::GameObject*> buildGlass(const TrackPath& path);

} // namespace track

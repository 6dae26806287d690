#pragma once
// Procedural meshes: the shapes the track, props and cars are made of. Every builder returns a
// new mesh with normals, uvs and bounds; sizes are metres, centred on the origin unless said.
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace sky {

/// One sample of a track's centre line.
struct TrackSample {
    Vector3 position;
    float width = 8.0f;   // metres, edge to edge
    float banking = 0.0f; // degrees, positive lifts the left edge (the road leans into a right turn)
};

struct CarBodyParams {
    float length = 4.2f, width = 1.8f, height = 1.35f; // metres
    float groundClearance = 0.25f;                     // bottom of the body above y = 0
    float hoodHeight = 0.55f;                          // bonnet and boot height, fraction of height
    float cabinStart = 0.30f, cabinEnd = 0.78f;        // windscreen foot and rear window foot, fraction of length from the back
    float cabinTaper = 0.18f;                          // roof narrower than the sills by this fraction
    int stations = 28, ringSegments = 32;
    bool windows = false; // the cabin's glasshouse (windscreen, side and rear windows) as submesh 1
};

class MeshBuilder {
public:
    static std::shared_ptr<Mesh> box(Vector3 size = {1, 1, 1});
    /// A ramp: flat at the back (-z), rising to `size.y` at the front (+z).
    static std::shared_ptr<Mesh> wedge(Vector3 size = {1, 1, 1});
    /// Axis along y.
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    /// Facing up (+y), `subdivisions` cells per side, uvs 0..`uvTiles`.
    static std::shared_ptr<Mesh> plane(float width = 10, float depth = 10, int subdivisions = 1, float uvTiles = 1);
    /// Half ring in the x-y plane standing on y = 0, `depth` along z.
    static std::shared_ptr<Mesh> arch(float innerRadius = 3, float outerRadius = 4, float depth = 1, int segments = 16);
    /// A road along the samples: submesh 0 is the driving surface (u across, v along by
    /// distance / width), submesh 1 the sides and underside, `thickness` deep.
    static std::shared_ptr<Mesh> trackPiece(const std::vector<TrackSample>& path, float thickness = 0.5f);
    /// A rounded sedan-like body, nose towards +z, wheels not included. UV islands for a
    /// 1024x1024 paint texture: left side v 0.70..0.98, right side v 0.40..0.68, top
    /// v 0.14..0.38 (all u 0.02..0.98, nose at u = 0.98), front, back and underside in the
    /// row v 0.01..0.12 (u 0.02..0.32, 0.35..0.65, 0.68..0.98).
    static std::shared_ptr<Mesh> carBody(const CarBodyParams& p = {});
};

} // namespace sky

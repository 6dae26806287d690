#pragma once
// Lays the course of a TrackPath into the scene being built: the road pieces with their
// coloured sides and edge stripes, solid rails, glass rails on the bridge, the tube of the
// underwater tunnel, the supports down to the sea and the moving platform. All fixed collision
// goes into one triangle mesh under one static body, so the whole course is one Bullet object.
#include "content/track/TrackPath.h"

#include "engine/render/MeshBuilder.h"

#include <memory>
#include <vector>

namespace sky {
class GameObject;
class Material;
class Mesh;
struct CollisionMesh;
} // namespace sky

namespace track {

/// Physics layer of the road, rails and ground (the camera and shadows cast against it).
inline constexpr int kGroundLayer = 9;
inline constexpr int kSmallDecoLayer = 13, kMediumDecoLayer = 14, kLargeDecoLayer = 15;
/// Radius of the half tube over the road under the sea, glass in the tunnel and concrete on the
/// covered ways that lead down to it and back up.
inline constexpr float kTubeRadius = 8.5f;
/// Half the width of the solid bed the covered ways stand on (its sides keep the sea out).
inline constexpr float kCoveredBedHalfWidth = kTubeRadius + 0.3f;

struct BuiltCourse {
    sky::GameObject* root = nullptr;
    sky::GameObject* platform = nullptr;  // the moving platform's body
    size_t collisionTriangles = 0;
};

/// Builds under a new root object "Track".
BuiltCourse buildCourse(const TrackPath& path);

/// The road's surface texture: asphalt with red and white edge stripes and a dashed centre line.
std::shared_ptr<sky::Material> roadMaterial();
/// Section colour (one per checkpoint section) for the road's sides and the arches.
sky::Color sectionColour(int cp);

/// Distance ranges (from, to) of the covered ways: the stretches of road outside the tunnel
/// piece that run lower than kPortalMouthHeight above the sea, from their mouth to the tunnel.
std::vector<std::pair<float, float>> coveredWays(const TrackPath& path);

/// Road samples of one piece for MeshBuilder::trackPiece, shifted by `origin`.
std::vector<sky::TrackSample> roadSamples(const TrackPath& path, int piece, sky::Vector3 origin = {});

} // namespace track

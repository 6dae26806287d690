#pragma once
// The physics queries and global settings game code reaches without a world pointer: gravity,
// the layer collision matrix and ray, line and sphere casts against the current PhysicsWorld.
// Layer masks: bit i stands for layer i. Triggers never show up in queries.
#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <vector>

namespace sky {
namespace phys { struct WorldImpl; }

class Physics {
public:
    static constexpr uint32_t AllLayers = ~0u;
    static constexpr int IgnoreRaycastLayer = 2;
    /// Every layer except "Ignore Raycast".
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);
    static constexpr float MaxQueryDistance = 1e4f; // longer rays are cut here (float precision)

    /// World gravity (m/s²), read before each step.
    static inline Vector3 gravity{0, -9.81f, 0};
    /// False: a trigger overlapping fixed solid scenery (no Rigidbody, not a trigger) reports
    /// nothing and the pair is never tested, which saves a moving volume's test against the whole
    /// track each step. For games whose trigger handlers only look for other volumes and for
    /// moving bodies; read when pairs form, so set it before the scene is built.
    static inline bool triggersMeetScenery = true;

    /// Stops (or restores) contacts and trigger reports between two layers, effective at once.
    static void ignoreLayerCollision(int a, int b, bool ignore = true);
    static bool getIgnoreLayerCollision(int a, int b);
    /// Layers that collide with `layer`, as a mask.
    static uint32_t layerCollisionMask(int layer);
    /// Every pair collides again (tests, new game).
    static void resetLayerCollisions();

    static bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = DefaultRaycastLayers);
    static bool raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask, RaycastHit& hit) {
        return raycast(origin, direction, hit, maxDistance, layerMask);
    }
    static bool raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = DefaultRaycastLayers);
    /// Every hit along the ray, nearest first.
    static std::vector<RaycastHit> raycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                              uint32_t layerMask = DefaultRaycastLayers);
    /// As raycastAll into `out` without allocating; returns how many were written.
    static int raycastNonAlloc(Vector3 origin, Vector3 direction, RaycastHit* out, int capacity,
                               float maxDistance = Mathf::Infinity, uint32_t layerMask = DefaultRaycastLayers);
    static bool linecast(Vector3 from, Vector3 to, RaycastHit& hit, uint32_t layerMask = DefaultRaycastLayers);
    static bool linecast(Vector3 from, Vector3 to, uint32_t layerMask = DefaultRaycastLayers);
    /// Sweeps a sphere; `hit.distance` is how far its centre travelled before touching.
    static bool sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, uint32_t layerMask = DefaultRaycastLayers);
    /// Colliders overlapping a sphere, each once, in registration order.
    static std::vector<Collider*> overlapSphere(Vector3 centre, float radius, uint32_t layerMask = AllLayers);

private:
    friend struct phys::WorldImpl;
    static inline uint32_t collide_[32] = {
        ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
        ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
};

} // namespace sky

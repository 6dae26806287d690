#pragma once
// Plain values the physics module hands to game code: force modes, body constraints, contact and
// collision reports, ray-cast hits and the triangle data of a mesh collider.
#include "engine/math/Math.h"

#include <cstdint>
#include <vector>

namespace sky {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

/// How a force or torque value is read: a force (N, N·m) or acceleration (m/s², rad/s²) acts over
/// the next step; an impulse (N·s) or velocity change (m/s, rad/s) acts at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Discrete bodies can tunnel through thin walls at speed; continuous ones are swept.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic };

/// Bit set of frozen axes, world axes for rotation.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1, FreezePositionY = 1u << 2, FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4, FreezeRotationY = 1u << 5, FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(unsigned(a) | unsigned(b));
}
constexpr bool hasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (unsigned(set) & unsigned(flag)) == unsigned(flag);
}

/// One point of a contact, seen from the object that receives the report.
struct ContactPoint {
    Vector3 point;             // world position, midway between the two surfaces
    Vector3 normal;            // unit normal pointing from the other collider towards this one
    float separation = 0;      // negative while the shapes overlap (m)
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// A collision report for onCollisionEnter/Stay/Exit. Pointers are valid during the call only.
struct Collision {
    static constexpr int MaxContacts = 8;
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // the other collider's body, null for fixed scenery
    GameObject* gameObject = nullptr; // the other collider's object
    Vector3 relativeVelocity;         // other body's velocity minus ours before the step (m/s)
    Vector3 impulse;                  // total impulse the solver applied on us this step (N·s)
    int contactCount = 0;             // 0 on exit
    ContactPoint contacts[MaxContacts];

    const ContactPoint& contact(int i) const { return contacts[i]; }
    Transform* transform() const;
};

/// The result of a ray, line or sphere cast.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    /// For mesh colliders: the triangle hit, its barycentric weights and the interpolated UV.
    int triangleIndex = -1;
    Vector3 barycentricCoordinate;
    Vector2 textureCoord;

    Transform* transform() const;
};

/// Triangles for a MeshCollider, in the collider object's local space. `uv` is optional (one per
/// vertex); ray hits interpolate it into RaycastHit::textureCoord.
struct CollisionMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles; // three vertex indices per triangle
    std::vector<Vector2> uv;
};

} // namespace sky

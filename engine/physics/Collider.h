#pragma once
// Collision shapes on game objects. A collider joins the nearest Rigidbody (or StaticBody) on its
// object or an ancestor and moves with it; without one it is a fixed piece of the world. A trigger
// only reports overlaps and is invisible to ray, line and sphere casts.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>

namespace sky {

class Rigidbody;
namespace phys { struct ColliderRec; struct WorldImpl; }

class Collider : public Component {
public:
    enum class Kind { Box, Sphere, Capsule, Mesh };
    ~Collider() override;

    Kind kind() const { return kind_; }
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);
    /// Offset of the shape in the object's local space (scaled with the object). Meshes ignore it.
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c);
    /// The body this collider moves with, or null for fixed scenery.
    Rigidbody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;

protected:
    explicit Collider(Kind k) : kind_(k) {}
    /// The shape changed: rebuilt before the next step or query.
    void shapeChanged();

private:
    friend struct phys::WorldImpl;
    Kind kind_;
    bool isTrigger_ = false;
    Vector3 center_{};
    phys::ColliderRec* rec_ = nullptr;
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    Vector3 size() const { return size_; }
    void setSize(Vector3 s) { size_ = s; shapeChanged(); }

private:
    Vector3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r; shapeChanged(); }

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(Kind::Capsule) {}
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r; shapeChanged(); }
    /// Total length, caps included (m).
    float height() const { return height_; }
    void setHeight(float h) { height_ = h; shapeChanged(); }
    /// Long axis: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void setDirection(int d) { direction_ = d < 0 || d > 2 ? 1 : d; shapeChanged(); }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

/// Triangle mesh collider. On fixed scenery and kinematic bodies it collides; under a dynamic
/// body it follows the body and serves queries and triggers but is not simulated (concave shapes
/// cannot be). Bad indices are dropped with a log line.
class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(Kind::Mesh) {}
    const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return mesh_; }
    void setSharedMesh(std::shared_ptr<const CollisionMesh> m) { mesh_ = std::move(m); shapeChanged(); }
    void setMesh(CollisionMesh m) { setSharedMesh(std::make_shared<const CollisionMesh>(std::move(m))); }

private:
    std::shared_ptr<const CollisionMesh> mesh_;
};

} // namespace sky

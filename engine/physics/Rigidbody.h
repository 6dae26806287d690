#pragma once
// A simulated body. Every collider on this object and below it (down to the next body) forms one
// compound shape. Dynamic bodies write their pose to the transform after each step; kinematic
// ones follow their transform (or movePosition) and push dynamic ones. Angles are radians per
// second here, as velocities are; drag takes away drag × dt of the speed each step.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace sky {

namespace phys { struct BodyRec; struct WorldImpl; }

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float m);
    float drag() const { return drag_; }
    void setDrag(float d) { drag_ = d < 0 ? 0 : d; }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints c);
    CollisionDetectionMode collisionDetectionMode() const { return ccd_; }
    void setCollisionDetectionMode(CollisionDetectionMode m);
    /// Lets the body sleep when it comes to rest (on by default; the player car turns it off).
    bool sleepingAllowed() const { return sleepingAllowed_; }
    void setSleepingAllowed(bool on);

    /// Centre of mass in the object's local axes (unscaled). Computed from the colliders until set.
    Vector3 centerOfMass() const;
    void setCenterOfMass(Vector3 local);
    void resetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    /// Principal moments of inertia in the object's axes (kg·m²).
    Vector3 inertiaTensor() const;

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 velocity() const;
    void setVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 w);
    /// Velocity of a world point that moves with the body.
    Vector3 getPointVelocity(Vector3 worldPoint) const;

    /// Moves a kinematic body to a pose at the next step, sweeping what it meets (a dynamic body
    /// is placed there).
    void movePosition(Vector3 p);
    void moveRotation(Quaternion q);

    void addForce(Vector3 f, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vector3 f, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vector3 f, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(Vector3 t, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vector3 t, ForceMode mode = ForceMode::Force);
    /// Pushes away from `centre`, falling off linearly to nothing at `radius` (0: no fall-off).
    /// `upwardsModifier` lowers the apparent centre so the push lifts.
    void addExplosionForce(float force, Vector3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();
    void sleep();

    void onEnable() override;
    void onDisable() override;

private:
    friend struct phys::WorldImpl;
    void changed(); // body settings must be re-applied

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool sleepingAllowed_ = true;
    bool comSet_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode ccd_ = CollisionDetectionMode::Discrete;
    Vector3 com_{};
    Vector3 velocity_{}, angularVelocity_{}; // kept while no Bullet body exists
    bool hasMove_ = false, hasTurn_ = false;
    Vector3 movePos_{};
    Quaternion moveRot_{};
    phys::BodyRec* rec_ = nullptr;
};

/// Gathers every collider below it into one fixed body: a track of thousands of pieces costs the
/// broadphase one entry instead of thousands. The pieces are read when the body is built; after
/// moving, resizing or re-layering one of them, call refresh(). Adding or removing pieces (and
/// moving the StaticBody's own object) needs nothing.
class StaticBody : public Component {
public:
    ~StaticBody() override;
    void refresh();
    void onEnable() override;
    void onDisable() override;

private:
    friend struct phys::WorldImpl;
    phys::BodyRec* rec_ = nullptr;
};

} // namespace sky

#pragma once
// Joints between a body on this object and another body (or the world when none is connected).
// The pose the two bodies have when the joint is (re)connected is its rest pose. Anchor and axes
// are in this object's local space; angles are degrees.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace sky {

class Rigidbody;
namespace phys { struct JointRec; struct WorldImpl; }

class Joint : public Component {
public:
    ~Joint() override;
    Rigidbody* connectedBody() const { return connected_.get(); }
    /// Connects to another body (null: the world). Takes effect before the next step.
    void setConnectedBody(Rigidbody* rb) { connected_ = rb; reconnect(); }
    Vector3 anchor() const { return anchor_; }
    void setAnchor(Vector3 a) { anchor_ = a; reconnect(); }
    Vector3 axis() const { return axis_; }
    void setAxis(Vector3 a) { axis_ = a; reconnect(); }
    /// Lets the two joined bodies collide with each other (off by default).
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on) { enableCollision_ = on; reconnect(); }
    /// Rebuilds the joint with the bodies' current poses as its rest pose.
    void reconnect();
    /// True while a Bullet constraint joins the bodies.
    bool connected() const;

    void onEnable() override;
    void onDisable() override;

    enum class Type { Hinge, Fixed, Character };
    Type type() const { return type_; }

protected:
    explicit Joint(Type t) : type_(t) {}
    void settingsChanged();
    phys::JointRec* rec_ = nullptr;

private:
    friend struct phys::WorldImpl;
    Type type_;
    Ref<Rigidbody> connected_;
    Vector3 anchor_{};
    Vector3 axis_{1, 0, 0};
    bool enableCollision_ = false;
};

struct JointLimits { float min = 0, max = 0; };     // degrees
struct JointSpring { float spring = 0, damper = 0, targetPosition = 0; }; // N·m/rad, N·m·s/rad, degrees
struct JointMotor { float targetVelocity = 0, force = 0; }; // degrees/s, N·m

/// Turns about `axis` through `anchor` (doors, barriers, lids, flaps).
class HingeJoint : public Joint {
public:
    HingeJoint() : Joint(Type::Hinge) {}
    bool useLimits = false;
    JointLimits limits;
    bool useSpring = false;
    JointSpring spring;
    bool useMotor = false;
    JointMotor motor;
    /// Applies changed limits, spring or motor settings, keeping the rest pose.
    void refresh() { settingsChanged(); }
    /// Angle of this body about the axis relative to the rest pose, degrees.
    float angle() const;
};

/// Holds the two bodies in their relative rest pose.
class FixedJoint : public Joint {
public:
    FixedJoint() : Joint(Type::Fixed) {}
};

/// Ragdoll joint: twist about `axis` within ±twistLimit, swing of `axis` within swing1Limit
/// towards `swingAxis` and swing2Limit towards the third axis.
class CharacterJoint : public Joint {
public:
    CharacterJoint() : Joint(Type::Character) {}
    Vector3 swingAxis{0, 1, 0};
    float twistLimit = 20;
    float swing1Limit = 30;
    float swing2Limit = 30;
};

} // namespace sky

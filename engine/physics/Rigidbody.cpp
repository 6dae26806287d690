/*
 * Connects Rigidbody and StaticBody components to their records in the current physics world.
 * Enabling registers a body and disabling removes it. Settings such as mass or constraints are
 * stored in the component and mark the body for a rebuild, while velocities and forces go straight
 * to the Bullet body, which live builds first if changes are pending. Without a Bullet body, most
 * getters answer from the stored values or the transform, and forces are ignored.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsInternal.h"

namespace sky {

using namespace phys;

namespace {
// The Bullet body behind a registered Rigidbody, built now if it is still pending.
btRigidBody* live(BodyRec* rec) {
    if (!rec) return nullptr;
    // Several setters in a row only set flags, and the first call that needs the body pays for a
    // single rebuild. Even a plain getter can therefore trigger a flush.
    if (WorldImpl* w = currentImpl(); w && w->structureDirty) w->flush();
    return rec->inWorld ? rec->bt.get() : nullptr;
}

btVector3 worldInertiaTimes(const btRigidBody& bt, const btVector3& alpha) {
    // I_world = R · I_local · Rᵀ, with I_local the inverse of Bullet's inverse inertia.
    const btMatrix3x3& r = bt.getWorldTransform().getBasis();
    btVector3 inv = bt.getInvInertiaDiagLocal();
    // An inverse of zero means the axis cannot be turned, so its inertia is given as 0 and no
    // division by zero occurs.
    btVector3 local(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0);
    btVector3 a = r.transpose() * alpha;
    return r * (a * local);
}
} // namespace

Rigidbody::~Rigidbody() {
    // The world's destructor clears rec_, so a component that outlives its world does nothing
    // here.
    if (rec_)
        if (WorldImpl* w = currentImpl()) w->removeBody(rec_);
}

void Rigidbody::onEnable() {
    if (WorldImpl* w = currentImpl()) w->addBody(&gameObject(), this, nullptr);
}

void Rigidbody::onDisable() {
    if (!rec_) return;
    if (WorldImpl* w = currentImpl()) w->removeBody(rec_);
    rec_ = nullptr;
}

void Rigidbody::changed() {
    // bodyChanged accepts a null record, so setters also work on a body that is not registered.
    if (WorldImpl* w = currentImpl()) w->bodyChanged(rec_);
}

void Rigidbody::setMass(float m) {
    // Bullet treats zero mass as static, so the mass has a small floor. Zero, negative and NaN
    // input all end up there.
    mass_ = m > 1e-4f ? m : 1e-4f;
    changed();
}

void Rigidbody::setUseGravity(bool on) {
    if (on == useGravity_) return;
    useGravity_ = on;
    changed();
}

void Rigidbody::setIsKinematic(bool on) {
    if (on == isKinematic_) return;
    if (btRigidBody* bt = live(rec_)) {
        velocity_ = toSky(bt->getLinearVelocity());
        angularVelocity_ = toSky(bt->getAngularVelocity());
    }
    isKinematic_ = on;
    changed();
    // A body turned dynamic starts from the velocities it was given while kinematic.
    if (!on && rec_) {
        // Rebuilt now and not at the next step, so the velocities below are set on the finished
        // dynamic body.
        if (WorldImpl* w = currentImpl()) w->flush();
        if (rec_ && rec_->inWorld) {
            rec_->bt->setLinearVelocity(toBt(velocity_));
            rec_->bt->setAngularVelocity(toBt(angularVelocity_));
        }
    }
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    changed();
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode m) {
    ccd_ = m;
    changed();
}

void Rigidbody::setSleepingAllowed(bool on) {
    sleepingAllowed_ = on;
    changed();
}

Vector3 Rigidbody::centerOfMass() const {
    // live may rebuild the body, so com is read after it. com_ holds only an explicitly set
    // centre.
    if (rec_ && live(rec_)) return rec_->com;
    return com_;
}

void Rigidbody::setCenterOfMass(Vector3 local) {
    com_ = local;
    // The flag tells an explicit centre of (0, 0, 0) from none set.
    comSet_ = true;
    changed();
}

void Rigidbody::resetCenterOfMass() {
    comSet_ = false;
    com_ = {};
    changed();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* bt = live(rec_)) return toSky(bt->getCenterOfMassPosition());
    return transform().transformPoint(com_);
}

Vector3 Rigidbody::inertiaTensor() const {
    btRigidBody* bt = live(rec_);
    if (!bt) return {};
    btVector3 inv = bt->getInvInertiaDiagLocal();
    return {inv.x() > 0 ? float(1 / inv.x()) : 0.0f, inv.y() > 0 ? float(1 / inv.y()) : 0.0f,
            inv.z() > 0 ? float(1 / inv.z()) : 0.0f};
}

Vector3 Rigidbody::position() const {
    if (btRigidBody* bt = live(rec_)) {
        const btTransform& x = bt->getWorldTransform();
        // Bullet's origin is the centre of mass, so the rotated offset is taken off to get the
        // object's position.
        return toSky(x.getOrigin()) - toSky(x.getRotation()) * rec_->com;
    }
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    if (btRigidBody* bt = live(rec_)) return toSky(bt->getWorldTransform().getRotation());
    return transform().rotation();
}

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* bt = live(rec_)) return toSky(bt->getLinearVelocity());
    return velocity_;
}

void Rigidbody::setVelocity(Vector3 v) {
    velocity_ = v;
    if (btRigidBody* bt = live(rec_); bt && !isKinematic_) {
        bt->setLinearVelocity(toBt(v));
        // A zero velocity does not wake the body, so code that sets zero every step still lets it
        // sleep.
        if (v.sqrMagnitude() > 0) bt->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* bt = live(rec_)) return toSky(bt->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
    angularVelocity_ = w;
    if (btRigidBody* bt = live(rec_); bt && !isKinematic_) {
        bt->setAngularVelocity(toBt(w));
        if (w.sqrMagnitude() > 0) bt->activate(true);
    }
}

Vector3 Rigidbody::getPointVelocity(Vector3 p) const {
    // The velocity at a point is v + w x r, with r measured from the centre of mass. Spin (0, 2,
    // 0) at r (1, 0, 0) adds (0, 0, -2).
    if (btRigidBody* bt = live(rec_)) return toSky(bt->getVelocityInLocalPoint(toBt(p) - bt->getCenterOfMassPosition()));
    return velocity_ + Vector3::cross(angularVelocity_, p - transform().transformPoint(com_));
}

// Only records the target. The next step writes it to the transform, and a later call before then
// replaces it.
void Rigidbody::movePosition(Vector3 p) {
    movePos_ = p;
    hasMove_ = true;
}

void Rigidbody::moveRotation(Quaternion q) {
    moveRot_ = q;
    hasTurn_ = true;
}

void Rigidbody::addForce(Vector3 f, ForceMode mode) {
    btRigidBody* bt = live(rec_);
    if (!bt || isKinematic_) return;
    btVector3 v = toBt(f);
    switch (mode) {
    case ForceMode::Force: bt->applyCentralForce(v); break;
    // Multiplying by mass cancels Bullet's division: 3 m/s² on 2 kg becomes 6 N.
    case ForceMode::Acceleration: bt->applyCentralForce(v * mass_); break;
    case ForceMode::Impulse: bt->applyCentralImpulse(v); break;
    // Setting the velocity directly bypasses Bullet's axis locks, so the linear factor is applied
    // here to keep frozen axes still.
    case ForceMode::VelocityChange: bt->setLinearVelocity(bt->getLinearVelocity() + v * bt->getLinearFactor()); break;
    }
    bt->activate(true);
}

void Rigidbody::addRelativeForce(Vector3 f, ForceMode mode) { addForce(rotation() * f, mode); }

void Rigidbody::addForceAtPosition(Vector3 f, Vector3 p, ForceMode mode) {
    btRigidBody* bt = live(rec_);
    if (!bt || isKinematic_) return;
    btVector3 v = toBt(f);
    // Bullet expects the lever arm from the centre of mass, in world axes, not a world position.
    btVector3 rel = toBt(p) - bt->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: bt->applyForce(v, rel); break;
    case ForceMode::Acceleration: bt->applyForce(v * mass_, rel); break;
    case ForceMode::Impulse: bt->applyImpulse(v, rel); break;
    case ForceMode::VelocityChange: bt->applyImpulse(v * mass_, rel); break;
    }
    bt->activate(true);
}

void Rigidbody::addTorque(Vector3 t, ForceMode mode) {
    btRigidBody* bt = live(rec_);
    if (!bt || isKinematic_) return;
    btVector3 v = toBt(t);
    switch (mode) {
    case ForceMode::Force: bt->applyTorque(v); break;
    // Torque is inertia times angular acceleration, so the result turns at the requested rate
    // whatever the body's shape.
    case ForceMode::Acceleration: bt->applyTorque(worldInertiaTimes(*bt, v)); break;
    case ForceMode::Impulse: bt->applyTorqueImpulse(v); break;
    case ForceMode::VelocityChange: bt->setAngularVelocity(bt->getAngularVelocity() + v * bt->getAngularFactor()); break;
    }
    bt->activate(true);
}

void Rigidbody::addRelativeTorque(Vector3 t, ForceMode mode) { addTorque(rotation() * t, mode); }

void Rigidbody::addExplosionForce(float force, Vector3 centre, float radius, float upwardsModifier, ForceMode mode) {
    btRigidBody* bt = live(rec_);
    if (!bt || isKinematic_) return;
    Vector3 com = toSky(bt->getCenterOfMassPosition());
    float dist = Vector3::distance(com, centre);
    // A radius of zero or less means no limit and no falloff.
    if (radius > 0 && dist >= radius) return;
    // Linear falloff: at 4 m with radius 10 the factor is 0.6, so a force of 500 acts as 300.
    float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
    // Lowering the source tilts the push upwards without changing the falloff. For a body 3 m away
    // at the same height, a modifier of 4 gives an upward share of 0.8.
    Vector3 from = centre - Vector3::up() * upwardsModifier;
    Vector3 dir = (com - from).normalized();
    // A normalised direction has squared length 1, or 0 when the body sits on the source. In that
    // case it is pushed straight up.
    if (dir.sqrMagnitude() < 0.5f) dir = Vector3::up();
    addForce(dir * (force * falloff), mode);
}

bool Rigidbody::isSleeping() const {
    btRigidBody* bt = live(rec_);
    return bt && bt->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    if (btRigidBody* bt = live(rec_)) bt->activate(true);
}

void Rigidbody::sleep() {
    btRigidBody* bt = live(rec_);
    if (!bt || isKinematic_ || !sleepingAllowed_) return;
    // Velocities are cleared first, so the body does not resume its old motion when it wakes.
    bt->setLinearVelocity(btVector3(0, 0, 0));
    bt->setAngularVelocity(btVector3(0, 0, 0));
    bt->setActivationState(ISLAND_SLEEPING);
}

// ---- StaticBody ------------------------------------------------------------------------------

StaticBody::~StaticBody() {
    if (rec_)
        if (WorldImpl* w = currentImpl()) w->removeBody(rec_);
}

void StaticBody::onEnable() {
    // Passing no Rigidbody is what marks the record as fixed scenery for the step code.
    if (WorldImpl* w = currentImpl()) w->addBody(&gameObject(), nullptr, this);
}

void StaticBody::refresh() {
    // Needed after moving or editing child colliders, since syncIn does not watch those of a
    // StaticBody. The rebuild happens at the next flush.
    if (WorldImpl* w = currentImpl()) w->bodyChanged(rec_);
}

void StaticBody::onDisable() {
    if (!rec_) return;
    if (WorldImpl* w = currentImpl()) w->removeBody(rec_);
    rec_ = nullptr;
}

} // namespace sky

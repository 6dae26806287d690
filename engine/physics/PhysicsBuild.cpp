// Turning components into Bullet objects: where a collider lives (a body's compound or an object
// of its own), its shape, mass properties, and joints.
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsInternal.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>

namespace sky::phys {

namespace {
// Bullet multiplies the friction of two touching objects by default, so two at this value slide
// with 0.36.
constexpr float DefaultFriction = 0.6f;

// Bullet sizes must be positive, so a mirroring scale of -2 counts as 2.
Vector3 absScale(const Transform& t) {
    Vector3 s = t.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

float maxOf(Vector3 v) { return std::max(v.x, std::max(v.y, v.z)); }

// Filters the triangles, then builds the search tree and the edge table over what is left. Returns
// null when there is no mesh or no usable triangle.
std::unique_ptr<MeshData> buildMesh(const std::shared_ptr<const CollisionMesh>& mesh, const std::string& who) {
    if (!mesh) return nullptr;
    auto md = std::make_unique<MeshData>();
    // Holding the mesh keeps its vertices alive, because the Bullet array below reads them in
    // place instead of copying.
    md->mesh = mesh;
    const int nv = int(mesh->vertices.size());
    // Rounds down, so a trailing part of a triangle is ignored: 7 indices make 2 triangles.
    const int nt = int(mesh->triangles.size() / 3);
    int dropped = 0;
    for (int t = 0; t < nt; ++t) {
        int i0 = mesh->triangles[size_t(t * 3)], i1 = mesh->triangles[size_t(t * 3 + 1)], i2 = mesh->triangles[size_t(t * 3 + 2)];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= nv || i1 >= nv || i2 >= nv) { ++dropped; continue; }
        md->indices.insert(md->indices.end(), {i0, i1, i2});
        // Maps a kept triangle back to its place in the source mesh: if triangle 1 of 4 is
        // dropped, this holds 0, 2, 3.
        md->sourceTri.push_back(t);
    }
    if (dropped || mesh->triangles.size() % 3)
        LOG_WARN("physics: mesh collider '" << who << "' dropped " << dropped << " triangles with bad indices");
    if (md->sourceTri.empty()) {
        LOG_WARN("physics: mesh collider '" << who << "' has no triangles");
        return nullptr;
    }
    // The array stores the address of the indices, so they must be complete by now: a later insert
    // could move them. vertices[0] exists because a surviving triangle needs at least one vertex.
    md->array = std::make_unique<btTriangleIndexVertexArray>(
        int(md->sourceTri.size()), md->indices.data(), int(3 * sizeof(int)), nv,
        const_cast<btScalar*>(&mesh->vertices[0].x), int(sizeof(Vector3)));
    md->bvh = std::make_unique<btBvhTriangleMeshShape>(md->array.get(), true, true);
    md->edges = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(md->bvh.get(), md->edges.get());
    return md;
}

/// A body sliding over a mesh would otherwise catch the edges shared by two of its triangles
/// (every seam of a road) and be stopped dead by a contact pointing along the surface.
bool smoothMeshContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                       int partId1, int index1) {
    // Bullet's helper expects the triangle's side first, hence w1 before w0. Contacts whose second
    // shape is not a triangle stay as they are.
    if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
    return true;
}
} // namespace

// The search starts at the object itself, so the nearest body wins. Dead records are passed over,
// which lets a collider fall through to a body further up.
BodyRec* WorldImpl::findHome(const GameObject& obj) const {
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        auto it = bodyByObject.find(&t->gameObject());
        if (it != bodyByObject.end() && !it->second->dead) return it->second;
    }
    return nullptr;
}

void WorldImpl::detachFromHome(ColliderRec& r) {
    if (r.owner) {
        auto& m = r.owner->members;
        m.erase(std::remove(m.begin(), m.end(), &r), m.end());
    }
    // The old body must rebuild, or its compound would keep pointing at this collider's shape.
    if (r.body) r.body->dirty = true;
    if (r.soloInWorld) removeSolo(r);
    r.owner = nullptr;
    r.body = nullptr;
    r.child = -1;
    structureDirty = true;
}

// `owner` is the body the collider belongs to; `body` is set only when its shape goes into that
// body's compound. Otherwise the collider gets a Bullet object of its own. Both kinds are listed
// in the owner's members.
void WorldImpl::rehome(ColliderRec& r) {
    r.needsHome = false;
    detachFromHome(r);
    BodyRec* home = findHome(r.collider->gameObject());
    r.owner = home;
    if (home) home->members.push_back(&r);
    if (home && r.compoundable()) {
        r.body = home;
        home->dirty = true;
    } else {
        r.soloDirty = true;
    }
}

// Returns false only for a mesh without usable triangles, and `shape` then stays null. Callers
// first take the Bullet object out of the world, because the old shape is destroyed here.
bool WorldImpl::buildShape(ColliderRec& r) {
    r.shapeDirty = false;
    r.shape.reset();
    Collider& c = *r.collider;
    r.layer = c.gameObject().layer();
    const Vector3 s = absScale(c.transform());
    switch (c.kind()) {
    case Collider::Kind::Box: {
        Vector3 size = static_cast<BoxCollider&>(c).size();
        // Half extents are floored at 1 mm so a flat box keeps some thickness: size (2, 0, 4) at
        // scale 1 gives (1, 0.001, 2).
        Vector3 h = Vector3::max(Vector3::scale({std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)}, s) * 0.5f,
                                 {1e-3f, 1e-3f, 1e-3f});
        auto box = std::make_unique<btBoxShape>(toBt(h));
        // Bullet's usual 0.04 margin is too thick for small boxes, so it is capped at a fifth of
        // the smallest half extent: 0.05 gives 0.01.
        box->setMargin(std::min(0.04f, 0.2f * std::min(h.x, std::min(h.y, h.z))));
        r.volume = 8 * h.x * h.y * h.z;
        r.shape = std::move(box);
        break;
    }
    case Collider::Kind::Sphere: {
        // A Bullet sphere cannot be stretched, so the largest axis scale applies to the whole
        // radius.
        float rad = std::max(1e-3f, std::fabs(static_cast<SphereCollider&>(c).radius()) * maxOf(s));
        r.shape = std::make_unique<btSphereShape>(rad);
        r.volume = 4.18879f * rad * rad * rad;
        break;
    }
    case Collider::Kind::Capsule: {
        auto& cc = static_cast<CapsuleCollider&>(c);
        int d = cc.direction();
        float across = d == 0 ? std::max(s.y, s.z) : d == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        float rad = std::max(1e-3f, std::fabs(cc.radius()) * across);
        // Bullet wants the length without the caps: height 2 and radius 0.5 leave 1. A height
        // below the diameter leaves 0, which is a plain sphere.
        float len = std::max(0.0f, std::fabs(cc.height()) * s[d] - 2 * rad);
        if (d == 0) r.shape = std::make_unique<btCapsuleShapeX>(rad, len);
        else if (d == 2) r.shape = std::make_unique<btCapsuleShapeZ>(rad, len);
        else r.shape = std::make_unique<btCapsuleShape>(rad, len);
        r.volume = 3.14159f * rad * rad * len + 4.18879f * rad * rad * rad;
        break;
    }
    case Collider::Kind::Mesh: {
        auto& mc = static_cast<MeshCollider&>(c);
        // The tree and edge table are costly, so they are rebuilt only when the mesh pointer
        // differs; a new scale or layer reuses them.
        if (!r.mesh || r.mesh->mesh != mc.sharedMesh()) r.mesh = buildMesh(mc.sharedMesh(), c.gameObject().name());
        if (!r.mesh) return false;
        if (s == Vector3{1, 1, 1}) {
            // Unscaled (the track): the mesh itself, sharing its tree and edge table, so contacts,
            // rays and sweeps skip the scaling wrapper's per-triangle copy.
            auto plain = std::make_unique<btBvhTriangleMeshShape>(r.mesh->array.get(), true, false);
            // The tree and edge table are borrowed, not copied, so r.mesh must outlive the shape.
            plain->setOptimizedBvh(r.mesh->bvh->getOptimizedBvh());
            plain->setTriangleInfoMap(r.mesh->edges.get());
            r.shape = std::move(plain);
        } else {
            r.shape = std::make_unique<btScaledBvhTriangleMeshShape>(r.mesh->bvh.get(), toBt(s));
        }
        // A zero volume keeps meshes from pulling on the centre of mass or taking a share of the
        // mass beside solid shapes.
        r.volume = 0;
        break;
    }
    }
    r.shape->setUserIndex(r.layer);
    r.shape->setUserPointer(&r);
    return true;
}

// The pose is relative to the body object's origin, not its centre of mass; rebuildBody subtracts
// `com` later. Scale is already applied, as Bullet poses carry none: body at x = 10, collider at x
// = 12 with centre 1 and scale 2 gives 12 + 2 - 10 = 4.
void WorldImpl::computeLocalPose(ColliderRec& r, const BodyRec& b) {
    const Transform& bt = b.object->transform();
    const Transform& ct = r.collider->transform();
    Quaternion inv = Quaternion::inverse(bt.rotation());
    r.localRot = (inv * ct.rotation()).normalized();
    Vector3 centre = ct.rotation() * Vector3::scale(r.collider->center(), ct.lossyScale());
    r.localPos = inv * (ct.position() + centre - bt.position());
}

void WorldImpl::updateInfo(BodyRec& b) {
    uint32_t bits = 0;
    for (ColliderRec* r : b.children) bits |= 1u << r->layer;
    b.layer = b.object->layer();
    // Joins the layers of all pieces: layers 0 and 8 give 0x101. A body without shapes falls back
    // to its own layer, so the mask is never empty.
    b.info.layerBits = bits ? bits : 1u << b.layer;
    b.info.moving = b.rb != nullptr;
    b.info.dynamic = b.dynamic();
    b.info.trigger = false;
}

// The body leaves the world first and returns last, because Bullet sorts it by its static or
// kinematic flags when it is added. In between come the shapes, the centre of mass, the settings
// and the pose, each relying on the one before.
void WorldImpl::rebuildBody(BodyRec& b) {
    b.dirty = false;
    if (b.inWorld) world.removeRigidBody(b.bt.get());
    b.inWorld = false;
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    b.children.clear();
    float totalVolume = 0;
    Vector3 centroid{};
    for (ColliderRec* r : b.members) {
        // Members also include colliders with Bullet objects of their own, which do not belong in
        // the compound.
        if (r->body != &b || r->dead) continue;
        if (b.fixed) r->shapeDirty = true; // refresh() re-reads sizes and layers of the pieces
        if ((r->shapeDirty || !r->shape) && !buildShape(*r)) continue;
        computeLocalPose(*r, b);
        r->version = r->collider->transform().version();
        b.children.push_back(r);
        totalVolume += r->volume;
        centroid += r->localPos * r->volume;
    }
    // A centre set by the game wins; otherwise it is the volume-weighted mean. Volumes 1 at x = 0
    // and 3 at x = 4 give x = 3. Without a Rigidbody or any volume it is the object's origin.
    if (b.rb && b.rb->comSet_) b.com = b.rb->com_;
    else if (b.rb && totalVolume > 0) b.com = centroid / totalVolume;
    else b.com = {};
    // Needs a second pass because `com` is known only now. Bullet takes a body's origin as its
    // centre of mass, so each shape shifts by -com.
    for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderRec* r = b.children[i];
        r->child = int(i);
        b.compound->addChildShape(toBt(r->localPos - b.com, r->localRot), r->shape.get());
    }
    // Bullet sweeps only convex shapes for continuous collision, so a lone centred collider is
    // used as it stands rather than wrapped in the compound.
    btCollisionShape* use = b.compound.get();
    if (b.children.size() == 1) {
        ColliderRec* r = b.children[0];
        // |w| near 1 means no rotation, whichever of the two signs the quaternion has.
        if ((r->localPos - b.com).sqrMagnitude() < 1e-12f && std::fabs(r->localRot.w) > 1.0f - 1e-7f) use = r->shape.get();
    }
    b.bt->setCollisionShape(use);
    updateInfo(b);
    // Must follow setCollisionShape, as the continuous collision sizes are measured from the
    // body's current shape.
    applyBodySettings(b);
    const Transform& t = b.object->transform();
    btTransform x = toBt(t.position() + t.rotation() * b.com, t.rotation());
    b.bt->setWorldTransform(x);
    // Without this, Bullet would take the jump from the old pose as motion and derive a velocity
    // for kinematic bodies.
    b.bt->setInterpolationWorldTransform(x);
    b.version = t.version();
    world.addRigidBody(b.bt.get());
    b.inWorld = true;
    // Gravity is set after the add because addRigidBody gives the world's gravity to bodies
    // without the flag. It also needs the mass from applyBodySettings, since Bullet stores gravity
    // as a force.
    if (b.dynamic()) {
        if (!b.rb->useGravity()) {
            b.bt->setFlags(b.bt->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b.bt->setGravity(btVector3(0, 0, 0));
        } else {
            b.bt->setFlags(b.bt->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b.bt->setGravity(toBt(Physics::gravity));
        }
        // A plain setActivationState cannot leave DISABLE_DEACTIVATION, so the state is forced.
        if (b.rb->sleepingAllowed()) b.bt->forceActivationState(ACTIVE_TAG);
        else b.bt->forceActivationState(DISABLE_DEACTIVATION);
        b.bt->activate(true);
    } else if (b.kinematic()) {
        b.bt->forceActivationState(DISABLE_DEACTIVATION);
    }
    // Constraint frames are measured from the centre of mass, which may have moved. The joints
    // rebuild from their stored frames, so their rest pose survives.
    for (auto& j : joints)
        if (!j->dead && (j->a == &b || j->b == &b)) j->dirty = true;
}

void WorldImpl::applyBodySettings(BodyRec& b) {
    btRigidBody& bt = *b.bt;
    const bool dyn = b.dynamic();
    btVector3 inertia(0, 0, 0);
    if (dyn) {
        const float mass = b.rb->mass();
        float totalVolume = 0;
        for (ColliderRec* r : b.children) totalVolume += r->volume;
        btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (ColliderRec* r : b.children) {
            // Mass is shared out by volume: 10 kg over volumes 1 and 3 gives 2.5 and 7.5. When no
            // shape has volume, the shares are equal.
            float m = totalVolume > 0 ? mass * r->volume / totalVolume : mass / float(b.children.size());
            btVector3 li;
            r->shape->calculateLocalInertia(m, li);
            btMatrix3x3 rot(toBt(r->localRot));
            btMatrix3x3 diag(li.x(), 0, 0, 0, li.y(), 0, 0, 0, li.z());
            // Turns the shape's own inertia into the body's axes, as the sum is only meaningful in
            // one common frame.
            btMatrix3x3 ic = rot * diag * rot.transpose();
            btVector3 d = toBt(r->localPos - b.com);
            float dd = float(d.dot(d));
            // Parallel axis theorem for a shape away from the centre of mass: 2 kg at (3, 0, 0)
            // adds 0 about x and 18 about y and z.
            for (int i = 0; i < 3; ++i)
                for (int k = 0; k < 3; ++k) ic[i][k] += m * ((i == k ? dd : 0) - d[i] * d[k]);
            sum = sum + ic;
        }
        // Without shapes the body turns like a solid 1 m cube: 6 kg gives 1 about each axis.
        if (b.children.empty()) sum = btMatrix3x3(mass / 6, 0, 0, 0, mass / 6, 0, 0, 0, mass / 6);
        // Bullet takes only the diagonal. The floor matters because it reads a zero as infinite
        // inertia, which would block turning about that axis.
        inertia = btVector3(std::max(1e-6f, float(sum[0][0])), std::max(1e-6f, float(sum[1][1])), std::max(1e-6f, float(sum[2][2])));
        bt.setMassProps(mass, inertia);
    } else {
        bt.setMassProps(0, inertia);
        bt.setLinearVelocity(btVector3(0, 0, 0));
        bt.setAngularVelocity(btVector3(0, 0, 0));
    }
    // Computed after setMassProps, which marks a massless body static by itself; one with a
    // Rigidbody has to become kinematic instead.
    int flags = bt.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (!b.rb) flags |= btCollisionObject::CF_STATIC_OBJECT;
    else if (!dyn) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    bt.setCollisionFlags(flags);
    bt.updateInertiaTensor();
    bt.setDamping(0, 0); // drag is applied per step by us, with the game's meaning
    bt.setFriction(DefaultFriction);
    bt.setSleepingThresholds(0.1f, 0.1f);
    if (b.rb) {
        auto c = b.rb->constraints();
        // A factor of 0 cancels motion along or about that world axis, 1 leaves it free.
        auto f = [&](RigidbodyConstraints flag) { return hasFlag(c, flag) ? 0.0f : 1.0f; };
        bt.setLinearFactor(btVector3(f(RigidbodyConstraints::FreezePositionX), f(RigidbodyConstraints::FreezePositionY),
                                     f(RigidbodyConstraints::FreezePositionZ)));
        bt.setAngularFactor(btVector3(f(RigidbodyConstraints::FreezeRotationX), f(RigidbodyConstraints::FreezeRotationY),
                                      f(RigidbodyConstraints::FreezeRotationZ)));
        if (b.rb->collisionDetectionMode() != CollisionDetectionMode::Discrete && !b.children.empty()) {
            btVector3 mn, mx;
            bt.getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 e = (mx - mn) * 0.5f;
            // Sweeping starts once a step moves the body further than half its smallest half
            // extent. Half extents (1, 0.5, 2) give a threshold of 0.25 and a swept radius of 0.4,
            // which fits inside the shape.
            float smallest = std::max(0.01f, float(std::min(e.x(), std::min(e.y(), e.z()))));
            bt.setCcdMotionThreshold(smallest * 0.5f);
            bt.setCcdSweptSphereRadius(smallest * 0.8f);
        } else {
            bt.setCcdMotionThreshold(0);
            bt.setCcdSweptSphereRadius(0);
        }
    }
}

// Only leaves the world; the Bullet object is kept for rebuildSolo to reuse.
void WorldImpl::removeSolo(ColliderRec& r) {
    if (r.soloInWorld) world.removeRigidBody(r.solo.get());
    r.soloInWorld = false;
}

// Builds the separate Bullet object of a collider outside any compound. If its shape cannot be
// built, the collider stays out of the world.
void WorldImpl::rebuildSolo(ColliderRec& r) {
    r.soloDirty = false;
    removeSolo(r);
    if ((r.shapeDirty || !r.shape) && !buildShape(r)) return;
    Collider& c = *r.collider;
    const Transform& t = c.transform();
    btCollisionShape* top = r.shape.get();
    r.wrapper.reset();
    // A shape sits at its object's origin, so an offset needs a one-child compound. The Bullet
    // pose then equals the transform's, with no offset to add: centre (0, 1, 0) at scale 2 puts
    // the child at (0, 2, 0).
    if (c.kind() != Collider::Kind::Mesh && !(c.center() == Vector3{})) {
        r.wrapper = std::make_unique<btCompoundShape>(false, 1);
        r.wrapper->addChildShape(toBt(Vector3::scale(c.center(), t.lossyScale()), Quaternion::identity()), top);
        r.wrapper->setUserIndex(r.layer);
        top = r.wrapper.get();
    }
    if (!r.solo) {
        btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, top);
        r.solo = std::make_unique<btRigidBody>(ci);
    } else {
        r.solo->setCollisionShape(top);
    }
    r.info.solo = &r;
    r.info.body = nullptr;
    r.info.owner = r.owner;
    r.info.layerBits = 1u << r.layer;
    r.info.moving = r.owner && r.owner->rb;
    r.info.dynamic = false;
    r.info.trigger = c.isTrigger();
    btRigidBody& s = *r.solo;
    s.setUserPointer(&r.info);
    // Massless even under a dynamic body, because this object follows its owner and is not
    // simulated.
    s.setMassProps(0, btVector3(0, 0, 0));
    int flags = s.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= r.info.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (r.info.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (r.mesh && !r.info.trigger) {
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        // Bullet has one such callback for the whole process, called only for contacts where an
        // object carries the flag above.
        gContactAddedCallback = smoothMeshContact;
    }
    s.setCollisionFlags(flags);
    s.setFriction(DefaultFriction);
    btTransform x = toBt(t.position(), t.rotation());
    s.setWorldTransform(x);
    s.setInterpolationWorldTransform(x);
    r.version = t.version();
    world.addRigidBody(&s);
    r.soloInWorld = true;
    // Triggers and followers stay awake so a sleeping neighbour still reports overlaps.
    if (r.info.moving || r.info.trigger) s.forceActivationState(DISABLE_DEACTIVATION);
}

// ---- joints --------------------------------------------------------------------------------

void WorldImpl::dropJoint(JointRec& j) {
    // The constraint must leave the world before it is freed. The stored frames stay, so a rebuild
    // keeps the rest pose.
    if (j.constraint) world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.a = j.b = nullptr;
}

namespace {
// The joint frame in world space: hinges turn about its z, cone-twists twist about its x.
btTransform jointFrame(const Joint& J, const Transform& t) {
    Vector3 anchorW = t.transformPoint(J.anchor());
    Vector3 axisW = t.transformDirection(J.axis()).normalized();
    // normalized gives length 1 or 0, so this catches a missing axis and uses the object's right.
    if (axisW.sqrMagnitude() < 0.5f) axisW = t.right();
    Vector3 zAxis, xAxis, yAxis;
    if (J.type() == Joint::Type::Character) {
        xAxis = axisW;
        Vector3 sw = t.transformDirection(static_cast<const CharacterJoint&>(J).swingAxis);
        yAxis = Vector3::projectOnPlane(sw, xAxis).normalized();
        // A swing axis parallel to the twist axis projects to nothing, so any perpendicular
        // serves.
        if (yAxis.sqrMagnitude() < 0.5f) yAxis = Vector3::cross(xAxis, std::fabs(xAxis.y) < 0.9f ? Vector3::up() : Vector3::right()).normalized();
        zAxis = Vector3::cross(xAxis, yAxis);
    } else {
        zAxis = axisW;
        // The helper vector must not be parallel to the axis: for an upright hinge, right × up
        // gives x = forward, and y becomes right.
        xAxis = Vector3::cross(std::fabs(zAxis.y) < 0.9f ? Vector3::up() : Vector3::right(), zAxis).normalized();
        yAxis = Vector3::cross(zAxis, xAxis);
    }
    btTransform f;
    f.setOrigin(toBt(anchorW));
    // The constructor takes rows, so the axes end up as columns.
    f.setBasis(btMatrix3x3(xAxis.x, yAxis.x, zAxis.x, xAxis.y, yAxis.y, zAxis.y, xAxis.z, yAxis.z, zAxis.z));
    return f;
}
} // namespace

void WorldImpl::rebuildJoint(JointRec& j) {
    j.dirty = false;
    dropJoint(j);
    Joint& J = *j.joint;
    if (!J.isActiveAndEnabled()) return;
    auto it = bodyByObject.find(&J.gameObject());
    BodyRec* a = it == bodyByObject.end() ? nullptr : it->second;
    // The joint's own object must hold a Rigidbody that is in the world; a StaticBody has no `rb`
    // and is refused.
    if (!a || a->dead || !a->rb || !a->inWorld) {
        LOG_WARN("physics: joint on '" << J.gameObject().name() << "' needs a Rigidbody on its object");
        return;
    }
    BodyRec* b = nullptr;
    if (Rigidbody* other = J.connectedBody()) {
        b = other->rec_;
        if (!b || b->dead || !b->inWorld || b == a) return;
    }
    const Transform& t = J.transform();
    auto objectPose = [](const Transform& x) { return toBt(x.position(), x.rotation()); };
    auto comShift = [](const BodyRec& r) { return btTransform(btQuaternion::getIdentity(), toBt(-r.com)); };
    // The rest pose is captured once and stored relative to the objects, not their centres of
    // mass, so it survives a change of `com`. Without a second body its frame is in world space.
    if (!j.haveFrames) {
        btTransform frameW = jointFrame(J, t);
        j.inOwnObject = objectPose(t).inverse() * frameW;
        j.inOtherObject = b ? objectPose(b->object->transform()).inverse() * frameW : frameW;
        j.haveFrames = true;
    }
    // Moves the frame from object space to Bullet's space around the centre of mass: x = 3 with
    // com 1 becomes 2.
    btTransform inA = comShift(*a) * j.inOwnObject;
    btTransform inB = b ? comShift(*b) * j.inOtherObject : j.inOtherObject;
    btRigidBody& own = *a->bt;
    btRigidBody& other = b ? *b->bt : btTypedConstraint::getFixedBody();
    // The connected side is Bullet's body A so angles read as this body's turn about the axis.
    switch (J.type()) {
    case Joint::Type::Hinge: {
        auto& h = static_cast<HingeJoint&>(J);
        // Negating the limits also swaps their ends: -30 to 90 becomes -90 to 30.
        auto c = std::make_unique<btHingeConstraint>(other, own, inB, inA);
        // Bullet measures the hinge angle the other way round from our rotations: flip signs.
        if (h.useLimits) c->setLimit(-h.limits.max * Mathf::Deg2Rad, -h.limits.min * Mathf::Deg2Rad);
        // Bullet limits the motor by impulse per step, so the torque is multiplied by the step
        // time: 50 N·m at 0.02 s gives 1.
        if (h.useMotor) c->enableAngularMotor(true, -h.motor.targetVelocity * Mathf::Deg2Rad, h.motor.force * Time::fixedDeltaTime());
        j.constraint = std::move(c);
        break;
    }
    case Joint::Type::Fixed:
        j.constraint = std::make_unique<btFixedConstraint>(other, own, inB, inA);
        break;
    case Joint::Type::Character: {
        auto& cj = static_cast<CharacterJoint&>(J);
        auto c = std::make_unique<btConeTwistConstraint>(other, own, inB, inA);
        // The first span is the swing about the frame's z, which tips x towards y, the swingAxis
        // side in jointFrame.
        c->setLimit(cj.swing1Limit * Mathf::Deg2Rad, cj.swing2Limit * Mathf::Deg2Rad, cj.twistLimit * Mathf::Deg2Rad);
        j.constraint = std::move(c);
        break;
    }
    }
    // Bullet's flag means the reverse, disabling collisions between the linked bodies.
    world.addConstraint(j.constraint.get(), !J.enableCollision());
    j.a = a;
    j.b = b;
    // A sleeping body would not respond to its new constraint.
    own.activate(true);
}

// ---- pairs -----------------------------------------------------------------------------------

void WorldImpl::refreshPairs(btCollisionObject* o) {
    btBroadphaseProxy* p = o->getBroadphaseHandle();
    if (!p) return;
    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    // Old pairs go first, since adding a pair that still exists returns it without asking the
    // collision filter again.
    cache->removeOverlappingPairsContainingProxy(p, &dispatcher);
    struct Adder : btBroadphaseAabbCallback {
        btBroadphaseProxy* self;
        btOverlappingPairCache* cache;
        bool process(const btBroadphaseProxy* other) override {
            // The box test also finds the object itself.
            if (other != self) cache->addOverlappingPair(self, const_cast<btBroadphaseProxy*>(other));
            return true;
        }
    } adder;
    adder.self = p;
    adder.cache = cache;
    broadphase.aabbTest(p->m_aabbMin, p->m_aabbMax, adder);
}

void WorldImpl::layerMatrixChanged(uint32_t layersTouched) {
    auto& objs = world.getCollisionObjectArray();
    for (int i = 0; i < objs.size(); ++i) {
        ObjInfo* in = info(objs[i]);
        // Refreshing the moving objects also covers their pairs with fixed ones. Bit i stands for
        // layer i, so layers 3 and 5 give 0x28.
        if (in && in->moving && (in->layerBits & layersTouched)) refreshPairs(objs[i]);
    }
}

} // namespace sky::phys

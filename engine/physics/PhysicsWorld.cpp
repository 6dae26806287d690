/*
 * Keeps a record for each registered body, collider and joint and turns changes to them into
 * Bullet objects in batches. Adding, changing or removing a component mostly sets flags on its
 * record; flush then rebuilds what is marked, in a fixed order. Removed records are only marked
 * dead, because contact lists still point at them, and compact frees them at the end of the frame.
 * Collision filtering works at two levels: pairAllowed decides for whole Bullet objects,
 * childShapesCollide for single parts of a compound.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>

namespace sky {

namespace phys {

namespace {
// Compound children carry their collider's layer in the shape's user index, so two bodies whose
// layers differ per part still respect the matrix part by part.
bool childShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
    int la = a->getUserIndex(), lb = b->getUserIndex();
    // Bullet's default user index is -1, so a shape that was given no layer is not filtered.
    if (la < 0 || lb < 0) return true;
    return !Physics::getIgnoreLayerCollision(la, lb);
}

// Two bodies a joint holds together without collision: Bullet keeps their own compounds apart, and
// this keeps apart the colliders they carry as objects of their own too (a ragdoll's trigger
// boxes, which would otherwise be tested bone against bone every step).
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const ObjInfo* a = WorldImpl::info(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
    const ObjInfo* b = WorldImpl::info(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
    // checkCollideWith is false for two bodies whose joint switches off collision between them.
    // Asking the owners extends that answer to colliders with Bullet objects of their own.
    if (a && b && a->owner && b->owner && a->owner != b->owner && !a->owner->dead && !b->owner->dead &&
        a->owner->bt && b->owner->bt && !a->owner->bt->checkCollideWith(b->owner->bt.get())) {
        if (pair.m_algorithm) { // points from before the joint held them
            // Static so its storage is reused from call to call, which requires this callback to
            // run on one thread at a time.
            static btManifoldArray manifolds;
            manifolds.resize(0);
            pair.m_algorithm->getAllContactManifolds(manifolds);
            // The pair's algorithm no longer runs, so nothing else would drop these points and
            // gatherContacts would go on reporting them.
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}
} // namespace

WorldImpl* currentImpl() {
    PhysicsWorld* w = PhysicsWorld::current();
    return w ? &w->impl() : nullptr;
}

// True if at least one layer in a may meet one in b, so a body with parts on several layers passes
// as soon as one part may collide. childShapesCollide sorts out the parts afterwards. An empty set
// meets nothing.
bool WorldImpl::layersCollide(uint32_t a, uint32_t b) {
    // Takes the lowest set bit and clears it: 0b0110 yields layer 1, then layer 2.
    for (uint32_t bits = a; bits; bits &= bits - 1) {
        int layer = __builtin_ctz(bits);
        if (Physics::layerCollisionMask(layer) & b) return true;
    }
    return false;
}

bool WorldImpl::pairAllowed(const ObjInfo& a, const ObjInfo& b) {
    // Colliders without an owner are not parts of one body, so a null owner must not count as
    // equal.
    if (a.owner && a.owner == b.owner) return false;   // parts of one body
    if (!a.moving && !b.moving) return false;          // scenery against scenery
    // Solids need one dynamic side, so kinematic against kinematic or scenery is dropped. Triggers
    // still pass, as they only report.
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false; // nothing to solve
    // With the setting off, a trigger ignores solids that do not move but still meets moving
    // objects and other triggers.
    if (!Physics::triggersMeetScenery && ((a.trigger && !b.moving && !b.trigger) || (b.trigger && !a.moving && !a.trigger)))
        return false;
    return layersCollide(a.layerBits, b.layerBits);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* a = WorldImpl::info(static_cast<btCollisionObject*>(p0->m_clientObject));
    auto* b = WorldImpl::info(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;
    return WorldImpl::pairAllowed(*a, *b);
}

// Turns a Bullet object and a contact's child index into a collider record. The index is only
// meaningful for a compound: a lone collider used directly as the body's shape can report -1 or a
// triangle number, and an index out of range falls back to child 0. The children list must
// therefore stay in compound order.
ColliderRec* WorldImpl::resolve(const btCollisionObject* o, int childIndex) {
    ObjInfo* in = info(o);
    if (!in) return nullptr;
    ColliderRec* r = in->solo;
    if (!r && in->body) {
        auto& ch = in->body->children;
        if (childIndex < 0 || size_t(childIndex) >= ch.size()) childIndex = 0;
        r = ch.empty() ? nullptr : ch[size_t(childIndex)];
    }
    return r && !r->dead ? r : nullptr;
}

WorldImpl::WorldImpl() {
    world.setForceUpdateAllAabbs(false); // fixed scenery updates its bounds only when moved
    world.setGravity(toBt(Physics::gravity));
    appliedGravity = Physics::gravity;
    world.getSolverInfo().m_numIterations = 10;
    // A random solving order would let the same scene play out differently from run to run.
    world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(nearCallback);
    // These two hooks are Bullet globals shared by all worlds, so the function behind them uses
    // only the shapes and the global layer matrix.
    gCompoundChildShapePairCallback = childShapesCollide;
    gCompoundCompoundChildShapePairCallback = childShapesCollide;
    points.reserve(512);
    pointOrder.reserve(512);
    sortedPoints.reserve(512);
    watched.reserve(256);
    prevPairs.reserve(256);
    curPairs.reserve(256);
    events.reserve(256);
    writeOrder.reserve(128);
}

// Constraints refer to bodies, so they leave the world first. Each live component's rec_ is
// cleared, since the component may outlive this world and would otherwise reach a freed record.
WorldImpl::~WorldImpl() {
    for (auto& j : joints) {
        if (j->constraint) world.removeConstraint(j->constraint.get());
        if (!j->dead && j->joint) j->joint->rec_ = nullptr;
    }
    for (auto& r : colliders) {
        if (r->soloInWorld) world.removeRigidBody(r->solo.get());
        if (!r->dead && r->collider) r->collider->rec_ = nullptr;
    }
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->bt.get());
        if (!b->dead) {
            if (b->rb) b->rb->rec_ = nullptr;
            if (b->fixed) b->fixed->rec_ = nullptr;
        }
    }
    joints.clear();
    colliders.clear();
    bodies.clear();
}

// ---- registration ----------------------------------------------------------------------

void WorldImpl::addCollider(Collider* c) {
    if (c->rec_) return;
    auto r = std::make_unique<ColliderRec>();
    r->collider = c;
    // Serials rise in registration order and give contact pairs a stable order that does not
    // depend on addresses.
    r->serial = nextSerial++;
    r->layer = c->gameObject().layer();
    r->info.solo = r.get();
    c->rec_ = r.get();
    colliders.push_back(std::move(r));
    structureDirty = true;
}

// The record stays allocated, marked dead, because prevPairs and a running event list may still
// point at it.
void WorldImpl::removeCollider(Collider* c) {
    ColliderRec* r = c->rec_;
    if (!r) return;
    detachFromHome(*r);
    r->dead = true;
    r->collider = nullptr;
    c->rec_ = nullptr;
    anyDead = true;
    structureDirty = true;
}

void WorldImpl::colliderChanged(Collider* c) {
    ColliderRec* r = c->rec_;
    if (!r) return;
    r->shapeDirty = true;
    // A trigger flag change moves the collider between the compound and an object of its own.
    r->needsHome = true;
    structureDirty = true;
}

void WorldImpl::addBody(GameObject* obj, Rigidbody* rb, StaticBody* fixed) {
    // An object has at most one body, whether Rigidbody or StaticBody. The second component's rec_
    // is not set, so it behaves as if unregistered.
    if (bodyByObject.count(obj)) {
        LOG_WARN("physics: '" << obj->name() << "' has two bodies; the second is ignored");
        return;
    }
    auto b = std::make_unique<BodyRec>();
    b->object = obj;
    b->rb = rb;
    b->fixed = fixed;
    b->compound = std::make_unique<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, b->compound.get());
    b->bt = std::make_unique<btRigidBody>(ci);
    b->bt->setUserPointer(&b->info);
    b->info.body = b.get();
    b->info.owner = b.get();
    if (rb) {
        rb->rec_ = b.get();
        // Brings in velocities set before registration or saved by removeBody, so a body that was
        // disabled and enabled again keeps moving.
        b->bt->setLinearVelocity(toBt(rb->velocity_));
        b->bt->setAngularVelocity(toBt(rb->angularVelocity_));
    }
    if (fixed) fixed->rec_ = b.get();
    bodyByObject[obj] = b.get();
    // Colliders below that now find this body nearer than their current home move over.
    for (auto& r : colliders)
        if (!r->dead && r->collider->transform().isChildOf(obj->transform())) r->needsHome = true;
    bodies.push_back(std::move(b));
    structureDirty = true;
}

void WorldImpl::removeBody(BodyRec* b) {
    if (!b || b->dead) return;
    if (b->rb) {
        // The component answers velocity queries from these members once the Bullet body is gone.
        b->rb->velocity_ = toSky(b->bt->getLinearVelocity());
        b->rb->angularVelocity_ = toSky(b->bt->getAngularVelocity());
        b->rb->rec_ = nullptr;
    }
    if (b->fixed) b->fixed->rec_ = nullptr;
    for (auto& j : joints)
        if (!j->dead && (j->a == b || j->b == b)) {
            // The constraint refers to the Bullet body, so it is dropped before that body leaves
            // the world.
            dropJoint(*j);
            j->dirty = true;
            j->haveFrames = false; // reconnects where things are then (to the world, if b is gone)
        }
    if (b->inWorld) world.removeRigidBody(b->bt.get());
    b->inWorld = false;
    // Each collider loses its link to this body and is marked, so the next flush looks for another
    // body to hold it.
    for (ColliderRec* r : b->members) {
        if (r->body == b) { r->body = nullptr; r->child = -1; }
        if (r->soloInWorld) removeSolo(*r);
        r->owner = nullptr;
        r->needsHome = true;
    }
    b->members.clear();
    b->children.clear();
    b->dead = true;
    b->rb = nullptr;
    b->fixed = nullptr;
    // Frees the object for a new body at once, although the dead record itself remains until
    // compact.
    bodyByObject.erase(b->object);
    anyDead = true;
    structureDirty = true;
}

void WorldImpl::bodyChanged(BodyRec* b) {
    if (!b) return;
    b->dirty = true;
    structureDirty = true;
}

void WorldImpl::addJoint(Joint* j) {
    if (j->rec_) return;
    auto r = std::make_unique<JointRec>();
    r->joint = j;
    j->rec_ = r.get();
    joints.push_back(std::move(r));
    structureDirty = true;
}

void WorldImpl::removeJoint(Joint* j) {
    JointRec* r = j->rec_;
    if (!r) return;
    dropJoint(*r);
    r->dead = true;
    r->joint = nullptr;
    j->rec_ = nullptr;
    anyDead = true;
}

void WorldImpl::jointChanged(Joint* j, bool newRestPose) {
    if (!j->rec_) return;
    j->rec_->dirty = true;
    // The stored frames are kept for other changes, so adjusting a setting does not move the
    // joint's rest pose.
    if (newRestPose) j->rec_->haveFrames = false;
    structureDirty = true;
}

// Later passes depend on earlier ones: colliders find their bodies, changed bodies are taken
// apart, then bodies, separate colliders and finally joints are rebuilt. Calling it with nothing
// pending costs one test, so queries can call it freely.
void WorldImpl::flush() {
    if (!structureDirty) return;
    // Cleared first, so a change flagged during the rebuild is kept for the next flush.
    structureDirty = false;
    // An emptied world starts from Bullet's initial state again (proxy ids, broadphase trees), so
    // a scene loaded twice plays out the same both times.
    if (world.getNumCollisionObjects() == 0 && world.getNumConstraints() == 0) {
        broadphase.resetPool(&dispatcher);
        solver.reset();
    }
    for (auto& r : colliders)
        if (!r->dead && r->needsHome) rehome(*r);
    // Take every changed body apart first: a collider moving between two bodies must not have its
    // shape rebuilt while the old body still holds it.
    for (auto& b : bodies) {
        if (b->dead || !b->dirty) continue;
        if (b->inWorld) world.removeRigidBody(b->bt.get());
        b->inWorld = false;
        while (b->compound->getNumChildShapes() > 0) b->compound->removeChildShapeByIndex(b->compound->getNumChildShapes() - 1);
        // The body may have been using a lone collider's shape directly. Pointing it back at the
        // emptied compound releases that shape before it is rebuilt.
        b->bt->setCollisionShape(b->compound.get());
    }
    for (auto& b : bodies)
        if (!b->dead && b->dirty) rebuildBody(*b);
    for (auto& r : colliders)
        if (!r->dead && r->soloDirty) rebuildSolo(*r);
    // Constraints are built last because they connect the Bullet bodies rebuilt above.
    for (auto& j : joints)
        if (!j->dead && j->dirty) rebuildJoint(*j);
    watchedDirty = true;
}

void WorldImpl::compact() {
    if (!anyDead) return;
    anyDead = false;
    watchedDirty = true;
    auto deadPair = [](const PairState& p) { return p.a->dead || p.b->dead; };
    // prevPairs holds raw collider pointers, so dead pairs go before the records are freed.
    // curPairs needs no such pass, as gatherContacts clears it before use.
    prevPairs.erase(std::remove_if(prevPairs.begin(), prevPairs.end(), deadPair), prevPairs.end());
    colliders.erase(std::remove_if(colliders.begin(), colliders.end(), [](auto& r) { return r->dead; }), colliders.end());
    bodies.erase(std::remove_if(bodies.begin(), bodies.end(), [](auto& b) { return b->dead; }), bodies.end());
    joints.erase(std::remove_if(joints.begin(), joints.end(), [](auto& j) { return j->dead; }), joints.end());
}

} // namespace phys

// ---- PhysicsWorld ------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<phys::WorldImpl>()) {
    // Worlds nest: a new one takes over as current, and its destructor hands the role back.
    previous_ = current_;
    current_ = this;
}

PhysicsWorld::~PhysicsWorld() {
    // Done before the implementation is destroyed, so components asking for the current world
    // during teardown do not get the dying one.
    if (current_ == this) current_ = previous_;
    impl_.reset();
}

void PhysicsWorld::physicsStep(float dt) { impl_->step(dt); }

void PhysicsWorld::endFrame() {
    // Pending changes are worked into Bullet before the records they concern are freed.
    impl_->flush();
    impl_->compact();
}

int PhysicsWorld::objectCount() const {
    // Objects added or changed this frame are built first, so the count includes them.
    impl_->flush();
    return impl_->world.getNumCollisionObjects();
}

// dispatchEvents swaps the lists, so after a step prevPairs holds the newest pairs, triggers
// included.
int PhysicsWorld::contactPairCount() const { return int(impl_->prevPairs.size()); }

Transform* Collision::transform() const { return gameObject ? &gameObject->transform() : nullptr; }

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

} // namespace sky

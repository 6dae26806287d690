// One fixed step: transforms into Bullet, drag, the Bullet step, poses back out, then contact
// and trigger reports, diffed against the previous step per collider pair.
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>

namespace sky::phys {

namespace {
constexpr float ContactOffset = 0.01f; // solid contacts count from this close (m)

// The dot of two unit quaternions is the cosine of half the angle between them, and q and -q are
// the same rotation, hence the absolute value. The margin lets about a thousandth of a radian pass
// as unchanged.
bool sameRot(Quaternion a, Quaternion b) { return std::fabs(Quaternion::dot(a, b)) > 1.0f - 1e-7f; }

// Used for bodies and for colliders that have a Bullet object of their own, which is why the
// caller passes both flags.
void placeMoving(btRigidBody& bt, const btTransform& x, bool kinematic, bool isStatic) {
    bt.setWorldTransform(x);
    // A kinematic object keeps its previous pose as the interpolation start, so Bullet derives its
    // velocity from the move and pushes what it meets; everything else is teleported.
    if (!kinematic) bt.setInterpolationWorldTransform(x);
    // updateAabbs skips sleeping objects, so one moved without waking would keep its old bounds.
    // The forced form wakes kinematic objects too.
    if (!isStatic) bt.activate(true);
}
} // namespace

// Static objects are left out of this pass, so code that moves one must call updateSingleAabb
// itself, as syncIn does.
void StepWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!o->isActive() || o->isStaticObject()) continue;
        // A body whose colliders all live apart (a ragdoll bone's trigger) has an empty compound:
        // it touches nothing wherever its bounds are.
        const btCollisionShape* s = o->getCollisionShape();
        if (s->isCompound() && static_cast<const btCompoundShape*>(s)->getNumChildShapes() == 0) continue;
        updateSingleAabb(o);
    }
}

// The order matters: requested moves reach the transforms, flush builds what is pending, and only
// then can syncIn copy poses, since it skips bodies outside the world. Events go out last, when
// Bullet has finished, so handlers may add or remove components.
void WorldImpl::step(float dt) {
    if (!(Physics::gravity == appliedGravity)) {
        appliedGravity = Physics::gravity;
        world.setGravity(toBt(appliedGravity));
    }
    for (auto& b : bodies) {
        if (b->dead || !b->rb) continue;
        Rigidbody& rb = *b->rb;
        // Goes through the transform, not straight into Bullet, so syncIn sees a new version and
        // places the body like any other move. The flags are cleared below, so a request lasts for
        // one step and the last call before it wins.
        if (rb.hasMove_) b->object->transform().setPosition(rb.movePos_);
        if (rb.hasTurn_) b->object->transform().setRotation(rb.moveRot_);
        rb.hasMove_ = rb.hasTurn_ = false;
    }
    // Bodies added since the last step have to be in the world before syncIn and the drag loop
    // look at them.
    flush();
    syncIn();
    for (auto& b : bodies) {
        if (b->dead || !b->inWorld || !b->dynamic()) continue;
        btRigidBody& bt = *b->bt;
        btVector3 v = bt.getLinearVelocity(), w = bt.getAngularVelocity();
        // Kept from before drag and the solver, because after the step the approach speed of a
        // collision is already gone. deliver uses it for relativeVelocity.
        b->preVelocity = toSky(v);
        // Drag 2 at dt 0.02 keeps 0.96 of the velocity. Drag 60 would give -0.2 and turn the body
        // round, so the factor stops at zero.
        float kv = std::max(0.0f, 1.0f - b->rb->drag() * dt), kw = std::max(0.0f, 1.0f - b->rb->angularDrag() * dt);
        if (kv != 1.0f) bt.setLinearVelocity(v * kv);
        if (kw != 1.0f) bt.setAngularVelocity(w * kw);
    }
    // Has to come before the Bullet step, which consumes the accumulated torques and then clears
    // them.
    applyHingeSprings(dt);
    // Zero substeps makes Bullet take one step of exactly dt, with no time accumulator and no
    // interpolated poses, so writeBack reads the simulated ones.
    world.stepSimulation(dt, 0, dt);
    writeBack();
    gatherContacts();
    dispatchEvents();
}

// Transform versions decide what is copied. writeBack stores the versions left by its own writes,
// so only moves made by something else since then are picked up here.
void WorldImpl::syncIn() {
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        if (b.dead || !b.inWorld) continue;
        // With child colliders in the compound, a layer change is noticed per collider in the
        // watched loop below. A body without them has to check its own object.
        if (b.children.empty() && b.object->layer() != b.layer) {
            updateInfo(b);
            refreshPairs(b.bt.get());
        }
        const Transform& t = b.object->transform();
        if (t.version() == b.version) continue;
        b.version = t.version();
        // Bullet's origin is the centre of mass, the transform's is the object's. An unrotated
        // object at (0, 1, 0) with com (0, 0.5, 0) goes in at (0, 1.5, 0), and writeBack takes the
        // same offset off again.
        btTransform x = toBt(t.position() + t.rotation() * b.com, t.rotation());
        placeMoving(*b.bt, x, b.kinematic(), !b.rb);
        if (!b.rb) world.updateSingleAabb(b.bt.get());
    }
    // The list holds raw pointers. flush and compact both set watchedDirty, so it is rebuilt
    // before a freed record could be reached.
    if (watchedDirty) {
        // A StaticBody's pieces are fixed by contract (StaticBody::refresh after editing them):
        // leaving them out keeps a 2,000-piece track off this loop.
        watchedDirty = false;
        watched.clear();
        for (auto& rp : colliders)
            if (!rp->dead && !(rp->owner && rp->owner->fixed)) watched.push_back(rp.get());
    }
    for (ColliderRec* rp : watched) {
        ColliderRec& r = *rp;
        if (r.dead) continue;
        GameObject& go = r.collider->gameObject();
        // The layer lives in two places: childShapesCollide reads the shape's user index, and
        // pairAllowed reads layerBits. Both are updated before the pairs are refreshed.
        if (go.layer() != r.layer) {
            r.layer = go.layer();
            if (r.shape) r.shape->setUserIndex(r.layer);
            if (r.wrapper) r.wrapper->setUserIndex(r.layer);
            r.info.layerBits = 1u << r.layer;
            // The Bullet object that carries this collider now: its own, its body's, or none while
            // neither is in the world.
            btCollisionObject* o = r.soloInWorld ? r.solo.get() : (r.body && r.body->inWorld ? r.body->bt.get() : nullptr);
            if (r.body) updateInfo(*r.body);
            if (o) refreshPairs(o);
        }
        const Transform& t = go.transform();
        if (t.version() == r.version) continue;
        r.version = t.version();
        // Moved in the hierarchy? It may now belong to another body, or to none.
        const GameObject* expected = r.owner ? r.owner->object : nullptr;
        bool home = false;
        // An owned collider is at home while its owner's object is itself or an ancestor. One
        // without an owner is at home while findHome still finds no body for it.
        if (expected) {
            for (const Transform* p = &t; p; p = p->parent())
                if (&p->gameObject() == expected) { home = true; break; }
        } else {
            home = findHome(go) == nullptr;
        }
        if (!home) {
            // Only marked here. The flush after the loop moves the collider, so it has its new
            // home before Bullet steps.
            r.needsHome = true;
            structureDirty = true;
            continue;
        }
        if (r.body && r.body->inWorld && r.child >= 0) {
            Vector3 oldPos = r.localPos;
            Quaternion oldRot = r.localRot;
            computeLocalPose(r, *r.body);
            // When the whole body moved, the collider's version changes but its pose within the
            // body comes out the same apart from rounding. The tolerances keep the compound
            // untouched then.
            if (Vector3::distance(oldPos, r.localPos) > 1e-5f || !sameRot(oldRot, r.localRot)) {
                if (r.body->bt->getCollisionShape() != r.body->compound.get()) {
                    bodyChanged(r.body); // a lone collider moved off centre: back into a compound
                } else {
                    // localPos is measured from the body object's origin and compound children
                    // from the centre of mass, so com is subtracted. The compound's local bounds
                    // are recalculated first, as the world bounds derive from them.
                    r.body->compound->updateChildTransform(r.child, toBt(r.localPos - r.body->com, r.localRot), true);
                    world.updateSingleAabb(r.body->bt.get());
                }
            }
        } else if (r.soloInWorld) {
            placeMoving(*r.solo, toBt(t.position(), t.rotation()), r.info.moving, !r.info.moving);
            world.updateSingleAabb(r.solo.get());
        }
    }
    if (structureDirty) flush();
}

// Poses are written in one pass and versions read in a second, because writing a parent changes
// the children's transforms. A version taken in between could be out of date by the end.
void WorldImpl::writeBack() {
    writeOrder.clear();
    for (auto& b : bodies) {
        if (b->dead || !b->inWorld || !b->rb) continue;
        int d = 0;
        for (const Transform* p = b->object->transform().parent(); p; p = p->parent()) ++d;
        // A root body listed third gets key 2, and a body one level down listed sixth gets 65541.
        // No two keys are equal, so the unstable sort gives the same order each time. This holds
        // up to 65,536 bodies.
        b->depth = d * 65536 + int(writeOrder.size()); // depth, then registration order
        writeOrder.push_back(b.get());
    }
    // Parents first: writing a parent moves its children, which then get their own pose back.
    std::sort(writeOrder.begin(), writeOrder.end(), [](const BodyRec* a, const BodyRec* b) { return a->depth < b->depth; });
    for (BodyRec* b : writeOrder) {
        // Kinematic bodies are led by their transforms, so Bullet's pose is not copied back to
        // them.
        if (!b->dynamic()) continue;
        const btTransform& x = b->bt->getWorldTransform();
        Quaternion q = toSky(x.getRotation());
        b->object->transform().setPositionAndRotation(toSky(x.getOrigin()) - q * b->com, q);
    }
    for (BodyRec* b : writeOrder) {
        // Without this, the next syncIn would take physics' own writes for teleports and wake the
        // bodies each step, so none would get to sleep.
        b->version = b->object->transform().version();
        for (ColliderRec* r : b->members) {
            const Transform& t = r->collider->transform();
            if (r->version == t.version()) continue;
            r->version = t.version();
            // A collider with its own Bullet object does not follow the body's compound, so it is
            // carried to the new place here.
            if (r->soloInWorld) placeMoving(*r->solo, toBt(t.position(), t.rotation()), true, false);
        }
    }
}

// The torque is spring times the angle error minus damper times the relative speed. With spring
// 10, damper 1, a target of 90 degrees, angle 0 and speed 2 rad/s it is 15.7 - 2 = 13.7. Bullet
// integrates it, so the step length is not needed.
void WorldImpl::applyHingeSprings(float) {
    for (auto& j : joints) {
        if (j->dead || !j->constraint || j->joint->type() != Joint::Type::Hinge) continue;
        auto& h = static_cast<HingeJoint&>(*j->joint);
        if (!h.useSpring) continue;
        auto* c = static_cast<btHingeConstraint*>(j->constraint.get());
        btRigidBody& A = c->getRigidBodyA();
        btRigidBody& B = c->getRigidBodyB();
        // Bullet's hinge turns about the Z axis of its frame, column 2, brought into world space
        // through A's rotation.
        btVector3 axis = A.getWorldTransform().getBasis() * c->getAFrame().getBasis().getColumn(2);
        float angle = -float(c->getHingeAngle()); // our sign, see rebuildJoint
        float rel = float((B.getAngularVelocity() - A.getAngularVelocity()).dot(axis));
        float torque = h.spring.spring * (h.spring.targetPosition * Mathf::Deg2Rad - angle) - h.spring.damper * rel;
        B.applyTorque(axis * torque);
        // The opposite torque on A keeps the pair's angular momentum unchanged. A static or
        // kinematic A cannot respond to it.
        if (!A.isStaticOrKinematicObject()) A.applyTorque(axis * -torque);
        // A sleeping body is not integrated and would rest off target, so B stays awake while the
        // spring is on.
        B.activate(true);
    }
}

// Collects this step's touching points, sorts them by collider pair and leaves curPairs as index
// ranges into points. dispatchEvents needs the pairs in this order, and deliver reads points
// through the ranges.
void WorldImpl::gatherContacts() {
    points.clear();
    const int n = dispatcher.getNumManifolds();
    int seq = 0;
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int k = m->getNumContacts();
        if (k == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        ObjInfo* in0 = info(o0);
        ObjInfo* in1 = info(o1);
        if (!in0 || !in1) continue;
        const bool trigger = in0->trigger || in1->trigger;
        for (int p = 0; p < k; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            float d = float(pt.getDistance());
            // A gap of 0.005 m counts for solids but not for triggers, which need touch or
            // overlap. The slack keeps a resting body, whose gap hovers around zero, from
            // switching between enter and exit.
            if (trigger ? d > 0.0f : d > ContactOffset) continue;
            ColliderRec* r0 = resolve(o0, pt.m_index0);
            ColliderRec* r1 = resolve(o1, pt.m_index1);
            if (!r0 || !r1 || r0 == r1) continue;
            // Ordering by serial gives two colliders the same key whichever way round Bullet lists
            // them. Serials 7 and 3 become lo 3 and hi 7, and the normal is flipped so that it
            // points towards a.
            const bool swap = r0->serial > r1->serial;
            PointRec pr;
            pr.a = swap ? r1 : r0;
            pr.b = swap ? r0 : r1;
            pr.lo = pr.a->serial;
            pr.hi = pr.b->serial;
            // Raised only when a point is stored, so it equals the point's index. The reordering
            // below relies on that.
            pr.seq = seq++;
            pr.trigger = trigger;
            Vector3 nB = toSky(pt.m_normalWorldOnB); // from body 1 towards body 0
            pr.normal = swap ? -nB : nB;
            pr.point = (toSky(pt.getPositionWorldOnA()) + toSky(pt.getPositionWorldOnB())) * 0.5f;
            pr.separation = d;
            pr.impulse = float(pt.getAppliedImpulse());
            points.push_back(pr);
        }
    }
    // Sort small keys, then lay the points out in that order (pair by pair, in manifold order).
    pointOrder.clear();
    // With lo in the upper 32 bits, comparing keys compares lo first and hi second, the same order
    // dispatchEvents merges by. Lo 3 and hi 7 give 3 * 2^32 + 7.
    for (const PointRec& pr : points) pointOrder.push_back({uint64_t(pr.lo) << 32 | pr.hi, uint32_t(pr.seq)});
    std::sort(pointOrder.begin(), pointOrder.end(), [](const PointKey& a, const PointKey& b) {
        return a.pair != b.pair ? a.pair < b.pair : a.seq < b.seq;
    });
    sortedPoints.clear();
    for (const PointKey& k : pointOrder) sortedPoints.push_back(points[k.seq]);
    std::swap(points, sortedPoints);
    curPairs.clear();
    for (int i = 0; i < int(points.size()); ++i) {
        const PointRec& pr = points[size_t(i)];
        // Sorting put a pair's points side by side, also when they come from several manifolds.
        // Pairs (3,7), (3,7), (3,9) become first 0 count 2 and first 2 count 1.
        if (!curPairs.empty() && curPairs.back().lo == pr.lo && curPairs.back().hi == pr.hi) {
            curPairs.back().count++;
            continue;
        }
        PairState s;
        s.lo = pr.lo;
        s.hi = pr.hi;
        s.a = pr.a;
        s.b = pr.b;
        s.trigger = pr.trigger;
        s.first = i;
        s.count = 1;
        curPairs.push_back(s);
    }
}

// Merges two sorted pair lists; kind 0 is enter, 1 stay, 2 exit. Previous (1,2), (3,7) against
// current (3,7), (4,5) gives exit, stay, enter. The whole list is built before a handler runs, so
// handlers cannot disturb the merge.
void WorldImpl::dispatchEvents() {
    events.clear();
    auto less = [](const PairState& x, const PairState& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; };
    size_t i = 0, j = 0;
    while (i < prevPairs.size() || j < curPairs.size()) {
        if (j == curPairs.size() || (i < prevPairs.size() && less(prevPairs[i], curPairs[j]))) {
            const PairState& p = prevPairs[i++];
            // A pair that lost a collider to removal ends without an exit report.
            if (!p.a->dead && !p.b->dead) events.push_back({2, p});
        } else if (i == prevPairs.size() || less(curPairs[j], prevPairs[i])) {
            events.push_back({0, curPairs[j++]});
        } else if (prevPairs[i].trigger != curPairs[j].trigger) {
            // A collider switched between trigger and solid: the old kind of contact ends.
            events.push_back({2, prevPairs[i++]});
            events.push_back({0, curPairs[j++]});
        } else {
            // The current pair is passed on, as its range fits the points of this step. An old
            // pair's range does not, so exits must not read points.
            events.push_back({1, curPairs[j++]});
            ++i;
        }
    }
    std::swap(prevPairs, curPairs);
    for (const Event& e : events) {
        // Handlers may remove colliders. The records are only marked dead and stay allocated until
        // compact, so these references hold, and deliver checks the mark before each report.
        ColliderRec& a = *e.pair.a;
        ColliderRec& b = *e.pair.b;
        deliver(e.kind, a, b, e.pair, true);
        deliver(e.kind, b, a, e.pair, false);
    }
}

namespace {
Vector3 velocityOf(const BodyRec* b) {
    if (!b || !b->rb || b->dead || !b->inWorld) return {};
    // A kinematic body has no preVelocity from this step, so the velocity Bullet holds for it is
    // used.
    return b->dynamic() ? b->preVelocity : toSky(b->bt->getLinearVelocity());
}

// Handlers can add components or destroy objects, so the loop goes by index, reads the size anew
// each round and tests alive before each access. It stops once the other collider is gone.
template <class Fn>
void eachComponent(GameObject* g, const ColliderRec& other, Fn&& fn) {
    Ref<GameObject> alive(g);
    for (size_t i = 0; alive && i < g->components().size(); ++i) {
        if (other.dead) return;
        Component* c = g->components()[i].get();
        if (!c->isDestroyed()) fn(*c);
    }
}
} // namespace

void WorldImpl::deliver(int kind, ColliderRec& self, ColliderRec& other, const PairState& p, bool selfIsLo) {
    if (self.dead || other.dead) return;
    GameObject* own = &self.collider->gameObject();
    // The Rigidbody's object gets the report as well, unless it is the collider's own object,
    // which would then hear it twice. A StaticBody has no rb, so its object is not told about its
    // children's contacts.
    GameObject* bodyObj = self.owner && self.owner->rb && self.owner->object != own ? self.owner->object : nullptr;
    if (p.trigger) {
        Collider& oc = *other.collider;
        auto call = [&](Component& c) {
            if (kind == 0) c.onTriggerEnter(oc);
            else if (kind == 1) c.onTriggerStay(oc);
            else c.onTriggerExit(oc);
        };
        eachComponent(own, other, call);
        if (bodyObj && !self.dead) eachComponent(bodyObj, other, call);
        return;
    }
    // One scratch report is refilled for each delivery, so a handler that wants to keep the data
    // must copy it.
    Collision& c = scratch;
    c.collider = other.collider;
    c.rigidbody = other.owner ? other.owner->rb : nullptr;
    c.gameObject = &other.collider->gameObject();
    c.relativeVelocity = velocityOf(other.owner) - velocityOf(self.owner);
    c.impulse = {};
    c.contactCount = kind == 2 ? 0 : std::min(p.count, Collision::MaxContacts);
    // Stored normals point towards the collider with the lower serial. The other side gets them
    // negated, so both see the normal, and the impulse along it, directed at themselves.
    const float sign = selfIsLo ? 1.0f : -1.0f;
    for (int k = 0; kind != 2 && k < p.count; ++k) {
        const PointRec& pr = points[size_t(p.first + k)];
        // Summed before the cap: with 12 points, 8 are listed but the impulse covers all 12. Only
        // the normal part is included, not friction.
        c.impulse += pr.normal * (pr.impulse * sign);
        if (k >= Collision::MaxContacts) continue;
        ContactPoint& cp = c.contacts[k];
        cp.point = pr.point;
        cp.normal = pr.normal * sign;
        cp.separation = pr.separation;
        cp.thisCollider = self.collider;
        cp.otherCollider = other.collider;
    }
    auto call = [&](Component& comp) {
        if (kind == 0) comp.onCollisionEnter(c);
        else if (kind == 1) comp.onCollisionStay(c);
        else comp.onCollisionExit(c);
    };
    eachComponent(own, other, call);
    if (bodyObj && !self.dead) eachComponent(bodyObj, other, call);
}

} // namespace sky::phys

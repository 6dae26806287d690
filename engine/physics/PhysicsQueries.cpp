// Ray, line, sphere and overlap queries, and the layer collision matrix.
#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>

namespace sky {

using namespace phys;

namespace {

// A collider's own layer is read live, so a layer set this frame counts at once; a compound body's
// layer set is refreshed each step.
uint32_t liveBits(const ObjInfo& in) {
    // The dead test has to come first: a dead record's collider pointer is no longer valid, so
    // such an object falls back to its stored bits.
    if (in.solo && !in.solo->dead) return 1u << in.solo->collider->gameObject().layer();
    return in.layerBits;
}

// Coarse test made per Bullet object, before its shape is examined. A compound passes if one of
// its layers is in the mask, so the child really hit may still be on an unwanted layer; queryRec
// settles that later.
bool queryable(const btCollisionObject* o, uint32_t mask) {
    ObjInfo* in = WorldImpl::info(o);
    return in && !in->trigger && (liveBits(*in) & mask) != 0;
}

// Turns a reported hit into the collider it stands for, or null if that collider is a trigger or
// outside the mask.
ColliderRec* queryRec(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* shapeInfo, uint32_t mask) {
    ObjInfo* in = WorldImpl::info(o);
    if (!in) return nullptr;
    // For a compound, Bullet passes the child index in m_triangleIndex. For a solo mesh the same
    // field holds a triangle number, which must not reach resolve as a child index, so 0 is passed
    // instead.
    int child = in->body && shapeInfo ? shapeInfo->m_triangleIndex : 0;
    ColliderRec* r = WorldImpl::resolve(o, child);
    if (!r || !(mask & (1u << r->collider->gameObject().layer())) || r->collider->isTrigger()) return nullptr;
    return r;
}

// Fills the mesh part of a hit: the triangle in the source mesh, barycentric weights and UV.
void meshDetails(ColliderRec& r, int bulletTriangle, RaycastHit& hit, Vector3 rayDir) {
    // Bullet numbers only the kept triangles, so its index is valid for indices and sourceTri but
    // not for the source mesh. A triangle out of range leaves the hit as fillHit made it.
    if (!r.mesh || bulletTriangle < 0 || size_t(bulletTriangle) >= r.mesh->sourceTri.size()) return;
    const CollisionMesh& m = *r.mesh->mesh;
    const int* idx = &r.mesh->indices[size_t(bulletTriangle) * 3];
    const Transform& t = r.collider->transform();
    Vector3 a = t.transformPoint(m.vertices[size_t(idx[0])]);
    Vector3 b = t.transformPoint(m.vertices[size_t(idx[1])]);
    Vector3 c = t.transformPoint(m.vertices[size_t(idx[2])]);
    Vector3 e0 = b - a, e1 = c - a, ep = hit.point - a;
    float d00 = Vector3::dot(e0, e0), d01 = Vector3::dot(e0, e1), d11 = Vector3::dot(e1, e1);
    float d20 = Vector3::dot(ep, e0), d21 = Vector3::dot(ep, e1);
    // This equals the squared length of e0 x e1, so it is close to zero for a triangle without
    // area, and the divisions below would blow up.
    float den = d00 * d11 - d01 * d01;
    if (std::fabs(den) < 1e-20f) return;
    // Solves ep = v * e0 + w * e1 by Cramer's rule. With a = (0,0,0), b = (2,0,0), c = (0,2,0) and
    // the hit at (0.5,1,0): d00 = d11 = 4, d01 = 0, d20 = 1, d21 = 2, den = 16, so v = 0.25, w =
    // 0.5 and u = 0.25.
    float v = (d11 * d20 - d01 * d21) / den;
    float w = (d00 * d21 - d01 * d20) / den;
    float u = 1.0f - v - w;
    hit.triangleIndex = r.mesh->sourceTri[size_t(bulletTriangle)];
    hit.barycentricCoordinate = {u, v, w};
    Vector3 n = Vector3::cross(e0, e1).normalized();
    // The cross product's side depends on the winding order, so it is turned to face the ray's
    // origin; a hit from behind gets a normal towards the caller too.
    if (Vector3::dot(n, rayDir) > 0) n = -n;
    if (n.sqrMagnitude() > 0.5f) hit.normal = n;
    // UVs are used only when there is one per vertex, since they share the vertex indices.
    if (m.uv.size() == m.vertices.size()) {
        Vector2 ta = m.uv[size_t(idx[0])], tb = m.uv[size_t(idx[1])], tc = m.uv[size_t(idx[2])];
        hit.textureCoord = ta * u + tb * v + tc * w;
    }
}

// Starts from a fresh RaycastHit, so results from an earlier query in the same variable do not
// survive. It must run before meshDetails, which reads hit.point and overwrites the normal. The
// rigidbody is null for fixed scenery and for parts of a StaticBody.
void fillHit(RaycastHit& hit, ColliderRec& r, Vector3 point, Vector3 normal, float distance) {
    hit = RaycastHit{};
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = r.collider;
    hit.rigidbody = r.owner ? r.owner->rb : nullptr;
}

// Keeps the nearest accepted hit; rec stays null on a miss. The fraction returned becomes the new
// limit, so Bullet can skip anything farther along the ray.
struct RayClosest : btCollisionWorld::RayResultCallback {
    uint32_t mask = 0;
    ColliderRec* rec = nullptr;
    btVector3 normal;
    int triangle = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return queryable(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        ColliderRec* cr = queryRec(r.m_collisionObject, r.m_localShapeInfo, mask);
        // A rejected collider leaves the limit alone, so a wanted one behind it can still be
        // found.
        if (!cr || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        rec = cr;
        // Some Bullet shapes report the normal in the object's space; only the rotation is
        // applied, as a direction has no position.
        normal = normalInWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Kept for meshes only, because for a compound this field is the child index.
        triangle = cr->mesh && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return m_closestHitFraction;
    }
};

// Collects hits into grow if it is set, otherwise into the caller's array. There is no check for
// duplicates, so a mesh crossed at several triangles gives an entry for each.
struct RayAll : btCollisionWorld::RayResultCallback {
    uint32_t mask = 0;
    RaycastHit* out = nullptr;
    std::vector<RaycastHit>* grow = nullptr;
    int capacity = 0, count = 0;
    Vector3 from, dir;
    float length = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return queryable(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        ColliderRec* cr = queryRec(r.m_collisionObject, r.m_localShapeInfo, mask);
        if (!cr) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        RaycastHit hit;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        float dist = float(r.m_hitFraction) * length;
        fillHit(hit, *cr, from + dir * dist, toSky(n).normalized(), dist);
        if (cr->mesh && r.m_localShapeInfo) meshDetails(*cr, r.m_localShapeInfo->m_triangleIndex, hit, dir);
        if (grow) grow->push_back(hit);
        else if (count < capacity) out[count] = hit;
        // Counts hits that did not fit as well, so count can exceed capacity and the caller has to
        // clamp it.
        ++count;
        return m_closestHitFraction; // keep going: every hit is wanted
    }
};

struct SweepClosest : btCollisionWorld::ConvexResultCallback {
    uint32_t mask = 0;
    ColliderRec* rec = nullptr;
    btVector3 normal, point;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return queryable(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        ColliderRec* cr = queryRec(r.m_hitCollisionObject, r.m_localShapeInfo, mask);
        if (!cr || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        rec = cr;
        normal = normalInWorld ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Despite its name, Bullet gives this point in world space, so it needs no transform.
        point = r.m_hitPointLocal;
        return m_closestHitFraction;
    }
};

// Gathers the colliders touching the probe, each once, however many contact points Bullet reports
// for it.
struct OverlapCollect : btCollisionWorld::ContactResultCallback {
    uint32_t mask = 0;
    const btCollisionObject* probe = nullptr;
    std::vector<ColliderRec*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return queryable(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are merely near, with a positive distance; those are not
        // overlaps.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the probe as either of the two objects, so the other one, and the index
        // that belongs to it, are picked by comparing with probe.
        bool first = w0->getCollisionObject() != probe;
        const btCollisionObject* o = first ? w0->getCollisionObject() : w1->getCollisionObject();
        ObjInfo* in = WorldImpl::info(o);
        if (!in) return 0;
        int child = in->body ? (first ? index0 : index1) : 0;
        ColliderRec* r = WorldImpl::resolve(o, child);
        if (r && (mask & (1u << r->collider->gameObject().layer())) && !r->collider->isTrigger() &&
            std::find(found.begin(), found.end(), r) == found.end())
            found.push_back(r);
        return 0;
    }
};

// Queries get their world here so that flush has run before Bullet is asked. Null means there is
// no world, which callers report as a miss or an empty result.
WorldImpl* readyWorld() {
    WorldImpl* w = currentImpl();
    if (w) w->flush();
    return w;
}

} // namespace

// ---- layer matrix -------------------------------------------------------------------------

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        LOG_WARN("physics: ignoreLayerCollision with a layer outside 0..31 (" << a << ", " << b << ")");
        return;
    }
    // An unchanged setting returns early and spares layerMatrixChanged its work.
    if (getIgnoreLayerCollision(a, b) == ignore) return;
    if (ignore) {
        // Both rows are changed to keep the matrix symmetric, which lets getIgnoreLayerCollision
        // read just one. Ignoring 3 and 5 clears bit 5 in row 3 and bit 3 in row 5, and the world
        // is told of layers 8 | 32 = 40.
        collide_[a] &= ~(1u << b);
        collide_[b] &= ~(1u << a);
    } else {
        collide_[a] |= 1u << b;
        collide_[b] |= 1u << a;
    }
    if (WorldImpl* w = currentImpl()) w->layerMatrixChanged((1u << a) | (1u << b));
}

bool Physics::getIgnoreLayerCollision(int a, int b) {
    // The range test also guards the shift below, which is undefined for 32 or more. An invalid
    // layer counts as not ignored here, whereas layerCollisionMask gives it an empty mask.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (collide_[a] & (1u << b)) == 0;
}

uint32_t Physics::layerCollisionMask(int layer) { return layer < 0 || layer > 31 ? 0 : collide_[layer]; }

void Physics::resetLayerCollisions() {
    for (auto& m : collide_) m = ~0u;
    if (WorldImpl* w = currentImpl()) w->layerMatrixChanged(~0u);
}

// ---- queries --------------------------------------------------------------------------------

bool Physics::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    WorldImpl* w = readyWorld();
    Vector3 dir = direction.normalized();
    // A unit vector has squared length 1, so 0.5 tells a usable direction from one that could not
    // be normalized. Writing !(maxDistance > 0) rejects NaN as well as zero and negatives.
    if (!w || dir.sqrMagnitude() < 0.5f || !(maxDistance > 0)) return false;
    // The cap keeps an infinite maxDistance from producing an infinite end point.
    float len = std::min(maxDistance, MaxQueryDistance);
    btVector3 from = toBt(origin), to = toBt(origin + dir * len);
    RayClosest cb;
    cb.mask = layerMask;
    w->world.rayTest(from, to, cb);
    if (!cb.rec) return false;
    // The fraction is relative to the capped length: 0.25 of a 40 unit ray is a distance of 10. On
    // a miss, hit is left untouched.
    float dist = float(cb.m_closestHitFraction) * len;
    fillHit(hit, *cb.rec, origin + dir * dist, toSky(cb.normal).normalized(), dist);
    if (cb.rec->mesh) meshDetails(*cb.rec, cb.triangle, hit, dir);
    return true;
}

bool Physics::raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask) {
    RaycastHit hit;
    return raycast(origin, direction, hit, maxDistance, layerMask);
}

int Physics::raycastNonAlloc(Vector3 origin, Vector3 direction, RaycastHit* out, int capacity, float maxDistance,
                             uint32_t layerMask) {
    WorldImpl* w = readyWorld();
    Vector3 dir = direction.normalized();
    if (!w || dir.sqrMagnitude() < 0.5f || !(maxDistance > 0) || capacity <= 0) return 0;
    RayAll cb;
    cb.mask = layerMask;
    cb.out = out;
    cb.capacity = capacity;
    cb.from = origin;
    cb.dir = dir;
    cb.length = std::min(maxDistance, MaxQueryDistance);
    w->world.rayTest(toBt(origin), toBt(origin + dir * cb.length), cb);
    int n = std::min(cb.count, capacity);
    // Bullet reports hits in its own traversal order, so they are sorted nearest first; only the n
    // filled entries take part.
    std::sort(out, out + n, [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return n;
}

std::vector<RaycastHit> Physics::raycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    WorldImpl* w = readyWorld();
    Vector3 dir = direction.normalized();
    if (!w || dir.sqrMagnitude() < 0.5f || !(maxDistance > 0)) return hits;
    RayAll cb;
    cb.mask = layerMask;
    cb.grow = &hits;
    cb.from = origin;
    cb.dir = dir;
    cb.length = std::min(maxDistance, MaxQueryDistance);
    w->world.rayTest(toBt(origin), toBt(origin + dir * cb.length), cb);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics::linecast(Vector3 from, Vector3 to, RaycastHit& hit, uint32_t layerMask) {
    Vector3 d = to - from;
    float len = d.magnitude();
    // Avoids dividing by a length of zero when the ends coincide; such a line hits nothing.
    if (len < 1e-6f) return false;
    return raycast(from, d / len, hit, len, layerMask);
}

bool Physics::linecast(Vector3 from, Vector3 to, uint32_t layerMask) {
    RaycastHit hit;
    return linecast(from, to, hit, layerMask);
}

bool Physics::sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask) {
    WorldImpl* w = readyWorld();
    Vector3 dir = direction.normalized();
    if (!w || dir.sqrMagnitude() < 0.5f || !(maxDistance > 0) || !(radius > 0)) return false;
    float len = std::min(maxDistance, MaxQueryDistance);
    btSphereShape sphere(radius);
    SweepClosest cb;
    cb.mask = layerMask;
    btTransform a(btQuaternion::getIdentity(), toBt(origin));
    btTransform b(btQuaternion::getIdentity(), toBt(origin + dir * len));
    w->world.convexSweepTest(&sphere, a, b, cb, 0);
    if (!cb.rec) return false;
    // The distance is how far the centre travelled, not how far away the point is. A sphere of
    // radius 0.5 swept 20 units towards a wall 10 away stops at fraction 0.475, so the distance is
    // 9.5 while the point lies on the wall at 10.
    fillHit(hit, *cb.rec, toSky(cb.point), toSky(cb.normal).normalized(), float(cb.m_closestHitFraction) * len);
    return true;
}

std::vector<Collider*> Physics::overlapSphere(Vector3 centre, float radius, uint32_t layerMask) {
    std::vector<Collider*> out;
    WorldImpl* w = readyWorld();
    if (!w || !(radius > 0)) return out;
    btSphereShape sphere(radius);
    // The probe is not added to the world, so it and its shape need to live only as long as this
    // call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    OverlapCollect cb;
    cb.mask = layerMask;
    cb.probe = &probe;
    w->world.contactTest(&probe, cb);
    // Sorting by serial makes the result independent of the order in which Bullet found the
    // contacts.
    std::sort(cb.found.begin(), cb.found.end(), [](const ColliderRec* a, const ColliderRec* b) { return a->serial < b->serial; });
    for (ColliderRec* r : cb.found) out.push_back(r->collider);
    return out;
}

} // namespace sky

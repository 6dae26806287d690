#pragma once
// Inside the physics module only: the records that tie components to Bullet objects, and the
// world that owns them. Nothing here is seen by game code.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace sky::phys {

inline btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 toSky(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion toBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion toSky(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }
inline btTransform toBt(Vector3 p, Quaternion q) { return btTransform(toBt(q), toBt(p)); }

struct BodyRec;
struct ColliderRec;

/// What a Bullet collision object stands for (its user pointer).
struct ObjInfo {
    BodyRec* body = nullptr;     // a compound body
    ColliderRec* solo = nullptr; // a collider with an object of its own
    BodyRec* owner = nullptr;    // body whose parts never collide with each other
    uint32_t layerBits = 1;
    bool moving = false;         // belongs to a Rigidbody (dynamic or kinematic)
    bool dynamic = false;
    bool trigger = false;
};

struct MeshData {
    std::shared_ptr<const CollisionMesh> mesh;
    std::vector<int> indices;    // valid triangles only
    std::vector<int> sourceTri;  // index in mesh->triangles/3 of each kept triangle
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
    std::unique_ptr<btTriangleInfoMap> edges; // which triangle edges are shared (internal)
};

struct ColliderRec {
    Collider* collider = nullptr; // valid while !dead
    uint32_t serial = 0;
    bool dead = false;
    bool needsHome = true;
    bool shapeDirty = true;
    bool soloDirty = false;
    BodyRec* owner = nullptr;     // body it moves with (null: fixed scenery)
    BodyRec* body = nullptr;      // compound it is a child of (null: solo object)
    int child = -1;
    int layer = 0;
    unsigned version = ~0u;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<MeshData> mesh;
    std::unique_ptr<btCompoundShape> wrapper; // solo with an offset centre
    std::unique_ptr<btRigidBody> solo;
    bool soloInWorld = false;
    ObjInfo info;
    Vector3 localPos;             // pose in the body's object frame (compound children)
    Quaternion localRot;
    float volume = 0;

    bool compoundable() const { return !collider->isTrigger() && collider->kind() != Collider::Kind::Mesh; }
};

struct BodyRec {
    GameObject* object = nullptr;
    Rigidbody* rb = nullptr;       // null for a StaticBody
    StaticBody* fixed = nullptr;
    bool dead = false;
    bool dirty = true;
    bool inWorld = false;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> bt;
    std::vector<ColliderRec*> members;  // everything homed here
    std::vector<ColliderRec*> children; // compound child order
    ObjInfo info;
    unsigned version = ~0u;
    int layer = 0;
    Vector3 com;
    Vector3 preVelocity;          // before the step, for contact reports
    int depth = 0;

    bool dynamic() const { return rb && !rb->isKinematic(); }
    bool kinematic() const { return rb && rb->isKinematic(); }
};

struct JointRec {
    Joint* joint = nullptr;
    bool dead = false;
    bool dirty = true;
    BodyRec* a = nullptr; // this object's body
    BodyRec* b = nullptr; // connected body, null for the world
    std::unique_ptr<btTypedConstraint> constraint;
    // The joint frame in each object's space (not shifted by the centre of mass), taken when the
    // joint is first connected, so rebuilding a body later keeps the joint's rest pose.
    bool haveFrames = false;
    btTransform inOwnObject, inOtherObject;
};

/// Collider pair in contact this step; lo has the smaller serial.
struct PairState {
    uint32_t lo = 0, hi = 0;
    ColliderRec* a = nullptr; // lo
    ColliderRec* b = nullptr; // hi
    bool trigger = false;
    int first = 0, count = 0; // range in WorldImpl::points
};

struct PointRec {
    uint32_t lo, hi;
    int seq;
    ColliderRec* a;
    ColliderRec* b;
    bool trigger;
    Vector3 point, normal; // normal points towards a
    float separation;
    float impulse;
};

class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

/// Bullet's world without the per-step bounds update of fixed objects: they move only through
/// WorldImpl::syncIn, which updates their bounds itself, yet the always-awake trigger volumes
/// would otherwise be recomputed every step.
class StepWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
};

struct WorldImpl {
    WorldImpl();
    ~WorldImpl();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    StepWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<std::unique_ptr<JointRec>> joints;
    std::unordered_map<const GameObject*, BodyRec*> bodyByObject;
    uint32_t nextSerial = 1;
    bool structureDirty = false;
    bool anyDead = false;
    Vector3 appliedGravity{0, -9.81f, 0};

    std::vector<BodyRec*> writeOrder;
    std::vector<ColliderRec*> watched; // colliders syncIn looks at (not StaticBody pieces)
    bool watchedDirty = true;
    struct PointKey { uint64_t pair; uint32_t seq; };
    std::vector<PointKey> pointOrder;
    std::vector<PointRec> points, sortedPoints;
    std::vector<PairState> prevPairs, curPairs;
    struct Event { int kind; PairState pair; }; // kind: 0 enter, 1 stay, 2 exit
    std::vector<Event> events;
    Collision scratch;

    static bool pairAllowed(const ObjInfo& a, const ObjInfo& b);
    static bool layersCollide(uint32_t a, uint32_t b);
    static ObjInfo* info(const btCollisionObject* o) { return static_cast<ObjInfo*>(o->getUserPointer()); }
    /// The collider a Bullet object (and compound child index) stands for, or null.
    static ColliderRec* resolve(const btCollisionObject* o, int childIndex);

    // registration (PhysicsWorld.cpp)
    void addCollider(Collider* c);
    void removeCollider(Collider* c);
    void colliderChanged(Collider* c);
    void addBody(GameObject* obj, Rigidbody* rb, StaticBody* fixed);
    void removeBody(BodyRec* b);
    void bodyChanged(BodyRec* b);
    void addJoint(Joint* j);
    void removeJoint(Joint* j);
    void jointChanged(Joint* j, bool newRestPose);
    void flush();
    void compact();

    // building (PhysicsBuild.cpp)
    void rehome(ColliderRec& r);
    void detachFromHome(ColliderRec& r);
    BodyRec* findHome(const GameObject& obj) const;
    bool buildShape(ColliderRec& r);
    void computeLocalPose(ColliderRec& r, const BodyRec& b);
    void rebuildBody(BodyRec& b);
    void rebuildSolo(ColliderRec& r);
    void removeSolo(ColliderRec& r);
    void rebuildJoint(JointRec& j);
    void dropJoint(JointRec& j);
    void applyBodySettings(BodyRec& b);
    void updateInfo(BodyRec& b);
    void refreshPairs(btCollisionObject* o);
    void layerMatrixChanged(uint32_t layersTouched);

    // stepping (PhysicsStep.cpp)
    void step(float dt);
    void syncIn();
    void writeBack();
    void gatherContacts();
    void dispatchEvents();
    void deliver(int kind, ColliderRec& self, ColliderRec& other, const PairState& p, bool selfIsLo);
    void applyHingeSprings(float dt);
};

WorldImpl* currentImpl();

} // namespace sky::phys

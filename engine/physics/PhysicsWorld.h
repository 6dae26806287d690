#pragma once
// The Bullet world behind every Rigidbody, collider and joint. Added to the Engine as a
// FrameSystem; each fixed step it
//   1. applies kinematic moves and copies changed transforms of fixed and kinematic colliders
//      (and teleported or parent-carried dynamic bodies) into Bullet,
//   2. applies drag, then steps Bullet once by exactly the step length,
//   3. writes dynamic bodies' poses to their transforms (parents before children),
//   4. delivers trigger and collision enter/stay/exit to the components of both objects and of
//      the objects of the bodies they belong to - after the step, never from inside Bullet.
// Bodies and colliders added or removed during a frame take effect before the next step or query;
// their records are freed in endFrame.
#include "engine/core/Engine.h"

#include <memory>

namespace sky {

namespace phys { struct WorldImpl; }

class PhysicsWorld : public FrameSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world components register with (the latest constructed one still alive).
    static PhysicsWorld* current() { return current_; }

    void physicsStep(float dt) override;
    void endFrame() override;

    /// Bullet bodies and collision objects in the world (tests, stats).
    int objectCount() const;
    int contactPairCount() const;

    phys::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<phys::WorldImpl> impl_;
    PhysicsWorld* previous_ = nullptr;
    static inline PhysicsWorld* current_ = nullptr;
};

} // namespace sky

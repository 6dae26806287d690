#pragma once
// Fixed scenery for the game's tests: a flat square at y = 0 on the ground layer, made of two
// triangles (ray casts against a huge box come back centimetres off; against triangles they are
// exact).
#include "engine/core/Core.h"
#include "engine/physics/Collider.h"

#include <utility>

namespace sky::test {

inline sky::GameObject* flatGround(float size) {
    auto* g = sky::GameObject::create("Ground");
    g->setLayer(9);
    const float h = size * 0.5f;
    sky::CollisionMesh m;
    m.vertices = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
    m.triangles = {0, 1, 2, 0, 2, 3};
    g->addComponent<sky::MeshCollider>()->setMesh(std::move(m));
    return g;
}

} // namespace sky::test

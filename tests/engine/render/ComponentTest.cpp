// Materials shared or instanced, particles, skid marks: behaviour without a GPU.
#include "RenderTestSupport.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/SkidMarks.h"

namespace sky::test {

TEST_F(RenderTest, MaterialInstanceLeavesSharedMaterialAlone) {
    GameObject* a = box({0, 0, 0}, {1, 1, 1}, Color::red());
    auto shared = a->getComponent<MeshRenderer>()->sharedMaterial();
    auto* rb = GameObject::create("B")->addComponent<MeshRenderer>();
    rb->setSharedMaterial(shared);
    // Texture and offset are set before the instance is made, so the copy has to carry both over.
    auto tex = std::make_shared<Texture2D>(2, 2);
    shared->setTexture("_Cube", tex);
    shared->setTextureOffset("_DistortTex", {0.1f, 0.2f});

    // The first call copies the shared material and puts the copy in this renderer's slot. From
    // here on, edits to own must not show in shared or in box a, which still uses shared.
    Material* own = rb->material();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(rb->material(), own) << "the instance is made once";
    EXPECT_EQ(rb->sharedMaterial().get(), own) << "after instancing the renderer's material is its own";
    own->color = Color::blue();
    own->setColor("_TintColor", Color::green());
    EXPECT_EQ(shared->color, Color::red());
    EXPECT_FALSE(shared->hasColor("_TintColor"));
    EXPECT_TRUE(own->hasTexture("_Cube")) << "textures are shared by the copy";
    EXPECT_EQ(own->textureOffset("_DistortTex").y, 0.2f);
    EXPECT_EQ(a->getComponent<MeshRenderer>()->sharedMaterial(), shared);
    // Changed after the copy was made, so own keeps the zero offset it was created with.
    shared->setMainTextureOffset({0.5f, 0});
    EXPECT_EQ(own->mainTextureOffset().x, 0) << "offsets of the shared material do not reach instances";
    EXPECT_EQ(shared->getColor("_Color"), Color::red());
}

TEST_F(RenderTest, ParticlesEmitAtRateWithinAFixedPool) {
    auto* ps = GameObject::create("Fx")->addComponent<ParticleSystem>();
    ps->maxParticles = 50;
    ps->emissionRate = 100;
    // Far longer than the 1.1 s simulated, so no particle expires and the counts depend on
    // emission alone: 100 per second * 0.1 s = 10, then 100 more are due but the pool stops at 50.
    ps->startLifetime = 10;
    ps->play();
    ps->simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->simulate(1.0f);
    EXPECT_EQ(ps->particleCount(), 50) << "the pool caps the count";
    ps->enableEmission = false;
    ps->clear();
    ps->simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 0) << "emission off emits nothing";
    ps->emit(5);
    EXPECT_EQ(ps->particleCount(), 5) << "bursts work with emission off";
}

TEST_F(RenderTest, ParticlesAgeMoveAndDie) {
    auto* go = GameObject::create("Fx");
    go->transform().setPosition({0, 10, 0});
    auto* ps = go->addComponent<ParticleSystem>();
    ps->emissionRate = 0;
    ps->startLifetime = 1;
    // Without randomness all three particles live exactly 1 s. At 0.5 s they are half way through
    // their life, so alpha is half way from 1 to 0, and at 1.1 s all are gone.
    ps->lifetimeRandomness = 0;
    // With no starting speed, gravity alone can account for the drop in y.
    ps->startSpeed = 0;
    ps->gravityModifier = 1;
    ps->startColor = Color(1, 1, 1, 1);
    ps->endColor = Color(1, 1, 1, 0);
    ps->emit(3);
    ps->simulate(0.5f);
    ASSERT_EQ(ps->particleCount(), 3);
    EXPECT_LT(ps->particles()[0].position.y, 10) << "gravity pulls down";
    EXPECT_NEAR(ps->particles()[0].color.a, 0.5f, 0.02f) << "colour over life";
    ps->simulate(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->stop();
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(RenderTest, SkidMarksChainAndWrapTheRing) {
    auto* sk = GameObject::create("Skids")->addComponent<SkidMarks>();
    sk->maxMarks = 8;
    // Each call takes the index returned by the one before it, which links the new mark to that
    // section. -1 means there is no previous mark, so a new chain starts.
    int last = -1;
    last = sk->addSkidMark({0, 0, 0}, Vector3::up(), 1, last);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(sk->addSkidMark({0, 0, 0.01f}, Vector3::up(), 1, last), last) << "too close: same section";
    // Eleven more marks after the one at index 0 make twelve in all. The ring holds 8, so the
    // newest overwrite the oldest and the last one sits in slot 11 % 8 = 3.
    for (int i = 1; i < 12; ++i) last = sk->addSkidMark({0, 0, float(i)}, Vector3::up(), 1, last);
    EXPECT_EQ(sk->markCount(), 8);
    EXPECT_EQ(last, 11 % 8) << "the ring wraps";
    // The returned -1 can be passed straight to the next call, so a gap in the skid also ends the
    // chain.
    EXPECT_EQ(sk->addSkidMark({5, 0, 0}, Vector3::up(), 0, last), -1) << "no intensity, no mark";
    const Mesh& m = sk->mesh();
    EXPECT_EQ(m.vertices.size(), 8u * 4u);
    // Each mark owns four vertices in slot order. For slot 3 these are 12 to 15, and the pair 14
    // and 15 spans the width of the mark.
    float width = Vector3::distance(m.vertices[size_t(last) * 4 + 2], m.vertices[size_t(last) * 4 + 3]);
    EXPECT_NEAR(width, sk->markWidth, 1e-4f);
    // The marks lie at height 0 with an upward normal, so the offset shows up directly as y.
    EXPECT_NEAR(m.vertices[size_t(last) * 4 + 2].y, sk->groundOffset, 1e-5f);
    sk->clear();
    EXPECT_EQ(sk->markCount(), 0);
}

} // namespace sky::test

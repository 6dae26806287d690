// Breakable glass and the small car gadgets.
#include "CarTestSupport.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/BreakableGlass.h"
#include "game/vehicle/FlipHelper.h"
#include "game/vehicle/Gyrophare.h"
#include "game/vehicle/KeepUpright.h"
#include "game/vehicle/NoFuel.h"
#include "game/vehicle/SignNosWarn.h"

#include <cmath>
#include <vector>

namespace vehicle::test {
namespace {

using sky::GameObject;
using sky::Vector3;

// Each test gets one pane at (0, 1, 0) and no gravity, so a ball placed beside the pane moves only
// when something pushes it, and its speed measures that push.
class GlassTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        registerCarContent();
        pane = sky::Resources::instantiate("glass/GlassPane", {0, 1, 0}, sky::Quaternion::identity());
        glass = pane->getComponent<BreakableGlass>();
        // Has to come after WorldTest::SetUp, which sets gravity to -9.81. The same call puts it
        // back for the next test, so nothing needs undoing here.
        sky::Physics::gravity = {};
    }
    /// A free body at `pos` with `colliders` spheres.
    sky::Rigidbody* ball(Vector3 pos, int colliders) {
        GameObject* g = GameObject::create("Ball");
        g->transform().setPosition(pos);
        auto* rb = g->addComponent<sky::Rigidbody>();
        // Each sphere sits on its own child object, which gives one body several colliders. A
        // search by collider then meets the same body more than once.
        for (int i = 0; i < colliders; ++i) {
            GameObject* c = GameObject::create("Part", &g->transform());
            c->addComponent<sky::SphereCollider>()->setRadius(0.2f);
        }
        // With mass 1 the speed gained equals the impulse in number, and the balls weigh the same
        // however many spheres they have, so their speeds can be compared directly.
        rb->setMass(1);
        return rb;
    }
    int shardSets() const {
        int n = 0;
        // Adds up the name comparisons, so the result is the number of shard objects in the scene:
        // 1 after a single shatter, 0 once they are cleaned up.
        sky::SceneManager::forEachObject([&](GameObject& g) { n += g.name() == "GlassPaneBroken"; });
        return n;
    }
    GameObject* pane = nullptr;
    BreakableGlass* glass = nullptr;
};

TEST_F(GlassTest, OnlyTheCarAndTheCharacterBreakIt) {
    GameObject* other = GameObject::create("Other");
    auto* c = other->addComponent<sky::BoxCollider>();
    // 9 and 13 lie one above the layers these tests give the car (8) and the character (12), so a
    // check that is off by one would show. The handler is called directly, without a physics step.
    for (int layer : {0, 9, 13}) {
        other->setLayer(layer);
        glass->onTriggerEnter(*c);
    }
    EXPECT_FALSE(glass->isBroken);
    other->setLayer(12);
    glass->onTriggerEnter(*c);
    EXPECT_TRUE(glass->isBroken);
    EXPECT_TRUE(glass->AttachedAudioSource->isPlaying());
    EXPECT_FLOAT_EQ(glass->AttachedAudioSource->volume, 0.43f);
    // The pane object outlives the break with its renderer off; the next test sees it gone about
    // three seconds later.
    EXPECT_FALSE(pane->getComponent<sky::MeshRenderer>()->enabled());
}

TEST_F(GlassTest, BreaksOncePushingEachColliderOnce) {
    sky::Rigidbody* one = ball({2, 1, 0}, 1);
    sky::Rigidbody* two = ball({-2, 1, 0}, 2);
    run(kStep);
    GameObject* carPart = GameObject::create("Car");
    carPart->setLayer(8);
    auto* c = carPart->addComponent<sky::BoxCollider>();
    GameObject* walker = GameObject::create("Walker");
    walker->setLayer(12);
    auto* w = walker->addComponent<sky::BoxCollider>();
    // The character and the car touch it in the same frame: one shatter, one sound, one push.
    glass->onTriggerEnter(*w);
    const auto firstSound = glass->AttachedAudioSource->clip;
    ASSERT_TRUE(firstSound);
    // With the clip list swapped for one different clip, a second shatter could not pick the first
    // sound again by chance, so the comparison below would notice it.
    glass->ShatterSoundClips = {sky::AudioClip::fromFloat("other", 1, 44100, std::vector<float>(441, 0.0f))};
    glass->onTriggerEnter(*c);
    EXPECT_EQ(glass->AttachedAudioSource->clip, firstSound) << "a second sound was started";
    run(kStep);
    EXPECT_EQ(shardSets(), 1);
    const float v1 = one->velocity().magnitude(), v2 = two->velocity().magnitude();
    EXPECT_GT(v1, 0.1f);
    // Both balls start 2 units from the breaking point, so distance affects them equally and only
    // the collider count differs. If the first reaches 2, the second must reach 4, give or take
    // 0.3.
    EXPECT_NEAR(v2, 2 * v1 / 1.0f, 0.15f * v1) << "a body is pushed once per collider";
    EXPECT_GT(one->velocity().x, 0) << "away from the breaking point";
    // Goes straight to Break, past the layer check of the trigger handler, so a repeat must be
    // ignored on this path too.
    glass->Break({0, 1, 0});
    run(kStep);
    EXPECT_NEAR(one->velocity().magnitude(), v1, 1e-3f) << "no second push";
    // 155 steps, on top of the two already run since the break: about 3.14 s for the shards and
    // the pane to remove themselves.
    run(3.1f);
    EXPECT_EQ(shardSets(), 0);
    EXPECT_EQ(GameObject::find("GlassPane"), nullptr);
}

TEST_F(WorldTest, FlipAfterFiveSecondsOfPlayUpsideDown) {
    Config::Step = Config::stepInGame;
    GameObject* car = GameObject::create("Car");
    auto* flip = car->addComponent<FlipHelper>();
    car->transform().setEulerAngles({0, 30, 90}); // on its side: up axis horizontal
    run(2.0f);
    // A pause: the game stops time and the step changes; neither may count.
    Config::Step = Config::stepPause;
    sky::Time::setTimeScale(0);
    // Ten seconds is twice what the flip needs, so if the pause counted at all the car would
    // already be upright at the next check.
    run(10.0f);
    sky::Time::setTimeScale(1);
    Config::Step = Config::stepInGame;
    run(2.9f);
    EXPECT_LT(std::fabs(car->transform().up().y), 1e-3f) << "4.9 s of play so far";
    // 4.9 + 0.2 = 5.1 s of play, just past the five-second mark.
    run(0.2f);
    EXPECT_GT(car->transform().up().y, 0.999f);
    // The car started at height 0 and has no Rigidbody, so the 2 is the lift given by the flip,
    // and nothing pulls it down afterwards.
    EXPECT_NEAR(car->transform().position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(car->transform().eulerAngles().y, 30.0f, 0.1f) << "heading kept";
    (void)flip;
}

TEST_F(WorldTest, GyrophareWithOnlyRedFlares) {
    GameObject* g = GameObject::create("Beacon");
    auto* red = GameObject::create("Red", &g->transform())->addComponent<sky::LensFlare>();
    auto* gyro = g->addComponent<Gyrophare>();
    // The other colours get no flare, so the update has to cope with a beacon that has just one.
    gyro->red = red;
    struct Row { float dt; };
    float phase = 0;
    // Uneven frame lengths show that the phase adds up from frame time: 0.3, then 1.05, then 2.55.
    // The brightness is then about 3.89, 5.60 and 4.67, within a swing of 0 to 6.
    for (Row r : {Row{0.02f}, Row{0.05f}, Row{0.1f}}) {
        engine->runFrame(r.dt);
        phase += r.dt * 15.0f;
        EXPECT_NEAR(red->brightness, 3.0f + 3.0f * std::sin(phase), 1e-3f);
    }
    gyro->SetActive(false);
    EXPECT_FALSE(gyro->enabled());
    EXPECT_FALSE(red->enabled());
    const float b = red->brightness;
    run(0.5f);
    EXPECT_FLOAT_EQ(red->brightness, b);
}

TEST_F(WorldTest, GyrophareColoursAreAQuarterAndAHalfPeriodApart) {
    GameObject* g = GameObject::create("Beacon");
    auto* gyro = g->addComponent<Gyrophare>();
    gyro->red = GameObject::create("R")->addComponent<sky::LensFlare>();
    gyro->white2 = GameObject::create("W")->addComponent<sky::LensFlare>();
    gyro->blue = GameObject::create("B")->addComponent<sky::LensFlare>();
    engine->runFrame(0.1f);
    // One frame of 0.1 s at 15 radians per second. Red is then about 5.99, white2 3.21 and blue
    // 0.01.
    const float t = 1.5f;
    EXPECT_NEAR(gyro->red->brightness, 3 + 3 * std::sin(t), 1e-3f);
    EXPECT_NEAR(gyro->white2->brightness, 3 + 3 * std::sin(t + sky::Mathf::PI / 2), 1e-3f);
    EXPECT_NEAR(gyro->blue->brightness, 3 + 3 * std::sin(t + sky::Mathf::PI), 1e-3f);
}

TEST_F(WorldTest, SignBlinksWhiteThenYellowAndRestartsWhite) {
    auto mat = std::make_shared<sky::Material>();
    auto make = [&] {
        GameObject* g = GameObject::create("Sign");
        g->addComponent<SignNosWarn>()->mat = mat;
        return g;
    };
    const sky::Color yellow{1.0f, 245.0f / 255.0f, 0.0f, 1.0f};
    GameObject* sign = make();
    // Starting from yellow means that white after the first frame must have been set by the sign.
    mat->color = yellow;
    engine->runFrame(0.05f);
    EXPECT_EQ(mat->color, sky::Color::white());
    // Eight frames bring the sign to 0.45 s, in its yellow part; the five after that bring it to
    // 0.70 s, when it is white again.
    run(0.4f, 0.05f);
    EXPECT_EQ(mat->color, yellow);
    run(0.25f, 0.05f);
    EXPECT_EQ(mat->color, sky::Color::white());
    GameObject::destroy(sign);
    engine->runFrame(0.05f);
    // The material is shared and outlives the first sign, so it is put back to yellow. White after
    // the next frame then proves that a new sign starts its own cycle from the beginning.
    mat->color = yellow;
    make();
    engine->runFrame(0.05f);
    EXPECT_EQ(mat->color, sky::Color::white());
}

TEST_F(WorldTest, NoFuelLeavesAfterOnePointEightSecondsAndKeepUprightFollowsTheCamera) {
    GameObject::create("Sign")->addComponent<NoFuel>();
    GameObject* cam = GameObject::create("Cam");
    cam->transform().setPosition({3, 10, -2});
    auto* keep = GameObject::create("Rain")->addComponent<KeepUpright>();
    keep->myCam = cam;
    keep->normalY = 4;
    // 34 frames to 1.7 s, then 4 more to 1.9 s, put one check on each side of the 1.8 s limit.
    run(1.7f, 0.05f);
    EXPECT_NE(GameObject::find("Sign"), nullptr);
    run(0.2f, 0.05f);
    EXPECT_EQ(GameObject::find("Sign"), nullptr);
    // x and z are the camera's own, and the height is the camera's less normalY: 10 - 4 = 6.
    EXPECT_EQ(keep->transform().position(), (Vector3{3, 6, -2}));
}

} // namespace
} // namespace vehicle::test

// The ten car prefabs and six tyres as the game finds them, and each car's driving figures.
#include "CarTestSupport.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>

namespace vehicle::test {
namespace {

using sky::GameObject;
using sky::Vector3;

// Adds the car prefabs on top of the base world, whose SetUp runs first. Tests create the cars
// they need and destroy them themselves.
class CarModelsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        registerCarContent();
    }
    static std::string carPath(int i) { return "car/KrankCar" + std::to_string(i); }
    // Walks the tree depth first and appends to `out`, the starting object included; it doesn't
    // clear the list.
    static void allObjects(sky::Transform& t, std::vector<GameObject*>& out) {
        out.push_back(&t.gameObject());
        for (sky::Transform* c : t.children()) allObjects(*c, out);
    }
};

TEST_F(CarModelsTest, EveryCarCarriesWhatTheGameLooksFor) {
    // One entry per distinct combination of figures. Two cars with the same four values would
    // share an entry and leave fewer than ten at the end.
    std::set<std::tuple<float, float, float, float>> tunings;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(carPath(i));
        GameObject* car = sky::Resources::instantiate(carPath(i), {0, 0.05f, 0}, sky::Quaternion::identity());
        ASSERT_NE(car, nullptr);
        auto* game = car->getComponent<CarPhysics>();
        auto* kit = car->getComponent<CarController>();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(kit, nullptr);
        ASSERT_NE(car->getComponent<sky::Rigidbody>(), nullptr);
        // Each new car has to take over as the player, even though another one held that place in
        // the pass before.
        EXPECT_EQ(Config::MyPlayer.get(), game);

        sky::Transform* trail = car->transform().find("SpeedTrail");
        ASSERT_NE(trail, nullptr);
        ASSERT_NE(game->SpeedTrail, nullptr);
        EXPECT_FALSE(game->SpeedTrail->enableEmission);
        ASSERT_TRUE(game->SteerModel);
        EXPECT_EQ(game->SteerModel->transform().parent(), &car->transform());
        ASSERT_TRUE(game->DoorLeft);
        EXPECT_GT(game->DoorLeft->transform().childCount(), 0);
        EXPECT_FALSE(game->isDoorLeftDestroyed());
        EXPECT_FALSE(game->colCharacterInterractiveCar.empty());
        sky::Transform* top = car->transform().find("TopWater");
        ASSERT_NE(top, nullptr);
        EXPECT_TRUE(top->gameObject().compareTag("TopWater"));
        ASSERT_NE(top->gameObject().getComponent<sky::Collider>(), nullptr);
        EXPECT_TRUE(top->gameObject().getComponent<sky::Collider>()->isTrigger());
        EXPECT_FALSE(game->destructLeft.empty());
        EXPECT_FALSE(game->destructRight.empty());
        // The lists must hold live parts, as a list of empty references would still pass the
        // checks above.
        for (auto* list : {&game->destructLeft, &game->destructRight})
            for (auto& p : *list) EXPECT_TRUE(p);
        // The effects are stored as resource names, so a misspelt one would show only when the
        // effect is first needed.
        EXPECT_TRUE(sky::Resources::has(game->DestructEffect)) << game->DestructEffect;
        EXPECT_TRUE(sky::Resources::has(game->heliSplash)) << game->heliSplash;
        for (int w = 0; w < 4; ++w) EXPECT_NE(kit->wheels[size_t(w)].holder, nullptr);
        EXPECT_NE(kit->centerOfMass, nullptr);
        EXPECT_FALSE(kit->exhaustFlame) << "switched off at creation";

        // The car and its parts are on the car layer; the character's interaction volumes under
        // goCharacterInterractiveCar take the layer the interaction system gives them.
        std::vector<GameObject*> objects, volumes;
        allObjects(car->transform(), objects);
        // This list includes the goCharacterInterractiveCar object itself, so the layer check
        // below skips it as well as its children.
        allObjects(game->goCharacterInterractiveCar->transform(), volumes);
        for (GameObject* g : objects) {
            if (std::find(volumes.begin(), volumes.end(), g) == volumes.end()) {
                EXPECT_EQ(g->layer(), 8) << g->name();
            }
        }

        // The body's texture layout: one coordinate per vertex, all inside the 1024 x 1024 texture.
        sky::Transform* bodyT = car->transform().find("Body");
        ASSERT_NE(bodyT, nullptr);
        auto* mf = bodyT->gameObject().getComponent<sky::MeshFilter>();
        ASSERT_TRUE(mf && mf->mesh);
        // Checked before the ranges, because a mesh with too few coordinates could pass the loop
        // below, and one with none would skip it altogether.
        ASSERT_EQ(mf->mesh->uv.size(), mf->mesh->vertices.size());
        for (const sky::Vector2& uv : mf->mesh->uv) {
            EXPECT_GE(uv.x, 0.0f);
            EXPECT_LE(uv.x, 1.0f);
            EXPECT_GE(uv.y, 0.0f);
            EXPECT_LE(uv.y, 1.0f);
        }
        // Mass, torque, default limit and the body's extent along z. The floats are compared
        // exactly, so a difference in one of them is enough to make a car distinct.
        tunings.insert({kit->mass, kit->peakTorque, kit->maximumBrideSpeedDefaultInit, mf->mesh->bounds().extents.z});
        // The cars are all created at the same spot, so this one has to be gone at once, before
        // the next is placed.
        sky::GameObject::destroyImmediate(car);
    }
    EXPECT_EQ(tunings.size(), 10u) << "ten distinct cars";
}

// Fits the six sets one after another on the same car, so each pass also checks that the set
// before it was removed.
TEST_F(CarModelsTest, SixTyresFitEveryWheel) {
    ground();
    GameObject* car = sky::Resources::instantiate(carPath(0), {0, 0.05f, 0}, sky::Quaternion::identity());
    auto* kit = car->getComponent<CarController>();
    std::set<size_t> shapes;
    for (int t = 0; t < 6; ++t) {
        SCOPED_TRACE(t);
        ASSERT_TRUE(sky::Resources::has("tire/Tire" + std::to_string(t)));
        kit->FitTires(t);
        run(kStep); // the old models go at the end of the frame
        EXPECT_EQ(kit->fittedTires(), t);
        // The vertex total over all the wheels stands in for the shape of the tyre. Two different
        // models with equal totals count as one shape, which is why five distinct totals out of
        // six are enough.
        size_t vertices = 0;
        for (const CarWheel& w : kit->wheels) {
            sky::Transform* spin = w.holder->find("Spin");
            ASSERT_NE(spin, nullptr);
            ASSERT_EQ(spin->childCount(), 1) << "one model per wheel, the old one gone";
            // Searches below Spin as well, since a tyre model may consist of several meshes.
            for (auto* f : spin->gameObject().getComponentsInChildren<sky::MeshFilter>())
                if (f->mesh) vertices += f->mesh->vertices.size();
            EXPECT_EQ(spin->child(0)->gameObject().layer(), 8);
        }
        shapes.insert(vertices);
    }
    EXPECT_GE(shapes.size(), 5u) << "the models differ in shape";
}

// Full throttle on flat ground from standstill, then a stop from 100 km/h, for each car; printed
// for the tuning notes, bounded by what a stunt racer needs.
TEST_F(CarModelsTest, DrivingFiguresOfEveryCar) {
    ground();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(carPath(i));
        GameObject* carObject = sky::Resources::instantiate(carPath(i), {0, 0.05f, 0}, sky::Quaternion::identity());
        auto* car = carObject->getComponent<CarPhysics>();
        auto* kit = carObject->getComponent<CarController>();
        // One second on the handbrake lets the car settle on its wheels before the clock starts.
        car->InputBreak(1);
        run(1.0f);
        car->InputBreak(0);
        car->InputMotor(1);
        const float limit = kit->maximumBrideSpeedDefaultInit;
        // Minus one means not reached yet. The loop ends at the limit or after 30 s, so a car
        // whose limit is below 200 km/h prints -1 for that figure.
        float t = 0, t100 = -1, t200 = -1, tLimit = -1;
        while (t < 30 && tLimit < 0) {
            run(kStep);
            t += kStep;
            const float kmh = car->Speed * 3.6f;
            if (t100 < 0 && kmh >= 100) t100 = t;
            if (t200 < 0 && kmh >= 200) t200 = t;
            // Half a km/h of tolerance, as the enforced limit may hold the car just under it: with
            // a limit of 220 the clock stops at 219.5.
            if (kmh >= limit - 0.5f) tLimit = t;
        }
        // Both values are set together. With the goal alone the enforced limit would only creep
        // down to 100, and with the enforced limit alone it would drift back towards the old goal.
        kit->maximumBrideSpeedCurrent = car->goalMaxSpeed = 100;
        run(3.0f);
        const Vector3 from = carObject->transform().position();
        car->InputMotor(-1);
        float tb = 0;
        // Stops just above standstill, because the same command is also reverse throttle and would
        // start to drive the car backwards. The 10 s cap ends the loop for a car that doesn't
        // stop.
        while (car->Speed > 0.3f && tb < 10) {
            run(kStep);
            tb += kStep;
        }
        const float braking = Vector3::distance(from, carObject->transform().position());
        std::printf("[car %d] limit %.0f km/h: 0-100 %.2f s, 0-200 %.2f s, 0-limit %.2f s, 100-0 %.1f m\n", i,
                    double(limit), double(t100), double(t200), double(tLimit), double(braking));
        // Needed beside the upper bound: a car that never got to 100 km/h keeps -1, which would
        // pass as less than 5.
        EXPECT_GT(t100, 0);
        EXPECT_LT(t100, 5.0f);
        EXPECT_GT(tLimit, 0) << "reaches its limit on the flat";
        EXPECT_LT(braking, 45.0f);
        EXPECT_GT(carObject->transform().up().y, 0.99f) << "still on its wheels";
        sky::GameObject::destroyImmediate(carObject);
        // One step without the old car before the next is created in the same place.
        run(kStep);
    }
}

} // namespace
} // namespace vehicle::test

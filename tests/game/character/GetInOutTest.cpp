// A whole get-in and get-out with the real car and the real character on flat ground, driven
// by the clips' own events (StartInteraction when seated, RetrieveControlToCharacter outside).
#include "CharacterTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/character/InterractiveStart.h"

#include <algorithm>
#include <cmath>

namespace character::test {
namespace {

class GetInOutTest : public CharacterWorld {
protected:
    void SetUp() override {
        CharacterWorld::SetUp();
        ground();
        car = spawnCar({0, 0.05f, 0});
        ASSERT_NE(car, nullptr);
        run(0.5f); // the car settles on its springs
    }

    /// Where the run puts the driver: the car's "StartColliderLeft" object.
    Vector3 spawnPoint() const {
        sky::Transform* t = car->goCharacterInterractiveCar->transform().find("StartColliderLeft");
        return t ? t->position() : Vector3{};
    }
    InteractionCar* carObject() const { return dynamic_cast<InteractionCar*>(car->interactionCar.get()); }

    CarPhysics* car = nullptr;
};

TEST_F(GetInOutTest, EveryCarModelCarriesItsVolumesAndDoor) {
    for (int id = 0; id < 10; ++id) {
        SCOPED_TRACE(id);
        sky::GameObject* go = sky::Resources::instantiate("car/KrankCar" + std::to_string(id), {20.0f * float(id + 1), 0, 30}, {});
        CarPhysics* p = go->getComponent<CarPhysics>();
        auto* ic = dynamic_cast<InteractionCar*>(p->interactionCar.get());
        ASSERT_NE(ic, nullptr);
        EXPECT_TRUE(ic->gameObject().compareTag("Interractiv"));
        ASSERT_TRUE(ic->interactionStartCollider && ic->checkColliderFL && ic->checkColliderFR &&
                    ic->checkColliderBL && ic->checkColliderBR && ic->frontLeftDoor);
        EXPECT_NE(ic->interactionStartCollider->gameObject().getComponent<InterractiveStart>(), nullptr);
        for (sky::Collider* c : p->colCharacterInterractiveCar) {
            EXPECT_TRUE(c->isTrigger());
            EXPECT_TRUE(c->gameObject().compareTag("Interractiv"));
            EXPECT_NE(c->gameObject().layer(), 8); // the walk switches off character-car contacts
        }
        EXPECT_EQ(p->colCharacterInterractiveCar.size(), 6u);
        EXPECT_TRUE(ic->frontLeftDoor->hasState("DoorIn") && ic->frontLeftDoor->hasState("DoorOut"));
        sky::GameObject::destroyImmediate(go);
    }
}

TEST_F(GetInOutTest, EveryDriverSitsAtTheWheelOfEveryCarWithRoomUnderTheRoof) {
    // The seated pose where the interaction puts it: the model at the start point, raised by
    // SteerAltitude, in the clip the car's steering plays.
    for (int carId = 0; carId < 10; ++carId)
        for (int id = 0; id < CharacterContent::kCount; ++id) {
            SCOPED_TRACE("car " + std::to_string(carId) + ", driver " + std::to_string(id));
            sky::GameObject* go = sky::Resources::instantiate("car/KrankCar" + std::to_string(carId), {30, 0, 30}, {});
            auto* ic = dynamic_cast<InteractionCar*>(go->getComponent<CarPhysics>()->interactionCar.get());
            sky::GameObject* figure = sky::Resources::instantiate("charmodel/Character" + std::to_string(id), {}, {});
            figure->transform().setParent(&ic->interactionStartCollider->transform(), false);
            figure->transform().setLocalPosition({0, ic->SteerAltitude, 0});
            auto* anim = figure->getComponent<sky::Animator>();
            anim->play("Steering");
            anim->evaluate(kStep);
            const sky::Transform& car = go->transform();
            auto at = [&](const char* path) { return car.inverseTransformPoint(figure->transform().find(path)->position()); };
            const Vector3 wheel = car.inverseTransformPoint(car.find("SteerModel")->position());
            const sky::Bounds body = car.find("Body")->gameObject().getComponent<sky::MeshFilter>()->mesh->bounds();
            for (const char* hand : {"Hips/Spine/UpperArmL/LowerArmL/Hand", "Hips/Spine/UpperArmR/LowerArmR/Hand"})
                EXPECT_LT((at(hand) - wheel).magnitude(), 0.3f) << hand << " on the wheel";
            const sky::Transform* hair = figure->transform().find("Hips/Spine/Head/Hair");
            const float crown = car.inverseTransformPoint(hair->position()).y +
                                hair->gameObject().getComponent<sky::MeshFilter>()->mesh->bounds().extents.y;
            EXPECT_LT(crown, body.max().y) << "the head under the roof";
            const Vector3 hips = at("Hips");
            EXPECT_LT(std::fabs(hips.x), body.extents.x - 0.2f) << "seated inside";
            EXPECT_NEAR(hips.z, wheel.z - CharacterContent::kWheelAhead, 0.05f) << "behind the wheel";
            sky::GameObject::destroyImmediate(figure);
            sky::GameObject::destroyImmediate(go);
        }
}

TEST_F(GetInOutTest, WalksInSitsDrivesAndGetsOutAgain) {
    const float yaw = car->transform().eulerAngles().y + 35.0f; // as the run spawns him
    spawnCharacter(spawnPoint(), yaw);
    ASSERT_NE(ch(), nullptr);
    root->broadcastMessage("ForceGetInCar", 1);
    Config::Step = Config::stepIntroCam;

    // He walks (scripted, 0.4) to the door, the door opens, he climbs in.
    ASSERT_TRUE(runUntil([&] { return inter()->GetState() == State::WalkToInteraction; }, 0.5f));
    run(kStep);
    EXPECT_FALSE(ch()->canControl);
    EXPECT_FLOAT_EQ(ch()->directionMagnitude, Character::kScriptedWalk);
    EXPECT_TRUE(sky::Physics::getIgnoreLayerCollision(12, 8));
    ASSERT_TRUE(runUntil([&] { return inter()->GetState() == State::ReachInteraction; }, 5.0f));
    EXPECT_EQ(carObject()->frontLeftDoor->currentStateName(), "DoorIn");
    EXPECT_TRUE(root->transform().isChildOf(carObject()->interactionStartCollider->transform()));
    EXPECT_TRUE(ch()->body->isKinematic());
    EXPECT_FALSE(ch()->followPhysics);

    // The entry clip seats him and raises StartInteraction: the car takes over.
    ASSERT_TRUE(runUntil([&] { return inter()->GetState() == State::ContinuouslyInteract; }, 4.0f));
    EXPECT_EQ(Config::PlayerControl, Control::Car);
    EXPECT_TRUE(car->vehicleController->isInvoking("EngineStarted")); // the starter turns
    EXPECT_FALSE(ch()->enabled());
    EXPECT_FALSE(carObject()->interactionStartCollider->enabled()); // volumes off while driving
    EXPECT_EQ(inter()->currentInterruptable.get(), carObject());
    EXPECT_EQ(ch()->animator->currentStateName(), "GetIn");
    run(0.3f);
    EXPECT_EQ(ch()->animator->currentStateName(), "Steering");

    // He rides with the car.
    car->InputMotor(1);
    run(1.5f);
    EXPECT_TRUE(car->vehicleController->engineRunning());
    car->InputMotor(0);
    car->vehicleController->handbrakeInput = 1;
    run(2.0f);
    const Vector3 seat = model()->transform().position();
    const Vector3 start = carObject()->interactionStartCollider->transform().position();
    EXPECT_LT(std::hypot(seat.x - start.x, seat.z - start.z), 0.05f);
    EXPECT_GT(car->transform().position().z, 2.0f);

    // Getting out: the get-out button's message to the character's root.
    root->sendMessage("InputInteraction", 0);
    EXPECT_EQ(inter()->GetState(), State::InterruptInteraction);
    EXPECT_EQ(Config::PlayerControl, Control::Character);
    EXPECT_FALSE(car->vehicleController->engineRunning());
    EXPECT_EQ(carObject()->frontLeftDoor->currentStateName(), "DoorOut");
    ASSERT_TRUE(runUntil([&] { return inter()->GetState() == State::Move; }, 4.0f));

    // Control is back, standing at the door on the ground, free of the car.
    EXPECT_TRUE(ch()->canControl && ch()->followPhysics && ch()->enabled());
    EXPECT_FALSE(ch()->body->isKinematic());
    EXPECT_FALSE(ch()->bodyCollider->isTrigger());
    EXPECT_EQ(root->transform().parent(), nullptr);
    EXPECT_FALSE(sky::Physics::getIgnoreLayerCollision(12, 8));
    EXPECT_TRUE(carObject()->GetAvailability());
    const Vector3 door = carObject()->interactionStartCollider->transform().position();
    EXPECT_LT((ch()->transform().position() - door).magnitude(), 0.1f);
    EXPECT_LT((model()->transform().position() - door).magnitude(), 0.1f);
    EXPECT_LT((ch()->horizontalForward - model()->transform().forward()).magnitude(), 1e-4f);

    // And he walks off under the pad again.
    ch()->InputPadY(1);
    run(1.0f);
    EXPECT_GT((ch()->transform().position() - door).magnitude(), 0.8f);
}

TEST_F(GetInOutTest, ADeadZoneKillsTheDriverAtTheWheelAndThrowsHimOutBleeding) {
    spawnCharacter(spawnPoint(), car->transform().eulerAngles().y + 35.0f);
    root->broadcastMessage("ForceGetInCar", 1);
    Config::Step = Config::stepIntroCam;
    ASSERT_TRUE(runUntil([&] { return inter()->GetState() == State::ContinuouslyInteract; }, 8.0f));
    RagdollController* rag = ch()->ragdoll.get();
    ASSERT_NE(rag, nullptr);
    const sky::Ref<sky::GameObject> hips(rag->Hips.get());
    Config::Step = Config::stepInGame;

    // A deadly volume across the road ahead, as beside the track's long banked curve.
    auto* zone = sky::GameObject::create("DeadZone");
    zone->setTag("DeadZone");
    zone->transform().setPosition(car->transform().position() + car->transform().forward() * 12.0f);
    auto* box = zone->addComponent<sky::BoxCollider>();
    box->setIsTrigger(true);
    box->setSize({10, 4, 1});
    car->InputMotor(1);
    ASSERT_TRUE(runUntil([&] { return !rag->isAlive; }, 6.0f));
    EXPECT_EQ(links.lost, 1);
    EXPECT_EQ(Config::PlayerControl, Control::Ragdoll);
    EXPECT_EQ(root->transform().parent(), nullptr) << "he no longer rides with the car";
    car->InputMotor(0);

    // Thrown up out of the seat, then down on the road, where the blood shows.
    float highest = 0;
    int effects = 0;
    for (int i = 0; i < 150; ++i) {
        run(kStep);
        highest = std::max(highest, hips->transform().position().y);
        sky::SceneManager::forEachObject([&](sky::GameObject& g) { effects += g.name() == "Blood"; });
    }
    EXPECT_GT(highest, 1.5f);
    EXPECT_LT(hips->transform().position().y, 0.6f) << "lying on the road";
    EXPECT_GT(effects, 0);
}

TEST_F(GetInOutTest, TheGetInButtonShowsInReachAndTheWalkOffersCancel) {
    spawnCharacter(spawnPoint(), 0);
    run(0.2f);
    ASSERT_FALSE(links.ui.empty());
    EXPECT_EQ(links.ui.back(), 1);
    ASSERT_EQ(inter()->availableInteractiveObjects.size(), 1u);
    root->sendMessage("InputInteraction", 1);
    run(0.1f);
    EXPECT_EQ(links.ui.back(), 2);
    root->sendMessage("InputInteraction", 0); // cancel
    EXPECT_EQ(inter()->GetState(), State::Move);
    EXPECT_TRUE(carObject()->GetAvailability());
    // Far from the car the buttons go away.
    ch()->transform().setPosition({40, 0, 40});
    run(0.2f);
    EXPECT_EQ(links.ui.back(), 0);
    EXPECT_TRUE(inter()->availableInteractiveObjects.empty());
}

TEST_F(GetInOutTest, FromTheFarSideHeGoesRoundTheCar) {
    // Right of the car, level with the door: the car body hides the door.
    const sky::Transform& t = car->transform();
    spawnCharacter(t.position() + t.right() * 2.6f, 0);
    run(0.1f);
    root->sendMessage("InputInteraction", 1);
    run(kStep);
    ASSERT_EQ(inter()->GetState(), State::WalkToInteraction);
    EXPECT_TRUE(inter()->haveToSmoothRotate);
    const Vector3 first = ch()->moveTarget;
    EXPECT_GT(t.inverseTransformPoint(first).x, 0.0f); // a waypoint on his own side
    ASSERT_TRUE(runUntil([&] { return inter()->GetState() == State::ReachInteraction; }, 12.0f));
}

} // namespace
} // namespace character::test

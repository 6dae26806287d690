/*
 * Registers one car prefab per model number; the car's component publishes itself as the current
 * player on awake, so the latest one to awake wins.
 */
#include "content/core/StandInCar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/core/Config.h"
#include "game/core/PrefKeys.h"
#include "game/core/StartUp.h"

#include <string>

CarPhysics::~CarPhysics() = default;

void CarPhysics::awake() { Config::MyPlayer = this; }

void registerStandInCars() {
    for (int i = 0; i < PrefKeys::kCarCount; ++i) {
        // Captured by value, since the factory may run after the loop has ended.
        sky::Resources::registerPrefab(StartUp::kCarPrefix + std::to_string(i), [i] {
            sky::GameObject* car = sky::GameObject::create("KrankCar" + std::to_string(i));
            car->setLayer(8); // the player's car layer
            car->addComponent<CarPhysics>(i);
            return car;
        });
    }
}

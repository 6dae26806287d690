// Goes with content/core/StandInCar: delete both when the real car lands.
#include "GameCoreTestSupport.h"

#include "content/core/StandInCar.h"
#include "game/core/PrefKeys.h"

namespace gamecore::test {
namespace {

TEST_F(GameCoreTest, StandInCarRegistersAsThePlayerAndIsForgottenWithItsScene) {
    registerStartUpScene("FreeFlight", Config::SceneEnum::Game, true);
    registerStartUpScene("Garage", Config::SceneEnum::Garage, false);
    PrefKeys::carId.set(12);
    load("FreeFlight");
    ASSERT_TRUE(Config::MyPlayer);
    EXPECT_EQ(Config::MyPlayer->model, 9);
    EXPECT_EQ(Config::MyPlayer->gameObject().name(), "Player");
    load("Garage");
    EXPECT_FALSE(Config::MyPlayer);
}

} // namespace
} // namespace gamecore::test

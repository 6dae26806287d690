/*
 * Runs StartUp inside small scenes and checks what it leaves behind in Config, the preference
 * store, the screen settings and the set of live objects. Its work falls in two parts: options,
 * economy and screen profile are loaded once per launch, guarded by Config::isInitailzed, while
 * the scene kind, the car and the low frame rate watchdog are handled in each scene. Tests fill
 * the store first, then call load, which also runs one frame, and then look at the results.
 * Clearing isInitailzed by hand stands for a new launch.
 */
#include "GameCoreTestSupport.h"

#include "game/core/ControlSettings.h"
#include "game/core/Fps.h"
#include "game/core/PrefKeys.h"
#include "engine/render/QualitySettings.h"

namespace gamecore::test {
namespace {

using Kind = Config::SceneEnum;

// Adds marked cars to the shared fixture; a test that cares which car was spawned calls
// registerMarkedCars before it loads a game scene.
class StartUpTest : public GameCoreTest {
protected:
    // Car prefabs that say which path built them, so the tests do not depend on the car itself.
    static void registerMarkedCars() {
        for (int i = 0; i < 10; ++i) {
            std::string path = StartUp::kCarPrefix + std::to_string(i);
            // The path is captured by copy, because the factory runs after this loop variable is
            // gone.
            sky::Resources::registerPrefab(path, [path] {
                auto* g = sky::GameObject::create("car");
                g->setTag(path);
                return g;
            });
        }
    }
};

TEST_F(StartUpTest, FirstLaunchLoadsTheDefaults) {
    registerStartUpScene("Menu", Kind::Garage, false);
    load("Menu");

    EXPECT_TRUE(Config::isInitailzed);
    EXPECT_TRUE(Config::DEBUG);
    EXPECT_EQ(Config::COINS, 0);
    EXPECT_EQ(Config::STARS, 3);
    EXPECT_EQ(Config::PadMode, 1);
    EXPECT_TRUE(Config::leftHand);
    EXPECT_EQ(Config::Quality, 0);
    EXPECT_FALSE(Config::muteAll);
    EXPECT_FALSE(Config::muteMusic);
    EXPECT_FALSE(sky::AudioListener::pause);
    EXPECT_EQ(Config::AdUnpersonalised, -1);
    EXPECT_EQ(Config::PubProvider, 0);
    EXPECT_TRUE(Config::checkLowFps);
    EXPECT_TRUE(Config::greenBlood);
    // Read by its raw key, so the default held by PrefKeys can't answer: the value has to have
    // been written to the store.
    EXPECT_EQ(sky::Preferences::getInt(PrefKeys::greenblood.key()), 1);
    EXPECT_EQ(Config::SCENE, Kind::Garage);
    // What the other screens read on a first launch.
    EXPECT_EQ(PrefKeys::carId.get(), 0);
    EXPECT_EQ(PrefKeys::charId.get(), 0);
    EXPECT_EQ(PrefKeys::bestcp.get(), 0);

    EXPECT_TRUE(sky::Screen::neverSleep());
    EXPECT_EQ(sky::Screen::targetFrameRate(), 45);
    EXPECT_EQ(sky::QualitySettings::level(), 1);
    // The fixture's screen is 1920x1080 at 440 dpi: 1920 / 440 = 4.36 inches makes it a small
    // tablet, and 1920 / 800 gives the ratio 2.4.
    EXPECT_TRUE(Config::MiniTablette);
    EXPECT_FLOAT_EQ(Config::WidthRatio, 2.4f);
    EXPECT_TRUE(sky::Log::contains("Mini : False - Tablette : False - MiniTablette : True - DPI : 440(1920)"));

    EXPECT_EQ(countObjectsNamed("ClicButton"), 1);
    EXPECT_EQ(countObjectsNamed("ThirdParty"), 1);
    EXPECT_EQ(sky::GameObject::find("Player"), nullptr);
}

TEST_F(StartUpTest, StoredOptionsAndEconomyAreLoaded) {
    // Each stored value differs from its default, so a field that was never loaded can't pass.
    // They must be set before load, because StartUp reads them in the launch's first scene.
    PrefKeys::coins.set(1234);
    PrefKeys::stars.set(7);
    PrefKeys::lefthand.set(0);
    PrefKeys::pad.set(2);
    PrefKeys::quality.set(-1);
    PrefKeys::muteall.set(1);
    PrefKeys::mutemusic.set(1);
    PrefKeys::adunpersonalised.set(1);
    PrefKeys::pubprovider.set(3);
    registerStartUpScene("Menu", Kind::Garage, false);
    load("Menu");

    EXPECT_EQ(Config::COINS, 1234);
    EXPECT_EQ(Config::STARS, 7);
    EXPECT_FALSE(Config::leftHand);
    EXPECT_EQ(Config::PadMode, 2);
    EXPECT_EQ(Config::Quality, -1);
    EXPECT_TRUE(Config::muteAll);
    EXPECT_TRUE(sky::AudioListener::pause) << "mute all holds the listener paused";
    EXPECT_TRUE(Config::muteMusic);
    EXPECT_EQ(Config::AdUnpersonalised, 1);
    EXPECT_EQ(Config::PubProvider, 3);
}

// An absent key gives car 0, 3 is taken as it is, 12 comes down to 9 and -4 comes up to 0.
TEST_F(StartUpTest, SpawnsTheChosenCarClampedToTheTen) {
    const struct {
        int stored; // -100: key absent
        const char* model;
    } cases[] = {{-100, "car/KrankCar0"}, {3, "car/KrankCar3"}, {12, "car/KrankCar9"}, {-4, "car/KrankCar0"}};
    registerMarkedCars();
    registerStartUpScene("FreeFlight", Kind::Game, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Emptied for each row, so the row marked -100 finds no key and not the last row's choice.
        sky::Preferences::deleteAll();
        if (c.stored != -100) PrefKeys::carId.set(c.stored);
        load("FreeFlight");
        sky::GameObject* player = sky::GameObject::find("Player");
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->tag(), c.model);
        sky::Vector3 p = player->transform().position();
        EXPECT_FLOAT_EQ(p.x, -319);
        EXPECT_FLOAT_EQ(p.y, 41);
        EXPECT_FLOAT_EQ(p.z, -985);
        // Each row loads the same scene again, so the count also shows that the previous car went
        // away with its scene.
        EXPECT_EQ(countObjectsNamed("Player"), 1);
    }
}

TEST_F(StartUpTest, BackgroundLoadedGameSceneSpawnsTheCarWhenActivated) {
    registerMarkedCars();
    registerStartUpScene("Garage", Kind::Garage, false);
    registerStartUpScene("FreeFlight", Kind::Game, true);
    load("Garage");
    auto op = sky::SceneManager::loadSceneAsync("FreeFlight");
    // Holds the loaded scene back, so its StartUp must not run yet: the three frames below have to
    // leave the garage in place.
    op->allowSceneActivation = false;
    for (int i = 0; i < 3; ++i) engine->runFrame(1.0f / 60);
    EXPECT_EQ(Config::SCENE, Kind::Garage) << "nothing runs before activation";
    EXPECT_EQ(sky::GameObject::find("Player"), nullptr);
    op->allowSceneActivation = true;
    // A single frame has to be enough to activate the scene, run its StartUp and spawn the car.
    engine->runFrame(1.0f / 60);
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(Config::SCENE, Kind::Game);
    sky::GameObject* player = sky::GameObject::find("Player");
    ASSERT_NE(player, nullptr);
    // The car has to belong to the newly active scene, or it would not be unloaded with it.
    EXPECT_EQ(player->scene(), sky::SceneManager::activeScene());
}

// Both conditions are needed, a scene of kind Game and the initCar flag; each of the two scenes
// meets only one.
TEST_F(StartUpTest, NoCarUnlessAGameSceneAsksForIt) {
    registerMarkedCars();
    registerStartUpScene("GameNoCar", Kind::Game, false);
    registerStartUpScene("GarageWithFlag", Kind::Garage, true);
    load("GameNoCar");
    EXPECT_EQ(sky::GameObject::find("Player"), nullptr);
    load("GarageWithFlag");
    EXPECT_EQ(sky::GameObject::find("Player"), nullptr);
}

TEST_F(StartUpTest, WatchdogArmedWhileCheckLowFpsBelowTwo) {
    // The stored number counts past firings: absent, 0 and 1 still arm the watchdog, 2 and above
    // leave it off.
    const struct {
        int stored; // -100: key absent
        bool armed;
    } cases[] = {{-100, true}, {0, true}, {1, true}, {2, false}, {7, false}};
    registerStartUpScene("Garage", Kind::Garage, false);
    registerStartUpScene("FreeFlight", Kind::Game, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        sky::Preferences::deleteAll();
        if (c.stored != -100) PrefKeys::checklowfps.set(c.stored);
        Config::isInitailzed = false; // a new launch
        // Starts from the opposite of the expected value, so a pass proves that StartUp wrote the
        // flag.
        Config::checkLowFps = !c.armed;
        load("Garage");
        EXPECT_EQ(Config::checkLowFps, c.armed);
        Config::checkLowFps = !c.armed;
        load("FreeFlight"); // every scene sets it, not only the first
        EXPECT_EQ(Config::checkLowFps, c.armed);
    }
}

// Follows the stored count through three launches, 0 to 1 to 2. Within one launch a firing also
// disarms the watchdog, whatever the count says.
TEST_F(StartUpTest, WatchdogFiresAtMostOncePerLaunch) {
    sky::SceneManager::registerScene("FreeFlight", [](sky::Scene&) {
        auto* s = sky::GameObject::create("StartUp")->addComponent<StartUp>();
        s->Scene = Kind::Game;
        sky::GameObject::create("Fps")->addComponent<Fps>();
    });
    registerStartUpScene("Garage", Kind::Garage, false);
    // Ten frames a second of play: every one-second window is slow.
    auto playSlowly = [&](float seconds) {
        // Step is put back in play for each stretch, because a firing leaves it at
        // stepPauseLowFps. Fourteen seconds make 140 frames of 0.1 s.
        Config::Step = Config::stepInGame;
        for (int i = 0; i < int(seconds * 10); ++i) engine->runFrame(0.1f);
    };

    load("FreeFlight");
    ASSERT_TRUE(Config::checkLowFps);
    playSlowly(14);
    EXPECT_EQ(Config::Step, Config::stepPauseLowFps) << "the dialog opened";
    EXPECT_FALSE(Config::checkLowFps);
    EXPECT_EQ(PrefKeys::checklowfps.get(), 1);
    sky::Time::setTimeScale(1);

    // Back to the garage and into the run again: the same launch stays disarmed.
    load("Garage");
    load("FreeFlight");
    // The stored count is 1, which alone would still arm it, so the launch has to remember that it
    // has fired.
    EXPECT_FALSE(Config::checkLowFps);
    playSlowly(14);
    EXPECT_EQ(PrefKeys::checklowfps.get(), 1);

    // The next launch arms it once more; after a second firing it stays off for good.
    Config::isInitailzed = false;
    load("FreeFlight");
    EXPECT_TRUE(Config::checkLowFps);
    playSlowly(14);
    EXPECT_EQ(PrefKeys::checklowfps.get(), 2);
    sky::Time::setTimeScale(1);
    Config::isInitailzed = false;
    load("FreeFlight");
    // The count has reached 2, so even a new launch no longer arms it.
    EXPECT_FALSE(Config::checkLowFps);
}

TEST_F(StartUpTest, OncePerProcessWorkRunsInTheFirstSceneOnly) {
    registerMarkedCars();
    registerStartUpScene("Menu", Kind::Garage, false);
    registerStartUpScene("FreeFlight", Kind::Game, true);
    load("Menu");

    // Play changes the state; the store and the screen change behind it.
    Config::COINS = 77;
    Config::STARS = 9;
    Config::leftHand = false;
    Config::PadMode = 2;
    Config::Quality = 1;
    Config::muteMusic = true;
    Config::AudioTime = 12.5f;
    PrefKeys::coins.set(5);
    PrefKeys::stars.set(1);
    // Under 700 pixels across this screen would be classed Mini with ratio 0.8, so a recomputed
    // profile could not go unnoticed.
    sky::Screen::setSize(640, 360);

    load("FreeFlight");
    EXPECT_EQ(Config::COINS, 77);
    EXPECT_EQ(Config::STARS, 9);
    EXPECT_FALSE(Config::leftHand);
    EXPECT_EQ(Config::PadMode, 2);
    EXPECT_EQ(Config::Quality, 1);
    EXPECT_TRUE(Config::muteMusic);
    EXPECT_FLOAT_EQ(Config::AudioTime, 12.5f);
    EXPECT_TRUE(Config::MiniTablette) << "the screen profile is never recomputed";
    EXPECT_FALSE(Config::Mini);
    EXPECT_FLOAT_EQ(Config::WidthRatio, 2.4f);
    // The scene kind and the car belong to each scene, so these do change on the second load.
    EXPECT_EQ(Config::SCENE, Kind::Game);
    EXPECT_NE(sky::GameObject::find("Player"), nullptr);
    EXPECT_EQ(countObjectsNamed("ClicButton"), 1) << "kept from the first scene, not made again";
    EXPECT_EQ(countObjectsNamed("ThirdParty"), 1);

    load("Menu");
    EXPECT_EQ(Config::SCENE, Kind::Garage);
    EXPECT_EQ(sky::GameObject::find("Player"), nullptr);
    EXPECT_EQ(countObjectsNamed("ClicButton"), 1);
    EXPECT_EQ(Config::COINS, 77);
}

// Config outlives scenes, so a reference it holds into one has to turn empty when that scene is
// unloaded, not keep pointing at a destroyed object.
TEST_F(StartUpTest, ReferenceFromAnUnloadedSceneReadsEmpty) {
    sky::SceneManager::registerScene("Tuned", [](sky::Scene&) {
        sky::GameObject::create("Controls")->addComponent<ControlSettings>();
    });
    registerStartUpScene("Menu", Kind::Garage, false);
    load("Tuned");
    ASSERT_TRUE(Config::MyControlSetting);
    EXPECT_FLOAT_EQ(Config::MyControlSetting->TURN_CURVE_TILT.evaluate(0.3f), 0.3f) << "identity by default";
    EXPECT_FLOAT_EQ(Config::MyControlSetting->TURN_ATTENUATION.evaluate(1.0f), 1.0f);
    load("Menu");
    EXPECT_FALSE(Config::MyControlSetting);
}

// The click source lives on the lasting ClicButton object, so buttons in later scenes can use the
// same reference.
TEST_F(StartUpTest, ClickSoundIsRegisteredAndOutlivesSceneLoads) {
    registerStartUpScene("Menu", Kind::Garage, false);
    registerStartUpScene("Garage", Kind::Garage, false);
    load("Menu");
    ASSERT_TRUE(Config::MyAudioClic);
    EXPECT_EQ(Config::MyAudioClic->gameObject().name(), "ClicButton");
    ASSERT_TRUE(Config::MyAudioClic->clip);
    EXPECT_FALSE(Config::MyAudioClic->isPlaying()) << "silent until a button is pressed";
    Config::MyAudioClic->play();
    EXPECT_TRUE(Config::MyAudioClic->isPlaying());
    // The address is kept to show that the second scene finds the same object and not a new one of
    // the same name.
    sky::AudioSource* before = Config::MyAudioClic.get();
    load("Garage");
    EXPECT_EQ(Config::MyAudioClic.get(), before);
}

TEST_F(StartUpTest, MissingLastingResourcesAreLoggedNotFatal) {
    // Drops the content that the fixture registered in SetUp, so the lasting prefabs can't be
    // found. Initialisation must still finish, with a log line that names ClicButton.
    sky::Resources::clear();
    registerStartUpScene("Menu", Kind::Garage, false);
    load("Menu");
    EXPECT_TRUE(Config::isInitailzed);
    EXPECT_TRUE(sky::Log::contains("ClicButton"));
}

} // namespace
} // namespace gamecore::test

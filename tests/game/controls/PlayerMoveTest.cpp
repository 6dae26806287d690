// The command router: what each command does in each game step and PadMode.
#include "ControlsTestSupport.h"

#include "game/controls/PlayerMove.h"
#include "game/core/ControlSettings.h"

#include <functional>

namespace controls::test {
namespace {

// Calls PlayerMove's commands directly and checks what reaches its targets, which write to the
// log. What a command does depends on Config::Step, Config::PadMode and isUsingNos, so a test sets
// these before the call. While the game waits to start, the first forward, walk, turn on foot or
// nitro press moves Config::Step to in game; during a pause, driving and walking are dropped, but
// a nitro release still gets through.
class PlayerMoveTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        pm = sky::GameObject::create("ControlManager")->addComponent<PlayerMove>();
        pm->targets = &t;
        // Curves that differ from the identity, so a test sees which one steered.
        pm->TURN_CURVE_WHEEL = sky::AnimationCurve::linear(0, 0, 1, 0.8f);
        pm->TURN_CURVE_TILT = sky::AnimationCurve::linear(0, 0, 1, 0.6f);
    }
    PlayerMove* pm = nullptr;
};

// One row of the routing table: the state before the call, the command, and the log and step
// expected after it.
struct RouteCase {
    const char* what;
    int step;
    int padMode;
    // Whether nitro already counts as held. It decides if a press or release is a change worth
    // sending or a repeat to ignore.
    bool nosHeld;
    std::function<void(PlayerMove&)> command;
    Log expected;
    // The step is checked as well, since some commands send nothing and yet start play, such as
    // the first walk.
    int stepAfter;
};

TEST_F(PlayerMoveTest, EachCommandByStepAndPadMode) {
    const int IN = Config::stepInGame, WAIT = Config::stepInGameButNotReady, PAUSE = Config::stepPause;
    const RouteCase cases[] = {
        {"any forward value is full throttle", IN, 1, false, [](PlayerMove& p) { p.CAR_Forward(0.2f); }, {"motor 1"}, IN},
        {"any backward value is full reverse", IN, 1, false, [](PlayerMove& p) { p.CAR_Forward(-0.01f); }, {"motor -1"}, IN},
        {"no throttle lets go", IN, 1, false, [](PlayerMove& p) { p.CAR_Forward(0); }, {"motor 0"}, IN},
        {"nitro alone drives forward", IN, 1, true, [](PlayerMove& p) { p.CAR_Forward(0); }, {"motor 1"}, IN},
        {"first forward starts play, car held", WAIT, 1, false, [](PlayerMove& p) { p.CAR_Forward(1); }, {"handbrake 0"}, IN},
        {"zero forward while waiting", WAIT, 1, false, [](PlayerMove& p) { p.CAR_Forward(0); }, {}, WAIT},
        {"forward during pause", PAUSE, 1, false, [](PlayerMove& p) { p.CAR_Forward(1); }, {}, PAUSE},
        {"buttons steer 0.7 of the input", IN, 1, false, [](PlayerMove& p) { p.CAR_Turn(1); }, {"steer 0.7"}, IN},
        {"buttons keep the sign", IN, 1, false, [](PlayerMove& p) { p.CAR_Turn(-0.5f); }, {"steer -0.35"}, IN},
        {"wheel steers by its curve", IN, 2, false, [](PlayerMove& p) { p.CAR_Turn(1); }, {"steer 0.8"}, IN},
        {"tilt steers by its curve", IN, 0, false, [](PlayerMove& p) { p.CAR_Turn(-0.5f); }, {"steer -0.3"}, IN},
        {"no steering while waiting", WAIT, 1, false, [](PlayerMove& p) { p.CAR_Turn(1); }, {}, WAIT},
        {"nitro press while waiting starts at once", WAIT, 1, false, [](PlayerMove& p) { p.Breaks(true); },
         {"handbrake 0", "nos 1", "motor 1"}, IN},
        {"nitro release while waiting lets go", WAIT, 1, true, [](PlayerMove& p) { p.Breaks(false); }, {"nos 0"}, WAIT},
        {"nitro release during pause lets go", PAUSE, 1, true, [](PlayerMove& p) { p.Breaks(false); }, {"nos 0"}, PAUSE},
        {"nitro press during pause", PAUSE, 1, false, [](PlayerMove& p) { p.Breaks(true); }, {}, PAUSE},
        {"nitro release", IN, 1, true, [](PlayerMove& p) { p.Breaks(false); }, {"nos 0"}, IN},
        {"second press without release", IN, 1, true, [](PlayerMove& p) { p.Breaks(true); }, {}, IN},
        {"release without press", IN, 1, false, [](PlayerMove& p) { p.Breaks(false); }, {}, IN},
        {"walk", IN, 1, false, [](PlayerMove& p) { p.CHAR_Forward(0.5f); }, {"padY 0.5"}, IN},
        {"turn on foot", IN, 1, false, [](PlayerMove& p) { p.CHAR_Turn(-1); }, {"padX -1"}, IN},
        {"first walk starts play only", WAIT, 1, false, [](PlayerMove& p) { p.CHAR_Forward(0.5f); }, {}, IN},
        {"first turn on foot starts play only", WAIT, 1, false, [](PlayerMove& p) { p.CHAR_Turn(0.1f); }, {}, IN},
        {"no walking during pause", PAUSE, 1, false, [](PlayerMove& p) { p.CHAR_Forward(1); }, {}, PAUSE},
        {"view held while waiting", WAIT, 1, false, [](PlayerMove& p) { p.ResetView(false); }, {"resetView 0"}, WAIT},
        {"view drag in play", IN, 1, false, [](PlayerMove& p) { p.RotateView(2, -3); }, {"rotate 2 -3 0"}, IN},
        {"no view drag during pause", PAUSE, 1, false, [](PlayerMove& p) { p.RotateView(2, 3); }, {}, PAUSE},
        {"back to the car", PAUSE, 1, false, [](PlayerMove& p) { p.ChangePlayerControl(); }, {"focus 0"}, PAUSE},
        {"ragdoll", IN, 1, false, [](PlayerMove& p) { p.CharacterRagdoll(); }, {"kill"}, IN},
        {"get in", IN, 1, false, [](PlayerMove& p) { p.CharacterCarIn(); }, {"getIn"}, IN},
        {"get out", IN, 1, false, [](PlayerMove& p) { p.CharacterCarOut(); }, {"getOut"}, IN},
        {"action does nothing", IN, 1, false, [](PlayerMove& p) { p.Action(); }, {}, IN},
    };
    for (const auto& c : cases) {
        Config::Step = c.step;
        Config::PadMode = c.padMode;
        // Config and pm are shared by all rows, so every input is set anew; a row before may have
        // started play or changed the nitro flag.
        pm->isUsingNos = c.nosHeld;
        log.clear();
        c.command(*pm);
        EXPECT_EQ(log, c.expected) << c.what;
        EXPECT_EQ(Config::Step, c.stepAfter) << c.what;
    }
}

// The command that starts play is used up by releasing the handbrake. The motor gets nothing until
// the next one, which the input methods send on the following frame while the throttle is held.
TEST_F(PlayerMoveTest, FirstForwardReleasesTheCarAndTheNextOneDrivesIt) {
    Config::Step = Config::stepInGameButNotReady;
    pm->CAR_Forward(1);
    EXPECT_EQ(take(), (Log{"handbrake 0"}));
    pm->CAR_Forward(1);
    EXPECT_EQ(take(), (Log{"motor 1"}));
}

TEST_F(PlayerMoveTest, NitroHeldWhenARunIsLostIsNotHeldInTheNext) {
    // Nitro held into the water: the release comes on the end screen or at the new start.
    Config::Step = Config::stepInGame;
    pm->Breaks(true);
    Config::Step = Config::stepFinFailed;
    // The release has to be taken on the end screen too. If it were dropped there, isUsingNos
    // would stay set into the next run.
    pm->Breaks(false);
    Config::Step = Config::stepInGameButNotReady;
    log.clear();
    // The first call starts the run, the second drives. With a stale nitro flag the motor would
    // also get 1, which is why the flag itself is checked below.
    pm->CAR_Forward(1);
    pm->CAR_Forward(1);
    EXPECT_EQ(take(), (Log{"handbrake 0", "motor 1"}));
    EXPECT_FALSE(pm->isUsingNos) << "the throttle alone does not boost";
    Config::Step = Config::stepInGameButNotReady;
    // With a flag left over from the last run this press would be ignored as a repeat, and neither
    // nitro nor the start would happen.
    pm->Breaks(true);
    EXPECT_EQ(take(), (Log{"handbrake 0", "nos 1", "motor 1"})) << "the next press counts and starts the run";
    EXPECT_EQ(Config::Step, Config::stepInGame);
}

TEST_F(PlayerMoveTest, StartTakesTheSceneCurvesAndHoldsTheCar) {
    auto* settings = sky::GameObject::create("Settings")->addComponent<ControlSettings>();
    // Only the wheel's curve is set. The tilt curve is taken over as well, so the 0.6 from SetUp
    // gives way to the settings' own, which reaches 1 at an input of 1.
    settings->TURN_CURVE_WHEEL = sky::AnimationCurve::linear(0, 0, 1, 0.25f);
    pm->StartMe();
    EXPECT_EQ(take(), (Log{"handbrake 1"}));
    EXPECT_FLOAT_EQ(pm->TURN_CURVE_WHEEL.evaluate(1), 0.25f);
    EXPECT_FLOAT_EQ(pm->TURN_CURVE_TILT.evaluate(1), 1.0f);

    // StartMe runs a second time on the same object, now with no car to hold, and must get through
    // without sending a command.
    carExists = false;
    pm->StartMe();
    EXPECT_TRUE(take().empty()) << "no car, no handbrake";
}

} // namespace
} // namespace controls::test

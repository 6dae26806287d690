// The run's rules: spawn, start line, clock and barrier, checkpoints, records, respawn, nitro,
// bonuses, win and loss.
#include "MissionTestSupport.h"

#include "game/core/PrefKeys.h"
#include "game/missions/BonusNos.h"
#include "game/missions/BonusTime.h"
#include "game/missions/StartRaceTrigger.h"

namespace missions::test {
namespace {

// The assertions up to the time step read the state the fixture leaves behind: checkpoint 1
// current and active, its objects shown, the barrier closed. The 2.1 s that follow are enough for
// the intro to hand over from its camera to the not-yet-ready step.
TEST_F(MissionTest, FirstFrameResetsToCheckpointOneAndRunsTheIntro) {
    EXPECT_EQ(Config::MyKrank.get(), run);
    EXPECT_EQ(Config::myMissionManager.get(), mm);
    EXPECT_EQ(run->CurrentCheck.get(), &cp(1));
    EXPECT_TRUE(cp(1).isActive);
    EXPECT_FALSE(cp(2).isActive);
    EXPECT_EQ(Config::MissionStep, Config::mstepNone);
    EXPECT_EQ(Config::Step, Config::stepIntroCam);
    EXPECT_TRUE(shown("Shown1"));
    EXPECT_FALSE(shown("Shown2"));
    EXPECT_FALSE(gate->GetBool("Open"));
    EXPECT_TRUE(block->activeSelf());
    ASSERT_FALSE(cam.focus.empty());
    EXPECT_EQ(cam.focus.back(), Config::PlayerControlEnum::Character);
    seconds(2.1f);
    EXPECT_EQ(Config::Step, Config::stepInGameButNotReady);
}

TEST_F(MissionTest, SpawnHoldsTheCarKinematicAboveTheSpawnPointForOneFrame) {
    frames(2);
    // The car gets linear and angular motion first, so the zeros read later prove that the spawn
    // clears it.
    body->setVelocity({30, -5, 2});
    body->setAngularVelocity({1, 2, 3});
    const sky::Quaternion rot = sky::Quaternion::euler({0, 90, 0});
    mm->SpawnCarCP({10, 40, 20}, rot);
    EXPECT_TRUE(body->isKinematic()) << "stopped before it is moved";
    EXPECT_TRUE(car.called("InputReset(false)"));
    EXPECT_EQ(body->velocity(), sky::Vector3{});
    // The spawn lifts the car 1.1 above the point it is given, so y 40 becomes 41.1 while x stays
    // at 10.
    EXPECT_NEAR(car.go->transform().position().y, 41.1f, 1e-4f);
    EXPECT_NEAR(car.go->transform().position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(sky::Quaternion::angle(car.go->transform().rotation(), rot), 0.0f, 0.01f);
    frames(1);
    EXPECT_FALSE(body->isKinematic()) << "released one frame later";
    // Both velocities are read again after the release, because motion kept from before the spawn
    // would show once the body is dynamic again.
    EXPECT_EQ(body->velocity(), sky::Vector3{});
    EXPECT_EQ(body->angularVelocity(), sky::Vector3{});
}

TEST_F(MissionTest, StartTriggerStartsOnlyBeforeTheRunWithThePlayersLayers) {
    struct Row { int missionStep; int layer; bool starts; const char* why; };
    const Row rows[] = {
        {Config::mstepNone, 8, true, "the car at the start line"},
        {Config::mstepNone, 12, true, "the driver on foot"},
        {Config::mstepNone, 0, false, "scenery does not count"},
        {Config::mstepInGame, 8, false, "a run already going (a respawn) is not restarted"},
        {Config::mstepEnd, 8, false, "a finished run stays finished"},
    };
    sky::GameObject* line = sky::GameObject::create("StartLine");
    auto* trigger = line->addComponent<StartRaceTrigger>();
    sky::GameObject* other = sky::GameObject::create("Other");
    auto* col = other->addComponent<sky::BoxCollider>();
    for (const Row& r : rows) {
        Config::MissionStep = r.missionStep;
        // 50 is a marker that differs from the countdown value, so the comparison below tells
        // whether this row's entry started the race. It is written again for each row, since a row
        // that starts leaves the countdown value behind.
        run->currentTime = 50;
        other->setLayer(r.layer);
        trigger->onTriggerEnter(*col);
        EXPECT_EQ(run->currentTime == MissionKrank::kCountdownStart, r.starts) << r.why;
        // Drops the delayed calls of a row that did start, so they cannot carry over into the next
        // row.
        run->cancelInvoke();
    }
}

TEST_F(MissionTest, ClockStartsAtMinusFourAndTheBarrierOpensThreeSecondsLater) {
    // RS and InOneGO are set to the opposite of what a fresh start gives, so the checks below
    // prove that StartRace resets them.
    run->RS = 2;
    run->InOneGO = false;
    run->StartRace();
    EXPECT_EQ(Config::MissionStep, Config::mstepInGame);
    EXPECT_FLOAT_EQ(run->currentTime, -4.0f);
    EXPECT_TRUE(run->InOneGO);
    EXPECT_EQ(run->RS, 0);
    // The two waits bracket the opening: at 2.9 s the barrier must still be shut, at 3.1 s it must
    // be open and the block gone.
    seconds(2.9f);
    EXPECT_FALSE(gate->GetBool("Open"));
    EXPECT_TRUE(block->activeSelf());
    seconds(0.2f);
    EXPECT_TRUE(gate->GetBool("Open"));
    EXPECT_FALSE(block->activeSelf());
}

TEST_F(MissionTest, CheckpointsCountInOrderAndPayTheirCoins) {
    Config::COINS = 1000;
    pass(3);
    EXPECT_EQ(Config::COINS, 1000) << "a later arch is not active yet";
    // The clock is written directly so that the stored split is exactly 12.5, with no frame time
    // added.
    run->currentTime = 12.5f;
    pass(1);
    EXPECT_EQ(Config::COINS, 1200);
    EXPECT_EQ(PrefKeys::coins.get(), 1200);
    EXPECT_EQ(PrefKeys::bestcp.get(), 1);
    EXPECT_FLOAT_EQ(PrefKeys::cpTime(1).get(), 12.5f);
    EXPECT_TRUE(run->bestCp);
    EXPECT_TRUE(run->bestTime);
    EXPECT_EQ(ui.checkpointTimes, 1);
    EXPECT_FLOAT_EQ(ui.checkpointDelta, 0.0f) << "a first time shows no delta";
    EXPECT_EQ(run->CurrentCheck.get(), &cp(2));
    EXPECT_EQ(run->LastCheck.get(), &cp(1));
    EXPECT_EQ(ui.cp, 2);
    EXPECT_FALSE(cp(1).isActive);
    EXPECT_TRUE(cp(2).isActive);
    pass(1);
    EXPECT_EQ(Config::COINS, 1200) << "a passed arch pays once";
    EXPECT_FALSE(shown("Shown1"));
    EXPECT_TRUE(shown("Shown2"));
    EXPECT_TRUE(shown("Persist1")) << "kept one checkpoint longer";
    // The coins are already in the balance and in the preferences at this point; just the
    // animation is delayed.
    EXPECT_EQ(ui.addCoins, 0);
    seconds(3.1f);
    EXPECT_EQ(ui.addCoins, 1) << "the coin animation follows 3 s later";
}

// With 10 s stored and 12 s on the clock the delta is +2. The stored split stays at 10 and the
// stored best checkpoint stays at 5 although checkpoint 1 was passed, while timeEndCP takes this
// run's own 12.
TEST_F(MissionTest, ASlowerRunKeepsTheBestSplitButStillPays) {
    PrefKeys::cpTime(1).set(10.0f);
    PrefKeys::bestcp.set(5);
    run->currentTime = 12.0f;
    pass(1);
    EXPECT_FALSE(run->bestCp);
    EXPECT_FALSE(run->bestTime);
    EXPECT_FLOAT_EQ(PrefKeys::cpTime(1).get(), 10.0f);
    EXPECT_FLOAT_EQ(ui.checkpointDelta, 2.0f);
    EXPECT_EQ(Config::COINS, 200);
    EXPECT_EQ(PrefKeys::bestcp.get(), 5);
    EXPECT_FLOAT_EQ(run->timeEndCP, 12.0f);
}

TEST_F(MissionTest, RespawnAddsThePenaltyAndKeepsTheRunGoing) {
    run->StartRace();
    seconds(3.5f);
    run->currentTime = 40.0f;
    gate->SetBool("Open", true);
    // A retry at a checkpoint after the first is a respawn: the clock goes from 40 to 43, the run
    // stays in progress and it no longer counts as done in one go.
    mm->RetryMission(5);
    EXPECT_EQ(Config::Step, Config::stepLoadingMission);
    EXPECT_EQ(screens.loading, 1);
    EXPECT_FLOAT_EQ(run->currentTime, 43.0f);
    EXPECT_EQ(ui.penality, "RESPAWN\n+3sec");
    EXPECT_EQ(ui.penalityColour, (sky::Color{1, 0, 0, 1}));
    EXPECT_EQ(Config::MissionStep, Config::mstepInGame);
    EXPECT_FALSE(run->InOneGO);
    EXPECT_EQ(run->CurrentCheck.get(), &cp(5));
    // The respawn rebuilds the state of having just passed checkpoint 4: it is the last check, its
    // persistent objects stand, and its ordinary ones are hidden.
    EXPECT_EQ(run->LastCheck.get(), &cp(4));
    EXPECT_TRUE(shown("Persist4"));
    EXPECT_TRUE(shown("Shown5"));
    EXPECT_FALSE(shown("Shown4"));
    EXPECT_TRUE(gate->GetBool("Open")) << "the barrier is left as it was";
    EXPECT_NEAR(car.go->transform().position().x, 500.0f, 1e-3f);
    // The retry leaves the game in the loading step. This click moves it on to the intro camera,
    // and the loading screen is gone by the next frame.
    mm->onClickLaunchMission();
    EXPECT_EQ(run->RS, 1);
    EXPECT_EQ(ui.inOneGo, 1);
    EXPECT_EQ(Config::Step, Config::stepIntroCam);
    frames(1);
    EXPECT_EQ(screens.loading, 0);
    // Checkpoint 1 means a restart, so the mission step returns to none, which is what lets the
    // start trigger fire again. The clock keeps 43 until StartRace sets it to -4.
    mm->RetryMission(1);
    EXPECT_TRUE(run->InOneGO) << "a restart counts as a run in one go again";
    EXPECT_FALSE(gate->GetBool("Open"));
    EXPECT_EQ(Config::MissionStep, Config::mstepNone);
    EXPECT_FLOAT_EQ(run->currentTime, 43.0f) << "no penalty; the clock waits for the start line";
}

class NoNosTest : public MissionTest {
    void configure(CheckpointKrank& c) override {
        if (c.CP == 3) c.NoNos = true;
        if (c.CP == 2) c.MaxSpeed = 160;
        if (c.CP == 4) c.MaxSpeed = 260;
    }
};

// A checkpoint's settings apply while it is the current one, so they take effect when the arch
// before it is passed. Passing 1 brings the 160 limit of checkpoint 2, passing 2 empties the gauge
// for checkpoint 3 and restores the default speed, and passing 3 refills it and sets 260.
TEST_F(NoNosTest, TheGaugeStaysEmptyInANoNitroSectionAndRefillsAtItsEnd) {
    playing();
    pass(1);
    EXPECT_FLOAT_EQ(car.limit, 160.0f);
    EXPECT_EQ(ui.changeSpeed, 1) << "a limit below 210 km/h is announced";
    pass(2);
    EXPECT_FLOAT_EQ(run->Nos, 0.0f);
    EXPECT_TRUE(ui.cpNoNos);
    EXPECT_TRUE(car.called("SetDefaultMaxspeed"));
    // Being on the ground is what normally refills the gauge, so these 30 frames show that the
    // section itself holds it at zero.
    car.grounded = true;
    frames(30);
    EXPECT_FLOAT_EQ(run->Nos, 0.0f) << "no refill in a no-nitro section";
    EXPECT_FLOAT_EQ(ui.nos, 0.0f);
    pass(3);
    EXPECT_FLOAT_EQ(run->Nos, 1.0f);
    EXPECT_FALSE(ui.cpNoNos);
    EXPECT_FLOAT_EQ(car.limit, 260.0f);
    EXPECT_EQ(ui.changeSpeed, 1) << "a raised limit is not announced";
}

TEST_F(NoNosTest, NitroDrainsWithFullThrottleAndRefillsOnTheGround) {
    playing();
    car.want = true;
    car.throttle = 1;
    seconds(0.5f);
    EXPECT_NEAR(run->Nos, 0.5f, 0.03f);
    // Nitro drains by about 1 per second, so 1.1 s in total would take a full gauge below zero; it
    // must stop at exactly 0.
    seconds(0.6f);
    EXPECT_FLOAT_EQ(run->Nos, 0.0f);
    EXPECT_TRUE(car.called("SetNosSpeed(false)"));
    car.want = false;
    car.grounded = false;
    seconds(0.5f);
    EXPECT_FLOAT_EQ(run->Nos, 0.0f) << "no refill in the air";
    car.grounded = true;
    seconds(0.5f);
    // The refill is faster than the drain: 0.5 s on the ground gives 0.75, or 1.5 per second.
    EXPECT_NEAR(run->Nos, 0.75f, 0.03f);
    Config::Step = Config::stepPause;
    const float t = run->currentTime;
    seconds(0.5f);
    EXPECT_FLOAT_EQ(run->currentTime, t) << "the clock runs only in play";
}

TEST_F(MissionTest, ABonusEnteredTwiceInOneStepCountsOnce) {
    sky::GameObject* timeGo = sky::GameObject::create("BonusTime");
    auto* bt = timeGo->addComponent<BonusTime>();
    sky::GameObject* nosGo = sky::GameObject::create("BonusNos");
    auto* bn = nosGo->addComponent<BonusNos>();
    run->currentTime = 20;
    run->Nos = 0.1f;
    car.want = true;
    // The weak references read as null once the pickups are destroyed, which the raw pointers
    // could not show.
    sky::Ref<sky::GameObject> t = timeGo, n = nosGo;
    // The entries share one frame, so the second call of each pair meets a pickup that has already
    // been taken.
    inFrame([&] {
        bt->onTriggerEnter(*carCollider);
        bt->onTriggerEnter(*carCollider);
        bn->onTriggerEnter(*carCollider);
        bn->onTriggerEnter(*carCollider);
    });
    // One bonus takes 20 to 15; counting it twice would give 10.
    EXPECT_FLOAT_EQ(run->currentTime, 15.0f);
    EXPECT_EQ(ui.penality, "BONUS\n-5sec");
    EXPECT_EQ(ui.penalityColour, (sky::Color{0, 1, 0, 1}));
    EXPECT_FLOAT_EQ(run->Nos, 1.0f);
    // A full gauge looks the same after one pickup or two, so the number of calls has to show that
    // it counted once.
    EXPECT_EQ(std::count(ui.calls.begin(), ui.calls.end(), "SetBonusNos"), 1);
    EXPECT_TRUE(car.called("SetNosSpeed(true)")) << "nitro held on pickup engages at once";
    EXPECT_FALSE(t) << "taken pickups go away";
    EXPECT_FALSE(n);
}

TEST_F(MissionTest, TheLastCheckpointWinsWithThreeStarsAndNoSplitPopup) {
    Config::STARS = 4;
    Config::Step = Config::stepInGame;
    mm->RetryMission(13);
    // The retry leaves the loading step set, so the game is put back in play before the last arch
    // is passed.
    Config::Step = Config::stepInGame;
    // Popups are compared with the count taken just before the arch, so earlier ones do not
    // matter.
    const int popups = ui.checkpointTimes;
    pass(13);
    EXPECT_EQ(Config::STARS, 7);
    EXPECT_EQ(PrefKeys::stars.get(), 7);
    EXPECT_EQ(PrefKeys::bestcp.get(), 13);
    EXPECT_EQ(Config::COINS, 200);
    EXPECT_EQ(ui.checkpointTimes, popups);
    EXPECT_EQ(Config::Step, Config::stepWinMission);
    EXPECT_EQ(Config::MissionStep, Config::mstepEnd);
    EXPECT_EQ(cam.winning, 1);
    EXPECT_EQ(screens.lostType, 1);
    EXPECT_FALSE(screens.canvas);
    EXPECT_TRUE(car.called("InputReset(true)"));
    EXPECT_FLOAT_EQ(body->drag(), 0.5f);
}

TEST_F(MissionTest, ALossCancelsTheRunsPendingCalls) {
    run->StartRace();
    pass(1);
    mm->LostMission();
    EXPECT_EQ(Config::Step, Config::stepFinFailed);
    EXPECT_EQ(Config::MissionStep, Config::mstepEnd);
    EXPECT_EQ(screens.lostType, 0);
    EXPECT_FLOAT_EQ(body->drag(), 0.05f);
    EXPECT_TRUE(car.called("SetDefaultMaxspeed"));
    // The barrier opening and the coin animation are each due 3 s after their cause, and no time
    // has passed since, so 4 s would reveal either one if it were still pending.
    seconds(4);
    EXPECT_FALSE(gate->GetBool("Open")) << "the barrier opening was cancelled";
    EXPECT_EQ(ui.addCoins, 0) << "the coin animation was cancelled";
    EXPECT_EQ(Config::Step, Config::stepFinFailed) << "the intro's control reveal does not come back";
}

// Times count from passing the arch, and the waits stop shortly after each launch is due. Four
// positions give six launches, because entries 1 and 2 fire a second time.
TEST_F(MissionTest, FireworksOfTheLastCheckpointAreStaggered) {
    int launched = 0;
    sky::Resources::registerPrefab("fx/Firework", [&launched] { ++launched; return sky::GameObject::create("Firework"); });
    mm->RetryMission(13);
    cp(13).Fireworks = "fx/Firework";
    cp(13).fireworksPos = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    pass(13);
    frames(1);
    EXPECT_EQ(launched, 1) << "entry 0 at once";
    seconds(3.9f);
    EXPECT_EQ(launched, 2) << "entry 1 at 3.8 s";
    seconds(0.5f);
    EXPECT_EQ(launched, 4) << "entries 2 and 3 at 4.3 s";
    seconds(1.5f);
    EXPECT_EQ(launched, 5) << "entry 1 again at 5.8 s";
    seconds(1.5f);
    EXPECT_EQ(launched, 6) << "entry 2 again at 7.3 s";
}

// Choices are held to the range 0 to 5, so 7 gives music5 and -2 gives music0. The function is
// called on the class itself, so no scene or fixture is needed.
TEST(MissionMusic, StoredChoiceIsClampedAndOneKeepsTheScenesClip) {
    EXPECT_EQ(MissionKrank::musicResourceFor(0), "music/music0");
    EXPECT_EQ(MissionKrank::musicResourceFor(1), "");
    EXPECT_EQ(MissionKrank::musicResourceFor(7), "music/music5");
    EXPECT_EQ(MissionKrank::musicResourceFor(-2), "music/music0");
}

} // namespace
} // namespace missions::test

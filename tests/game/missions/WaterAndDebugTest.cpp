// Water failing the run only through the car's "TopWater" volume during play, never in the
// tunnel; and the debug panel's GO kept on a real checkpoint.
#include "MissionTestSupport.h"

#include "game/missions/DebugMission.h"
#include "game/props/WaterExcept.h"
#include "game/props/WaterTop.h"

namespace missions::test {
namespace {

// Drives the water trigger, the tunnel that cancels it and the debug panel by calling their
// handlers directly, with no physics step in between. makeWater must run first in a water test,
// because the fixture's pointers are null until then. It gives the car a TopWater volume, so the
// same handler can be handed either that collider or the car's body. Config::Step and
// Config::STARS are shared state, set by hand before the calls whose results depend on them.
class WaterTest : public MissionTest {
protected:
    void makeWater() {
        sky::GameObject* sea = sky::GameObject::create("Sea");
        sky::GameObject* tunnelGo = sky::GameObject::create("Tunnel", &sea->transform());
        // The tunnel is in place under the sea before WaterTop is added, so a lookup among the
        // children finds it however early it runs.
        tunnel = tunnelGo->addComponent<WaterExcept>();
        water = sea->addComponent<WaterTop>();
        topWater = sky::GameObject::create("TopWater", &car.go->transform());
        topWater->setLayer(8);
        topWater->setTag("TopWater");
        topCollider = topWater->addComponent<sky::BoxCollider>();
    }
    WaterTop* water = nullptr;
    WaterExcept* tunnel = nullptr;
    sky::GameObject* topWater = nullptr;
    sky::BoxCollider* topCollider = nullptr;
};

TEST_F(WaterTest, FailsOnlyThroughTopWaterInPlayAndNeverInTheTunnel) {
    makeWater();
    ASSERT_EQ(water->myTunnel.get(), tunnel) << "the tunnel is found among the children";
    struct Row { int step; bool useTop; int layer; bool inTunnel; bool fails; const char* why; };
    const Row rows[] = {
        {Config::stepInGame, true, 8, false, true, "in play"},
        {Config::stepInGameButNotReady, true, 8, false, true, "waiting at the start"},
        {Config::stepInGame, false, 8, false, false, "the body dips in, not its TopWater volume"},
        {Config::stepInGame, true, 12, false, false, "not the car's layer"},
        {Config::stepInGame, true, 8, true, false, "inside the underwater tunnel"},
        {Config::stepPause, true, 8, false, false, "paused"},
        {Config::stepIntroCam, true, 8, false, false, "intro"},
        {Config::stepFinFailed, true, 8, false, false, "already lost"},
        {Config::stepWinMission, true, 8, false, false, "won"},
        {Config::stepLoadingMission, true, 8, false, false, "loading"},
    };
    for (const Row& r : rows) {
        // The counter restarts in each row, or the failures of the first two would spoil the exact
        // 0 the third expects.
        car.failed = 0;
        Config::Step = r.step;
        topWater->setLayer(r.layer);
        tunnel->exceptWater = r.inTunnel;
        water->onTriggerEnter(r.useTop ? *topCollider : *carCollider);
        EXPECT_EQ(car.failed, r.fails ? 1 : 0) << r.why;
    }
}

TEST_F(WaterTest, TheTunnelCountsTheCarsCollidersInside) {
    makeWater();
    tunnel->onTriggerEnter(*carCollider);
    tunnel->onTriggerEnter(*topCollider);
    EXPECT_EQ(tunnel->nbCol, 2);
    tunnel->onTriggerExit(*carCollider);
    EXPECT_TRUE(tunnel->exceptWater) << "one collider still inside";
    tunnel->onTriggerExit(*topCollider);
    EXPECT_FALSE(tunnel->exceptWater);
    // At -1 the next real entry would only bring the count back to 0, and the tunnel would look
    // empty with a collider inside.
    tunnel->onTriggerExit(*topCollider);
    EXPECT_EQ(tunnel->nbCol, 0) << "an unmatched exit does not go below zero";
    sky::GameObject* stranger = sky::GameObject::create("Rock");
    auto* rock = stranger->addComponent<sky::BoxCollider>();
    tunnel->onTriggerEnter(*rock);
    EXPECT_FALSE(tunnel->exceptWater) << "only the car's layer counts";
}

TEST_F(MissionTest, DebugPanelGoStaysOnARealCheckpoint) {
    sky::GameObject* g = sky::GameObject::create("Debug");
    auto* panel = g->addComponent<DebugMission>();
    struct Row { int start; int minus; int plus; int expected; };
    // Three minus clicks from 1 end at 1, and five plus clicks from 12 end at 13, not 17. The 40
    // and -3 rows use no clicks, so GO itself must pull the number into 1 to 13.
    const Row rows[] = {{1, 3, 0, 1}, {1, 0, 4, 5}, {12, 0, 5, 13}, {40, 0, 0, 13}, {-3, 0, 0, 1}};
    for (const Row& r : rows) {
        panel->nbmission = r.start;
        for (int i = 0; i < r.minus; ++i) panel->OnClickMinus();
        for (int i = 0; i < r.plus; ++i) panel->OnClickPlus();
        panel->OnClickGo();
        EXPECT_EQ(panel->nbmission, r.expected);
        EXPECT_EQ(run->CurrentCheck->CP, r.expected);
    }
    Config::STARS = 0;
    panel->OnClickStar();
    EXPECT_EQ(Config::STARS, -1) << "the stars button may go below zero";
}

TEST(DebugPanelLayout, ControlsSitInARowFromAThirdOfTheWidth) {
    // Index 3 starts three widths of 100 past a third of the panel: 333.3 + 300 = 633.3.
    const sky::Rect go = DebugMission::controlRect(3, 1000);
    EXPECT_FLOAT_EQ(go.x, 1000.0f / 3 + 300);
    EXPECT_FLOAT_EQ(go.width, 100);
    EXPECT_FLOAT_EQ(go.height, 30);
    EXPECT_FLOAT_EQ(go.y, 0);
}

} // namespace
} // namespace missions::test

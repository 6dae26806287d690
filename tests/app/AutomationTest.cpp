// The automation driver in-process: every answer is one JSON object with "ok", and bad input
// never stops the game.
#include "app/Automation.h"
#include "app/GameHost.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

using nlohmann::json;
using namespace sky::app;

namespace {

// Gives each test its own headless host, started in the Garage, with an empty data folder, so no
// saved state passes from one test to the next. Tests talk to the game through send, as an outside
// client would with command lines.
class AutomationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the path, which is why it is emptied before as well as after each of them.
        dataDir = std::filesystem::temp_directory_path() / ("skyrun-auto-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        Options o;
        o.automation = true;
        o.headless = true;
        o.dataDir = dataDir.string();
        host = std::make_unique<GameHost>(o);
        std::string error;
        // A fatal failure here ends SetUp and skips the test body, so no test runs without a
        // driver.
        ASSERT_TRUE(host->start("Garage", error)) << error;
        driver = std::make_unique<AutomationDriver>(*host);
    }
    void TearDown() override {
        // The driver was built on a reference to the host, so it goes first; the folder is removed
        // once the host no longer exists.
        driver.reset();
        host.reset();
        std::filesystem::remove_all(dataDir);
    }
    // The answer has to be a single line, since a line break inside it would split it for a client
    // reading line by line. Text that is not JSON makes parse throw, which fails the test.
    json send(const std::string& line) {
        std::string answer = driver->handle(line);
        EXPECT_EQ(answer.find('\n'), std::string::npos);
        return json::parse(answer);
    }
    std::filesystem::path dataDir;
    std::unique_ptr<GameHost> host;
    std::unique_ptr<AutomationDriver> driver;
};

TEST_F(AutomationTest, BadInputAnswersOkFalseWithAReason) {
    // errorPart is only a fragment of the expected message, so the wording around it can change
    // without breaking the test.
    struct Case { const char* line; const char* errorPart; } cases[] = {
        {"{not json", "malformed JSON"},
        {R"({"cmd":"frames","n":1e400})", "malformed JSON"}, // beyond a double
        {"[1,2]", "JSON object"},
        {R"({"nocmd":1})", "missing field 'cmd'"},
        {R"({"cmd":"dance"})", "unknown command 'dance'"},
        {R"({"cmd":"frames"})", "missing field 'n'"},
        {R"({"cmd":"frames","n":"ten"})", "must be a number"},
        {R"({"cmd":"frames","n":-1})", "between"},
        {R"({"cmd":"frames","n":1.5})", "whole number"},
        {R"({"cmd":"key","name":"NoSuchKey","down":true})", "unknown key"},
        {R"({"cmd":"key","name":"E","down":"yes"})", "true or false"},
        {R"({"cmd":"axis","name":"Sideways","value":0.5})", "Horizontal or Vertical"},
        {R"({"cmd":"axis","name":"Vertical","value":3})", "within -1..1"},
        {R"({"cmd":"button","name":"Jump","down":true})", "unknown button"},
        {R"({"cmd":"touch","id":0,"x":1,"y":1,"phase":"wiggle"})", "phase must be"},
        {R"({"cmd":"get","path":"Nowhere/Thing"})", "no object at path"},
        {R"({"cmd":"click","path":"CanvasGarage/Panel/Title"})", "not a button"},
        {R"({"cmd":"until","field":"nope","equals":1,"timeout":1})", "unknown state field"},
        {R"({"cmd":"load","scene":"Atlantis"})", "unknown scene"},
        {R"({"cmd":"screenshot","file":"/tmp/x.png","width":2,"height":2})", "width and height"},
    };
    // All cases go to the same driver in turn, so each one also shows that the bad line before it
    // left the driver able to answer.
    for (auto& c : cases) {
        json a = send(c.line);
        EXPECT_EQ(a["ok"], false) << c.line;
        // The default of an empty string turns a missing error field into a failed search instead
        // of an exception.
        EXPECT_NE(a.value("error", "").find(c.errorPart), std::string::npos) << c.line << " -> " << a.dump();
    }
    // The game went on: frames still advance.
    long before = send(R"({"cmd":"state"})")["frame"];
    EXPECT_EQ(send(R"({"cmd":"frames","n":5})")["ok"], true);
    // An exact count: the state command itself must not advance the game.
    EXPECT_EQ(send(R"({"cmd":"state"})")["frame"].get<long>(), before + 5);
}

TEST_F(AutomationTest, StateCarriesEveryField) {
    json s = send(R"({"cmd":"state"})");
    // Fatal, because the field checks below would only repeat the same failure if the command were
    // refused.
    ASSERT_EQ(s["ok"], true);
    for (const char* f : {"scene", "step", "missionStep", "playerControl", "checkpoint", "bestCheckpoint", "clock",
                          "coins", "stars", "nos", "speedKmh", "carPosition", "timeScale", "frame"})
        EXPECT_TRUE(s.contains(f)) << f;
    EXPECT_EQ(s["scene"], "Garage");
}

TEST_F(AutomationTest, TheGarageStandInDrivesAgainOnReturn) {
    // Lets the scene run for two frames before the key goes down.
    send(R"({"cmd":"frames","n":2})");
    send(R"({"cmd":"key","name":"Return","down":true})");
    // The scene changes some frames after the key press, so the test waits for it, up to one
    // second, instead of counting frames.
    json a = send(R"({"cmd":"until","field":"scene","equals":"FreeFlight","timeout":1})");
    EXPECT_EQ(a["ok"], true) << a.dump();
    send(R"({"cmd":"key","name":"Return","down":false})");
}

TEST_F(AutomationTest, ALoadFromAPausedGameRunsTimeAgain) {
    sky::Time::setTimeScale(0); // as the pause screen leaves it
    EXPECT_EQ(send(R"({"cmd":"load","scene":"FreeFlight"})")["ok"], true);
    send(R"({"cmd":"frames","n":2})");
    // The load must bring the time scale back from 0 to 1, or the new scene would stand still.
    EXPECT_EQ(send(R"({"cmd":"state"})")["timeScale"], 1.0);
}

// Covers both ways of advancing by time: a fixed span, and waiting for a condition with a limit.
TEST_F(AutomationTest, SecondsUntilAndTimeout) {
    long f0 = send(R"({"cmd":"state"})")["frame"];
    send(R"({"cmd":"seconds","s":0.5})");
    // Half a second is 30 frames, so automated time runs at a fixed 60 frames a second whatever
    // the speed of the machine.
    EXPECT_EQ(send(R"({"cmd":"state"})")["frame"].get<long>(), f0 + 30);
    // The condition already holds, so this has to succeed without a scene change.
    json a = send(R"({"cmd":"until","field":"scene","equals":"Garage","timeout":1})");
    EXPECT_EQ(a["ok"], true);
    // No scene has this name, so the wait must run out. The answer then carries the state as well,
    // which tells the client where the game had got to.
    a = send(R"({"cmd":"until","field":"scene","equals":"FreeFlightX","timeout":0.25})");
    EXPECT_EQ(a["ok"], false);
    EXPECT_EQ(a["error"], "timeout");
    EXPECT_TRUE(a["state"].is_object());
}

TEST_F(AutomationTest, FindGetAndClickUiByPathAndText) {
    json a = send(R"({"cmd":"findText","text":"再跑一次"})");
    ASSERT_EQ(a["ok"], true);
    // Exactly one match is required, because the path taken from it is used for the rest of the
    // test.
    ASSERT_EQ(a["paths"].size(), 1u);
    std::string textPath = a["paths"][0];
    // The path found is that of the text object, one level below its button.
    EXPECT_EQ(textPath, "CanvasGarage/Panel/ButtonDrive/Text");
    // Built as a JSON object and dumped, so that the path is quoted and escaped correctly.
    json g = send(json{{"cmd", "get"}, {"path", textPath}}.dump());
    EXPECT_EQ(g["text"], "再跑一次");
    EXPECT_EQ(g["visible"], true);
    // The text reports as interactable although the button is its parent.
    EXPECT_EQ(g["interactable"], true);
    EXPECT_EQ(g["active"], true);
    a = send(R"({"cmd":"find","name":"ButtonDrive"})");
    EXPECT_EQ(a["paths"][0], "CanvasGarage/Panel/ButtonDrive");
    // Clicking the text presses the button that holds it.
    EXPECT_EQ(send(json{{"cmd", "click"}, {"path", textPath}}.dump())["ok"], true);
}

TEST_F(AutomationTest, FindTextMatchesATextAsItReadsWithoutItsTags) {
    ASSERT_EQ(send(R"({"cmd":"load","scene":"FreeFlight"})")["ok"], true);
    // Waits for the run to reach step 5 before pausing, with a generous limit for the steps before
    // it.
    send(R"({"cmd":"until","field":"step","equals":5,"timeout":30})");
    // Pause, retry (the run is lost at once) and respawn: the loading screen's counter line.
    send(R"({"cmd":"key","name":"Escape","down":true})");
    // One frame between press and release lets the game see the key go down.
    send(R"({"cmd":"frames","n":1})");
    send(R"({"cmd":"key","name":"Escape","down":false})");
    ASSERT_EQ(send(R"({"cmd":"click","path":"PauseBox/CanvasMenu/Pause/btRetry"})")["ok"], true);
    // Gives the lost screen time to appear before its own retry button is clicked.
    send(R"({"cmd":"frames","n":2})");
    ASSERT_EQ(send(R"({"cmd":"click","path":"LostBox/CanvasMenu/WinLost/ContentWin/btRetry"})")["ok"], true);
    send(R"({"cmd":"frames","n":2})");
    // The same line twice: as stored, with its colour and size tags, and as a player reads it.
    // Both must lead to the same object, and the line break is part of the text in each.
    const std::string held = "只有 <color=orange>0 / 0</color> 玩家\n<size=20>完成了比赛，没有掉落!</size>";
    const std::string read = "只有 0 / 0 玩家\n完成了比赛，没有掉落!";
    for (const std::string& t : {held, read}) {
        json a = send(json{{"cmd", "findText"}, {"text", t}}.dump());
        // Fatal, since the next line reads the first path.
        ASSERT_FALSE(a["paths"].empty()) << t;
        EXPECT_EQ(a["paths"][0], "LoadingBox/CanvasMenu/Loading/Leaderboard") << t;
    }
}

TEST_F(AutomationTest, AnAxisIsHeldUntilChangedAndNullHandsItBackToTheKeys) {
    // Read directly from the input system, so the test checks what the game would receive and not
    // what the driver reports.
    auto vertical = [] { return sky::Input::getAxisRaw("Vertical"); };
    send(R"({"cmd":"axis","name":"Vertical","value":-0.5})");
    // The key pulls towards 1 while the axis is set to -0.5, so the value read shows which of the
    // two wins.
    send(R"({"cmd":"key","name":"W","down":true})");
    send(R"({"cmd":"frames","n":2})");
    EXPECT_FLOAT_EQ(vertical(), -0.5f) << "the set axis wins over the key";
    // Null is different from 0, which would hold the axis at rest and keep the key without effect.
    EXPECT_EQ(send(R"({"cmd":"axis","name":"Vertical","value":null})")["ok"], true);
    send(R"({"cmd":"frames","n":2})");
    EXPECT_FLOAT_EQ(vertical(), 1.0f) << "the key drives the axis again";
    send(R"({"cmd":"key","name":"W","down":false})");
    send(R"({"cmd":"frames","n":2})");
    // Back to 0 once the key is up, so nothing of the earlier -0.5 is left behind.
    EXPECT_FLOAT_EQ(vertical(), 0.0f);
}

TEST_F(AutomationTest, PrefsLogAndQuit) {
    json p = send(R"({"cmd":"prefs","key":"no-such-key"})");
    EXPECT_EQ(p["ok"], true);
    // A key that was never stored is not an error: the answer is ok with a null value.
    EXPECT_TRUE(p["value"].is_null());
    sky::Log::info("hello from the test");
    json l = send(R"({"cmd":"log"})");
    bool found = false;
    // Other lines may be in the log too, so the test searches for its own instead of expecting a
    // position.
    for (auto& line : l["lines"]) found |= line.get<std::string>().find("hello from the test") != std::string::npos;
    EXPECT_TRUE(found);
    // Reading the log empties it, so a second request straight after returns no lines.
    EXPECT_TRUE(send(R"({"cmd":"log"})")["lines"].empty());
    EXPECT_EQ(send(R"({"cmd":"quit"})")["ok"], true);
    // Quitting only raises a flag on the driver; the command is still answered, and the host lives
    // on until TearDown.
    EXPECT_TRUE(driver->quitRequested());
}

} // namespace

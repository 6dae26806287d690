// The game's leaderboard client against the real server on 127.0.0.1, and against a stub that
// answers what a broken server might.
#include "LeaderboardTestSupport.h"
#include "tests/engine/platform/UnusedPort.h"

#include "content/core/CoreContent.h"
#include "engine/core/Core.h"
#include "engine/platform/Application.h"
#include "engine/platform/Http.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "game/core/Config.h"
#include "game/core/PrefKeys.h"
#include "game/core/StartUp.h"
#include "game/missions/FinishedLD.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace leaderboard::test {
namespace {

// One launch of the game: preference store opened on `dataDir`, the command line's leaderboard
// settings, a fresh engine with the HTTP system, and the menu scene whose StartUp creates the
// lasting "ThirdParty" object that carries the client. The destructor ends the launch the way
// the game's host does.
class Launch {
public:
    // An empty url or key leaves that option off the command line altogether, which is how a test
    // starts the game with no leaderboard set.
    Launch(const std::string& dataDir, const std::string& url, const std::string& key = kKey) {
        // Two launches in one test share the process, so static state is cleared first. What the
        // second launch knows of the first must come from the data directory.
        sky::SceneManager::reset(false);
        sky::Resources::clear();
        Config::resetForTests();
        sky::Screen::setSize(1920, 1080);
        sky::Application::setPersistentDataPath(dataDir);
        // Opens the store under the path set on the line before, so the two calls cannot be
        // swapped.
        sky::Preferences::open(sky::Application::persistentDataPath());
        std::vector<std::string> args{"skyrun"};
        if (!url.empty()) args.insert(args.end(), {"--leaderboard-url", url});
        if (!key.empty()) args.insert(args.end(), {"--leaderboard-key", key});
        // Set before the Menu scene loads, so the address and key are in place by the time StartUp
        // creates the client.
        sky::Application::setCommandLine(args);
        registerCoreContent();
        sky::SceneManager::registerScene("Menu", [](sky::Scene&) {
            sky::GameObject::create("StartUp")->addComponent<StartUp>()->Scene = Config::SceneEnum::Garage;
        });
        engine = std::make_unique<sky::Engine>();
        engine->addSystem(&http);
        sky::SceneManager::loadScene("Menu");
        // Tests call ld() straight after construction, so this first frame has to get StartUp as
        // far as setting Config::MyFinishedLD.
        frame();
    }
    ~Launch() {
        // Saved while the store is still open, so that a later Launch on the same directory finds
        // the flags this one set.
        sky::Preferences::save();
        // The scene is emptied while the engine still exists, and the engine goes before the HTTP
        // layer that its system uses is shut down.
        sky::SceneManager::reset(false);
        engine.reset();
        sky::Http::shutdown();
        sky::Preferences::close();
        Config::resetForTests();
        sky::Application::setCommandLine({"skyrun"});
        sky::Application::setPersistentDataPath("");
    }

    // A borrowed pointer: Config holds the client and is reset when the launch ends, so don't keep
    // it past that.
    FinishedLD* ld() const { return Config::MyFinishedLD.get(); }
    void frame() {
        engine->runFrame(1.0f / 60);
        ++frames;
    }
    /// Runs frames until the client has no request left (bounded, so a broken client fails).
    bool settle() {
        // At least 1 ms per round makes the limit 20 seconds or more before the wait gives up and
        // returns false.
        for (int i = 0; i < 20000; ++i) {
            frame();
            // Both conditions are needed: a reply may have arrived while the client's routine has
            // yet to act on it. As a frame runs before the check, a request started just before
            // the call gets at least one frame.
            if (engine->routineCount(ld()) == 0 && sky::Http::pending() == 0) return true;
            // Gives the server's threads time to answer instead of using up the rounds at once.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Declared before the engine, which is given its address, so it is built first and destroyed
    // last.
    sky::Http http;
    std::unique_ptr<sky::Engine> engine;
    int frames = 0;
};

class FinishedLDTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Log::setEcho(false);
        // Drops lines captured by earlier tests, so logLines counts this test's messages alone.
        sky::Log::clearCaptured();
    }
    void TearDown() override { sky::Log::setEcho(true); }

    static int logLines(const std::string& needle) {
        int n = 0;
        // Counts lines that contain the text, not occurrences: a line with it twice still adds
        // one.
        for (auto& l : sky::Log::captured()) n += l.find(needle) != std::string::npos;
        return n;
    }

    // Belongs to the fixture, so the directory outlasts the servers and launches that a test body
    // creates in it.
    TempDir dir;
};

TEST_F(FinishedLDTest, AFirstRunInOneGoIsCountedOnceAcrossTwoLaunches) {
    RunningServer server(dir / "lb.sqlite");
    ASSERT_TRUE(server.started);
    {
        Launch game(dir / "data", server.base());
        ASSERT_NE(game.ld(), nullptr);
        ASSERT_TRUE(game.settle());
        // The counts read finished first, then players, so this is no finished runs and one
        // player.
        EXPECT_EQ(server.counts(), "0|1") << "a first launch reports a new player";
        EXPECT_EQ(PrefKeys::leaderboardNewPlayer.get(), 1);

        game.ld()->SetNewFinished();
        EXPECT_EQ(PrefKeys::finishedInOneGo.get(), 1) << "stored before the request goes out";
        // The flag stored by the first call must stop this one, or the server would count 2
        // finished runs.
        game.ld()->SetNewFinished(); // a second win in one go in the same launch
        ASSERT_TRUE(game.settle());
        EXPECT_EQ(server.counts(), "1|1");

        game.ld()->RefreshFinished();
        ASSERT_TRUE(game.settle());
        EXPECT_EQ(game.ld()->finishedLD_Finished, 1);
        EXPECT_EQ(game.ld()->finishedLD_Player, 1);
    }
    {
        Launch game(dir / "data", server.base());
        EXPECT_EQ(game.ld()->finishedLD_Finished, 0) << "counts live only in memory";
        game.ld()->SetNewFinished();
        ASSERT_TRUE(game.settle());
        EXPECT_EQ(server.counts(), "1|1") << "neither the player nor the run is counted again";

        // Reported to the server directly, past the client, so the finished count goes from 1 to 2
        // while players stay at 1.
        ASSERT_EQ(server.report(0), 200); // someone else
        game.ld()->RefreshFinished();
        ASSERT_TRUE(game.settle());
        EXPECT_EQ(game.ld()->finishedLD_Finished, 2);
        EXPECT_EQ(game.ld()->finishedLD_Player, 1);
    }
    EXPECT_EQ(logLines("Error when"), 0);
}

TEST_F(FinishedLDTest, AReportTheServerRefusesIsLoggedAndNotRepeated) {
    RunningServer server(dir / "lb.sqlite");
    ASSERT_TRUE(server.started);
    {
        // The hash covers the key, so a wrong key makes the server refuse both the new-player
        // report (type 1) and the finished-run report (type 0).
        Launch game(dir / "data", server.base(), "not-the-key-15c");
        ASSERT_TRUE(game.settle());
        game.ld()->SetNewFinished();
        ASSERT_TRUE(game.settle());
        EXPECT_EQ(logLines("Error when posting FINISHED LEADERBOARD type:1"), 1);
        EXPECT_EQ(logLines("Error when posting FINISHED LEADERBOARD type:0"), 1);
    }
    // Same data directory, now with the right key. The flags stored by the refused launch keep
    // both reports from going out.
    Launch game(dir / "data", server.base());
    game.ld()->SetNewFinished();
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(server.counts(), "0|0") << "a failed report is not sent again";
}

// A stand-in leaderboard that answers the count script with whatever the test sets, and
// remembers the report addresses it was asked for.
class StubServer {
public:
    StubServer() {
        http_.Get("/krank/leaderboard/getfinished.php", [this](const httplib::Request&, httplib::Response& res) {
            // Handlers run on the server's own threads while the test thread changes the answer,
            // so both sides take the lock.
            std::lock_guard lock(mutex_);
            res.status = status_;
            res.set_content(body_, "text/plain");
        });
        http_.Get("/krank/leaderboard/addfinished.php", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            // The target keeps the query as it was sent, which lets a test check the order of the
            // parameters.
            reports_.push_back(req.target);
            res.set_content("OK", "text/plain");
        });
        // Binding before the thread starts means the port is known, and base() usable, once the
        // constructor returns.
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~StubServer() {
        // Stopping makes the listening call return so that the join can finish; destroying a
        // thread that is still joinable would end the program.
        http_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    void answer(int status, const std::string& body) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = body;
    }
    std::vector<std::string> reports() {
        std::lock_guard lock(mutex_);
        return reports_;
    }

private:
    httplib::Server http_;
    std::thread thread_;
    int port_ = -1;
    std::mutex mutex_;
    int status_ = 200;
    std::string body_;
    std::vector<std::string> reports_;
};

TEST_F(FinishedLDTest, CountResponsesOfEveryShape) {
    StubServer stub;
    Launch game(dir / "data", stub.base());
    ASSERT_TRUE(game.settle());
    struct Case {
        const char* what;
        int status;
        std::string body;
        int finished, players; // after a good "7|8"
    };
    // A body must split into exactly two parts, or both counts stay as they were. Each part is
    // then read by itself and a bad one becomes 0, so "abc|345" gives 0 and 345. 99999999999 does
    // not fit a 32-bit int and counts as bad.
    const Case cases[] = {
        {"two counts", 200, "12|345", 12, 345},
        {"a line end after them", 200, "12|345\n", 12, 345},
        {"one part", 200, "12", 7, 8},
        {"three parts", 200, "1|2|3", 7, 8},
        {"empty", 200, "", 7, 8},
        {"a first part that is not a number", 200, "abc|345", 0, 345},
        {"a second part that is not a number", 200, "12|3x", 12, 0},
        {"two empty parts", 200, "|", 0, 0},
        {"too big for a count", 200, "99999999999|5", 0, 5},
        {"an error status, even with counts", 500, "12|345", 7, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Setting 7 and 8 before each case tells "left alone" apart from "set to 0", and keeps one
        // case from leaking into the next.
        stub.answer(200, "7|8");
        game.ld()->RefreshFinished();
        ASSERT_TRUE(game.settle());
        ASSERT_EQ(game.ld()->finishedLD_Finished, 7);
        stub.answer(c.status, c.body);
        game.ld()->RefreshFinished();
        ASSERT_TRUE(game.settle());
        EXPECT_EQ(game.ld()->finishedLD_Finished, c.finished);
        EXPECT_EQ(game.ld()->finishedLD_Player, c.players);
    }
    // Just the status 500 case logs an error; malformed bodies with status 200 pass without one.
    EXPECT_EQ(logLines("Error when getting FINISHED LEADERBOARD"), 1);
}

TEST_F(FinishedLDTest, TheReportAddressHasTheTypeThenTheHash) {
    StubServer stub;
    Launch game(dir / "data", stub.base().substr(0, stub.base().size() - 1)); // no "/" at the end
    ASSERT_TRUE(game.settle());
    game.ld()->SetNewFinished();
    ASSERT_TRUE(game.settle());
    // Type 1 comes first because the launch itself reports the new player. The hash is the MD5 of
    // the type digit followed by the key, and the missing "/" must have been added.
    const std::vector<std::string> expected = {
        "/krank/leaderboard/addfinished.php?type=1&hash=" + LeaderboardServer::md5Hex(std::string("1") + kKey),
        "/krank/leaderboard/addfinished.php?type=0&hash=" + LeaderboardServer::md5Hex(std::string("0") + kKey),
    };
    EXPECT_EQ(stub.reports(), expected);
}

using sky::test::unusedPort;

TEST_F(FinishedLDTest, ARefusedConnectionIsLoggedAndTheGameGoesOn) {
    Launch game(dir / "data", "http://127.0.0.1:" + std::to_string(unusedPort()) + "/");
    // Values no server sent, so the checks at the end show that a failed refresh leaves the old
    // counts in place.
    game.ld()->finishedLD_Finished = 3;
    game.ld()->finishedLD_Player = 4;
    game.ld()->RefreshFinished();
    game.ld()->SetNewFinished();
    // No frame has run since the calls, so no failure can have been handled yet.
    EXPECT_EQ(logLines("Error when"), 0) << "the calls only start the requests";
    int before = game.frames;
    ASSERT_TRUE(game.settle());
    EXPECT_GT(game.frames, before);
    EXPECT_EQ(logLines("Error when getting FINISHED LEADERBOARD"), 1);
    EXPECT_EQ(logLines("Error when posting FINISHED LEADERBOARD type:0"), 1);
    EXPECT_EQ(logLines("Error when posting FINISHED LEADERBOARD type:1"), 1) << "the first launch's report";
    EXPECT_EQ(game.ld()->finishedLD_Finished, 3);
    EXPECT_EQ(game.ld()->finishedLD_Player, 4);
    EXPECT_EQ(PrefKeys::finishedInOneGo.get(), 1);
}

TEST_F(FinishedLDTest, WithoutAnAddressItSendsNothingAndSaysSoOnce) {
    Launch game(dir / "data", "");
    ASSERT_NE(game.ld(), nullptr);
    game.ld()->RefreshFinished();
    game.ld()->SetNewFinished();
    game.ld()->SetNewPlayer();
    EXPECT_EQ(sky::Http::pending(), 0u);
    EXPECT_EQ(game.engine->routineCount(game.ld()), 0u);
    // Three calls were made with no address set, yet the notice must appear a single time.
    EXPECT_EQ(logLines("leaderboard is off"), 1);
    EXPECT_EQ(PrefKeys::finishedInOneGo.get(), 1) << "the loading screens still read it";
    EXPECT_EQ(PrefKeys::leaderboardNewPlayer.get(), 0) << "reported once a server is set";
}

} // namespace
} // namespace leaderboard::test

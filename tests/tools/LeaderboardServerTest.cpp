/*
 * Runs the real leaderboard server over HTTP, mostly through RunningServer on a database file in a
 * temporary directory, and checks what it answers and what it counts. A report carries a type, 0
 * for a finished run and 1 for a new player, and a hash of that type followed by the shared key.
 * Tests send reports and then read the totals back as "finished|players", so a wrong status and a
 * wrong count both show. Each test has its own directory and server, so counts and the per-address
 * allowance start afresh.
 */
#include "LeaderboardTestSupport.h"

#include <cctype>
#include <fstream>
#include <stdexcept>

namespace leaderboard::test {
namespace {

const std::string kAdd = "/krank/leaderboard/addfinished.php";

TEST(LeaderboardServer, GoodReportsAreCountedAndTheCountsSurviveARestart) {
    TempDir dir;
    {
        RunningServer s(dir / "lb.sqlite");
        ASSERT_TRUE(s.started);
        EXPECT_EQ(s.counts(), "0|0");
        // Sent by hand once to see the body as well, since report() gives back just the status.
        auto res = s.client().Get(kAdd + "?type=0&hash=" + LeaderboardServer::md5Hex(std::string("0") + kKey));
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body, "OK");
        EXPECT_EQ(s.report(1), 200);
        EXPECT_EQ(s.report(1), 200);
        EXPECT_EQ(s.counts(), "1|2");
    }
    // A new server process on the same file: every report answered 200 is there.
    RunningServer again(dir / "lb.sqlite");
    ASSERT_TRUE(again.started);
    EXPECT_EQ(again.counts(), "1|2");
    EXPECT_EQ(again.report(0), 200);
    EXPECT_EQ(again.counts(), "2|2");
}

TEST(LeaderboardServer, BadReportsAreRejectedAndNothingIsCounted) {
    TempDir dir;
    RunningServer s(dir / "lb.sqlite");
    ASSERT_TRUE(s.started);
    const std::string h0 = LeaderboardServer::md5Hex(std::string("0") + kKey);
    const std::string h1 = LeaderboardServer::md5Hex(std::string("1") + kKey);
    std::string upper = h0;
    // Changes nothing but the letter case, so a refusal shows that the hash is compared exactly.
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        const char* what;
        std::string query;
        httplib::Headers headers;
        int status;
    };
    // Types 2 and 00 come with a hash that is right for them, so it is the type check that must
    // refuse them. The three padded headers are 3000 bytes each, under 8 KiB alone but over it
    // together.
    const Case cases[] = {
        {"wrong hash", "?type=0&hash=" + std::string(32, '0'), {}, 400},
        {"the other type's hash", "?type=0&hash=" + h1, {}, 400},
        {"hash of another key", "?type=0&hash=" + LeaderboardServer::md5Hex("0otherkey123456"), {}, 400},
        {"upper-case hash", "?type=0&hash=" + upper, {}, 400},
        {"missing hash", "?type=0", {}, 400},
        {"empty hash", "?type=0&hash=", {}, 400},
        {"missing type", "?hash=" + h0, {}, 400},
        {"type 2", "?type=2&hash=" + LeaderboardServer::md5Hex(std::string("2") + kKey), {}, 400},
        {"type 00", "?type=00&hash=" + LeaderboardServer::md5Hex(std::string("00") + kKey), {}, 400},
        {"SQL in the type", "?type=0%3B%20DROP%20TABLE%20counts&hash=" + h0, {}, 400},
        {"no query", "", {}, 400},
        // One line that long is refused by the HTTP library itself, before any handler.
        {"one header line over 8 KiB", "?type=0&hash=" + h0, {{"X-Pad", std::string(8200, 'a')}}, 400},
        {"headers adding up to over 8 KiB", "?type=0&hash=" + h0,
         {{"X-A", std::string(3000, 'a')}, {"X-B", std::string(3000, 'b')}, {"X-C", std::string(3000, 'c')}}, 413},
        {"an announced body over 8 KiB", "?type=0&hash=" + h0, {{"Content-Length", "9000"}}, 413},
        {"an address over 8 KiB", "?type=0&hash=" + h0 + "&pad=" + std::string(9000, 'a'), {}, 414},
    };
    // The 15 rows and the good report at the end stay under the limit of thirty a minute; a much
    // longer table could start to get 429 instead.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto res = s.client().Get(kAdd + c.query, c.headers);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
    }
    EXPECT_EQ(s.counts(), "0|0");
    // Only the route itself counts: the same query on another path is not a report.
    auto other = s.client().Get("/addfinished.php?type=0&hash=" + h0);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 404);
    EXPECT_EQ(s.report(0), 200) << "a good report after the bad ones";
    EXPECT_EQ(s.counts(), "1|0");
}

TEST(LeaderboardServer, ReportsPerAddressAreLimitedToThirtyAMinute) {
    TempDir dir;
    RunningServer s(dir / "lb.sqlite");
    ASSERT_TRUE(s.started);
    // Bad reports use up the allowance too.
    auto bad = s.client().Get(kAdd + "?type=1&hash=nothing");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
    // The bad report was number 1, so these are numbers 2 to 30 and use up the allowance. The next
    // is refused whichever type it has.
    for (int i = 0; i < 29; ++i) ASSERT_EQ(s.report(1), 200) << "report " << i + 2;
    EXPECT_EQ(s.report(1), 429);
    EXPECT_EQ(s.report(0), 429);
    EXPECT_EQ(s.counts(), "0|29") << "the count script is not limited";
}

TEST(LeaderboardServer, AnUnusableDatabaseStopsTheServerFromStarting) {
    TempDir dir;
    // SQLite creates a missing file but not a missing directory, so this path cannot be opened.
    EXPECT_THROW(LeaderboardServer(ServerConfig{.key = kKey, .dbPath = dir / "missing/lb.sqlite"}), std::runtime_error);
    {
        std::ofstream junk(dir / "junk.sqlite");
        // SQLite may not notice a bad file until it first reads it, so the constructor has to use
        // the database, not just open it. The block closes the stream, so the junk is on disk by
        // then.
        junk << std::string(4096, 'x');
    }
    EXPECT_THROW(LeaderboardServer(ServerConfig{.key = kKey, .dbPath = dir / "junk.sqlite"}), std::runtime_error);
}

TEST(LeaderboardServer, StopsRightAfterStartingAndTwice) {
    TempDir dir;
    RunningServer s(dir / "lb.sqlite");
    ASSERT_TRUE(s.started);
    s.server->stop();
    EXPECT_FALSE(s.server->running());
    // A second stop must do nothing, neither hang nor fail.
    s.server->stop();
    // 0 is what report() gives when no response came at all, as opposed to an HTTP error status.
    EXPECT_EQ(s.report(1), 0) << "nobody answers";
}

} // namespace
} // namespace leaderboard::test

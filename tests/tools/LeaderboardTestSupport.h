#pragma once
// A leaderboard server on a free 127.0.0.1 port over a database in a fresh folder, and a plain
// HTTP client to poke it with.
#include "LeaderboardServer.h"
#include "tests/engine/platform/TempDir.h"

#include <httplib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace leaderboard::test {

inline constexpr const char* kKey = "Sk7runLdKey2015"; // 15 characters, as the game's

using sky::test::TempDir; // a fresh folder per test, removed afterwards

/// A running server; the destructor stops it (the database stays for the next one).
struct RunningServer {
    explicit RunningServer(const std::string& db, const std::string& key = kKey) {
        server = std::make_unique<LeaderboardServer>(ServerConfig{.key = key, .dbPath = db});
        port = server->bind("127.0.0.1", 0);
        started = port > 0 && server->start();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    httplib::Client client() const {
        httplib::Client c("127.0.0.1", port);
        c.set_connection_timeout(5);
        c.set_read_timeout(5);
        return c;
    }
    /// The count script's answer, "" when it did not answer 200.
    std::string counts() const {
        auto res = client().Get("/krank/leaderboard/getfinished.php");
        return res && res->status == 200 ? res->body : "";
    }
    /// A report with the right hash for `type`; the HTTP status (0 when no answer).
    int report(int type) const {
        std::string t = std::to_string(type);
        auto res = client().Get("/krank/leaderboard/addfinished.php?type=" + t + "&hash=" + LeaderboardServer::md5Hex(t + kKey));
        return res ? res->status : 0;
    }

    std::unique_ptr<LeaderboardServer> server;
    int port = -1;
    bool started = false;
};

} // namespace leaderboard::test

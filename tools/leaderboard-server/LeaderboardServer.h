#pragma once
// The leaderboard's HTTP face, exactly the wire the game's client speaks:
//   GET krank/leaderboard/addfinished.php?type=T&hash=H   T is 0 (finished in one go) or 1 (new
//       player); H = md5(T + key) in lower-case hex. 200 "OK" once counted and on disk; 400 when
//       the type or the hash is wrong or missing (nothing counted); 429 past the reports allowed
//       per client address per minute; 413 for a request over 8 KiB (the HTTP library itself
//       answers 414 or 400 when the request line or one header line alone is that long); 500
//       when the database refused the write.
//   GET krank/leaderboard/getfinished.php   "finished|players", two decimal counts.
//
// Use:
//     LeaderboardServer server({.key = key, .dbPath = "leaderboard.sqlite"});
//     int port = server.bind("127.0.0.1", 0);   // 0 picks a free port
//     server.start();                            // serves on a background thread
//     ...
//     server.stop();
#include "LeaderboardStore.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace leaderboard {

struct ServerConfig {
    std::string key;           // the shared salt (the game's is 15 characters)
    std::string dbPath;
    int reportsPerMinute = 30; // per client address, good or bad
    size_t maxRequestBytes = 8192;
};

class LeaderboardServer {
public:
    /// Opens the database; throws std::runtime_error when it cannot.
    explicit LeaderboardServer(ServerConfig config);
    ~LeaderboardServer();
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    /// Binds to `host`; port 0 picks a free one. Returns the port, or -1.
    int bind(const std::string& host, int port);
    /// Serves on a background thread; returns once requests are being answered (false when the
    /// server could not start, e.g. nothing bound).
    bool start();
    /// False once the server has stopped or failed.
    bool running() const;
    /// Stops serving and waits for the background thread. Safe to call twice.
    void stop();

    /// md5(text) in lower-case hex.
    static std::string md5Hex(const std::string& text);

private:
    bool allow(const std::string& address);

    ServerConfig config_;
    std::unique_ptr<LeaderboardStore> store_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    std::atomic<bool> ended_{false};
    std::mutex rateMutex_;
    struct Window {
        std::chrono::steady_clock::time_point start;
        int count = 0;
    };
    std::map<std::string, Window> windows_;
};

} // namespace leaderboard

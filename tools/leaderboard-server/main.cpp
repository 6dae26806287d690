// skyrun-leaderboard --port P --db FILE [--host H] [--key KEY]
// The key comes from --key or SKYRUN_LEADERBOARD_KEY and must match the game's.
#include "LeaderboardServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {
constexpr const char* kUsage =
    "usage: skyrun-leaderboard [--port P] [--db FILE] [--host H] [--key KEY]\n"
    "  --port P    port to listen on (default 8080; 0 picks a free one)\n"
    "  --db FILE   SQLite file holding the counts (default leaderboard.sqlite; created if missing)\n"
    "  --host H    address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)\n"
    "  --key KEY   the game's 15-character leaderboard key; better given as SKYRUN_LEADERBOARD_KEY,\n"
    "              which other users cannot read in the process list\n";

// Accepts one to five digits only, so signs and spaces fail and std::stoi cannot overflow: "99999"
// converts, then fails the range check. `port` is overwritten even in that case, so use it only
// after true.
bool parsePort(const std::string& s, int& port) {
    if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    port = std::stoi(s);
    return port <= 65535;
}
} // namespace

// Settles the configuration, then serves until SIGINT, SIGTERM or the server's own end. Exits with
// 2 for a bad command line or no key, 1 when the database or the listening address fails.
int main(int argc, char** argv) {
    leaderboard::ServerConfig config;
    std::string host = "127.0.0.1";
    int port = 8080;
    config.dbPath = "leaderboard.sqlite";
    // Read before the flags, so --key overrides the environment.
    if (const char* k = std::getenv("SKYRUN_LEADERBOARD_KEY")) config.key = k;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the flag and advances i, so the loop does not parse it as a
        // flag itself. Whatever follows is taken, even another flag: "--db --key" names the file
        // "--key".
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "skyrun-leaderboard: %s needs a value\n%s", a.c_str(), kUsage);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--port") {
            std::string v = value();
            if (!parsePort(v, port)) {
                std::fprintf(stderr, "skyrun-leaderboard: bad port '%s'\n", v.c_str());
                return 2;
            }
        } else if (a == "--db") config.dbPath = value();
        else if (a == "--host") host = value();
        else if (a == "--key") config.key = value();
        else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "skyrun-leaderboard: unknown flag %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (config.key.empty()) {
        std::fprintf(stderr, "skyrun-leaderboard: no key (SKYRUN_LEADERBOARD_KEY or --key); every report would be refused\n");
        return 2;
    }
    // Only a warning: the server hashes with a key of any length, but reports match only if the
    // client uses the same one.
    if (config.key.size() != 15)
        std::fprintf(stderr, "skyrun-leaderboard: warning: the key has %zu characters; the game's has 15\n", config.key.size());

    // Signals are taken by this thread alone (blocked before the server starts its threads).
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask, so it must be set before the server is built. Blocked signals
    // stay pending until sigtimedwait below collects them.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        leaderboard::LeaderboardServer server(config);
        // With port 0 this is the port actually chosen, which is why the listening line prints
        // `bound` and not `port`.
        int bound = server.bind(host, port);
        if (bound < 0 || !server.start()) {
            std::fprintf(stderr, "skyrun-leaderboard: cannot listen on %s:%d\n", host.c_str(), port);
            return 1;
        }
        std::printf("skyrun-leaderboard: listening on http://%s:%d/ (counts in %s)\n", host.c_str(), bound,
                    config.dbPath.c_str());
        // Output to a pipe or file is buffered, so without this a script waiting for the port
        // might not see the line while the server runs.
        std::fflush(stdout);
        timespec tick{1, 0};
        while (server.running()) {
            // Waits at most one second, then returns -1 and the loop checks running() again, so a
            // server that ended by itself is noticed too.
            int sig = sigtimedwait(&stopSignals, nullptr, &tick);
            if (sig == SIGINT || sig == SIGTERM) break;
        }
        server.stop();
        std::printf("skyrun-leaderboard: stopped\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skyrun-leaderboard: %s\n", e.what());
        return 1;
    }
    return 0;
}

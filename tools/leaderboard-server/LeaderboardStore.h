#pragma once
// The two counts on disk (SQLite, full sync): players who finished a run in one go, and players.
// A report answered 200 has been committed before the answer goes out.
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace leaderboard {

class LeaderboardStore {
public:
    /// Opens or creates the database; throws std::runtime_error when it cannot.
    explicit LeaderboardStore(const std::string& path);
    ~LeaderboardStore();
    LeaderboardStore(const LeaderboardStore&) = delete;
    LeaderboardStore& operator=(const LeaderboardStore&) = delete;

    enum class Kind { Finished = 0, Player = 1 };
    /// Adds one and commits (on disk when it returns true); false when the database refused.
    bool add(Kind kind);
    struct Counts {
        int finished = 0;
        int players = 0;
    };
    /// Both counts, read together; nullopt when the database refused.
    std::optional<Counts> counts();

private:
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* add_ = nullptr;
    sqlite3_stmt* get_ = nullptr; // both rows, in kind order
};

} // namespace leaderboard

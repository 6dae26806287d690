/*
 * Keeps two running totals in a SQLite table with one row per kind. The constructor opens the
 * file, makes sure both rows exist and prepares the two statements that add() and counts() reuse.
 * Those statements and the connection are shared, so both methods hold the mutex from the first
 * step through the reset.
 */
#include "LeaderboardStore.h"

#include <sqlite3.h>

#include <stdexcept>

namespace leaderboard {

namespace {
void exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        // Copied before the free, since SQLite allocated the text.
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error("leaderboard database: " + msg);
    }
}
} // namespace

LeaderboardStore::LeaderboardStore(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        std::string msg = db_ ? sqlite3_errmsg(db_) : "cannot open";
        // A failed open can still leave a handle that must be closed; closing null does nothing.
        sqlite3_close(db_);
        throw std::runtime_error("leaderboard database " + path + ": " + msg);
    }
    try {
        exec(db_, "PRAGMA journal_mode=WAL");
        exec(db_, "PRAGMA synchronous=FULL");
        exec(db_, "CREATE TABLE IF NOT EXISTS counts (kind INTEGER PRIMARY KEY, n INTEGER NOT NULL)");
        // Gives add()'s UPDATE its rows in a new file; on reopening, existing totals stay.
        exec(db_, "INSERT OR IGNORE INTO counts (kind, n) VALUES (0, 0), (1, 0)");
        // The only SQL the server runs: fixed statements, the kind bound as a parameter.
        if (sqlite3_prepare_v2(db_, "UPDATE counts SET n = n + 1 WHERE kind = ?1", -1, &add_, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db_, "SELECT kind, n FROM counts", -1, &get_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("leaderboard database: ") + sqlite3_errmsg(db_));
    } catch (...) {
        // The destructor does not run when a constructor throws, so everything is released here;
        // finalizing a null statement is harmless.
        sqlite3_finalize(add_);
        sqlite3_finalize(get_);
        sqlite3_close(db_);
        throw;
    }
    // Someone reading the file with the sqlite3 shell only delays a report a little.
    sqlite3_busy_timeout(db_, 2000);
}

LeaderboardStore::~LeaderboardStore() {
    sqlite3_finalize(add_);
    sqlite3_finalize(get_);
    sqlite3_close(db_);
}

bool LeaderboardStore::add(Kind kind) {
    std::lock_guard lock(mutex_);
    sqlite3_bind_int(add_, 1, int(kind));
    // An UPDATE that matches no row also ends in SQLITE_DONE, hence the check that one row
    // changed.
    bool ok = sqlite3_step(add_) == SQLITE_DONE && sqlite3_changes(db_) == 1;
    sqlite3_reset(add_);
    return ok;
}

std::optional<LeaderboardStore::Counts> LeaderboardStore::counts() {
    std::lock_guard lock(mutex_);
    Counts c;
    int rc;
    while ((rc = sqlite3_step(get_)) == SQLITE_ROW) {
        int n = sqlite3_column_int(get_, 1);
        if (sqlite3_column_int(get_, 0) == int(Kind::Finished)) c.finished = n;
        else c.players = n;
    }
    // Rewinds for the next call and ends the read, on failure too; rc already holds the outcome.
    sqlite3_reset(get_);
    if (rc != SQLITE_DONE) return std::nullopt;
    return c;
}

} // namespace leaderboard

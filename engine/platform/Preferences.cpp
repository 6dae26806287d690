/*
 * Keeps typed key/value settings in memory and mirrors them to one SQLite file. The shared Store
 * holds every value, plus the set of dirty keys and a pending erase-all that the file does not
 * have yet. Opening checks the file, loads its rows and lays unsaved changes over them; getters
 * then read only memory, and setters only mark keys dirty. `save` replays the dirty keys in one
 * transaction and forgets them only after the commit. A null `db` means memory-only mode, in which
 * saving does nothing and reads and writes still work.
 */
#include "engine/platform/Preferences.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace sky {
namespace {

using Type = Preferences::Type;

// Only the member that matches `type` carries data; the others keep their defaults.
struct Value {
    Type type = Type::None;
    int i = 0;
    float f = 0;
    std::string s;
};

struct Store {
    std::map<std::string, Value> values; // every key, loaded at open
    std::set<std::string> dirty;         // changed since the last save; absent from values = deleted
    bool clearPending = false;           // erase-all not yet committed
    // Null while no writable store is open. `upsert` and `erase` are prepared on this connection,
    // so they must be finalized before it is closed.
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    std::string path;
};
// Built on first use, so a call made during static initialisation elsewhere still finds a
// constructed store.
Store& store() {
    static Store s;
    return s;
}

// Stored type codes; part of the file format.
constexpr int kInt = 1, kFloat = 2, kString = 3;

// `value` has no declared type, so SQLite keeps each value in the storage class it was bound with;
// readRow depends on that when it compares the class with the type code.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

enum class OpenResult { Ok, NotAStore, Failed };

struct Opened {
    sqlite3* db = nullptr;
    std::map<std::string, Value> values;
    std::string problem;
};

// Extended result codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff is 11, SQLITE_CORRUPT. Without the mask such a code would count as an ordinary
// failure and the file would not be moved aside.
bool isNotAStoreCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Runs constant SQL and returns the first column of the first row ("" when none).
int queryText(sqlite3* db, const char* sql, std::string* out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        // The text belongs to the statement, so it is copied out before the finalize below. Both a
        // row and no row are turned into SQLITE_OK, which lets callers test for one code.
        const unsigned char* t = sqlite3_column_text(st, 0);
        if (out) *out = t ? reinterpret_cast<const char*>(t) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        if (out) out->clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc;
}

// Reads the message from the connection when there is one, so it must run before the connection is
// closed. The code decides whether the caller may move the file aside.
OpenResult fail(Opened& o, int rc, const std::string& what) {
    o.problem = what + ": " + (o.db ? sqlite3_errmsg(o.db) : sqlite3_errstr(rc));
    return isNotAStoreCode(rc) ? OpenResult::NotAStore : OpenResult::Failed;
}

// Our table exactly: key (the primary key), type, value.
bool hasOurSchema(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    // A missing table gives no rows rather than an error, so it fails the count of three below.
    // `pk` is 1 for the first primary key column and 0 for a column outside the key.
    if (sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs')", -1, &st, nullptr) != SQLITE_OK)
        return false;
    std::map<std::string, int> columns;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(st, 0);
        columns[name ? reinterpret_cast<const char*>(name) : ""] = sqlite3_column_int(st, 1);
    }
    sqlite3_finalize(st);
    return columns.size() == 3 && columns.count("key") && columns["key"] == 1 && columns.count("type") &&
           columns.count("value");
}

// One row into a value; false for a row no writer of ours could have made.
bool readRow(sqlite3_stmt* st, Value& v) {
    int type = sqlite3_column_int(st, 1);
    // Taken before the value is read, because a converting column read can change what SQLite
    // reports as the type.
    int storage = sqlite3_column_type(st, 2);
    if (type == kInt && storage == SQLITE_INTEGER) {
        sqlite3_int64 n = sqlite3_column_int64(st, 2);
        // SQLite integers are 64-bit. A stored 3000000000 is rejected here instead of being cut
        // down to a wrong int.
        if (n < INT_MIN || n > INT_MAX) return false;
        v.type = Type::Int;
        v.i = int(n);
        return true;
    }
    if (type == kFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        v.type = Type::Float;
        v.f = float(sqlite3_column_double(st, 2));
        return true;
    }
    if (type == kString && storage == SQLITE_TEXT) {
        const unsigned char* t = sqlite3_column_text(st, 2);
        v.type = Type::String;
        // The explicit byte count keeps any zero bytes inside the string. The count is asked for
        // after the text, so it refers to the UTF-8 form.
        v.s.assign(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(st, 2)));
        return true;
    }
    return false;
}

// Fills `o.values` row by row. A malformed row is skipped, not fatal, and stays in the file until
// its key is set again or everything is cleared.
OpenResult loadRows(Opened& o) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(o.db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) return fail(o, rc, "reading the keys");
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT) continue;
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), size_t(sqlite3_column_bytes(st, 0)));
        Value v;
        if (readRow(st, v))
            o.values[key] = std::move(v);
        else
            LOG_WARN("preferences: ignoring the malformed value of \"" << key << "\"");
    }
    sqlite3_finalize(st);
    // The loop also ends on an error, perhaps after some rows, so only SQLITE_DONE proves that the
    // whole table was read.
    return rc == SQLITE_DONE ? OpenResult::Ok : fail(o, rc, "reading the keys");
}

// A file that does not exist is left alone: `stat` fails and nothing happens.
void restrictToOwner(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 0777) != 0600) ::chmod(path.c_str(), 0600);
}

// Whatever the result, `o.db` may hold an open connection that the caller must close. NotAStore
// lets the caller rename the file, so it is kept for bad content; trouble with access or locking
// gives Failed.
OpenResult tryOpen(const std::string& path, Opened& o) {
    // Create the file ourselves so it is owner-only from its first byte; SQLite gives the -wal
    // and -shm files the mode of the database file.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        o.problem = std::string("cannot open: ") + std::strerror(errno);
        return OpenResult::Failed;
    }
    struct stat st {};
    // The mode given to `open` applies only to a file it creates, so an existing file with wider
    // rights is narrowed here.
    if (::fstat(fd, &st) == 0 && (st.st_mode & 0777) != 0600) ::fchmod(fd, 0600);
    ::close(fd);

    // Opened only after our own descriptor is closed: closing any descriptor of a file drops the
    // process's POSIX locks on it, including those SQLite would hold. No create flag is needed,
    // since the file exists by now and an empty one is a valid empty database.
    int rc = sqlite3_open_v2(path.c_str(), &o.db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) return fail(o, rc, "open");
    sqlite3_extended_result_codes(o.db, 1);
    // Waits up to 1000 ms for another connection's lock before giving up with a busy error.
    sqlite3_busy_timeout(o.db, 1000);

    std::string check;
    // SQLite opens files lazily, so this is the first real read; a file that is no database at all
    // is found out here, not at the open.
    if ((rc = queryText(o.db, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(o, rc, "check");
    if (check != "ok") {
        o.problem = "damaged (" + check + ")";
        return OpenResult::NotAStore;
    }
    // Only reads until the file is known to be ours, so a file moved aside stays as it was.
    std::string tables;
    // Indexes are counted too: our own file gives "2", the table and the automatic index of its
    // text key. Only "0", an empty database, leads to creating the table.
    if ((rc = queryText(o.db, "SELECT count(*) FROM sqlite_master", &tables)) != SQLITE_OK)
        return fail(o, rc, "schema");
    if (tables != "0" && !hasOurSchema(o.db)) {
        o.problem = "a database of another schema";
        return OpenResult::NotAStore;
    }
    std::string mode;
    if ((rc = queryText(o.db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(o, rc, "journal");
    if (mode != "wal") {
        o.problem = "cannot use a WAL journal (" + mode + ")";
        return OpenResult::Failed;
    }
    // Full sync on every commit: a save is on disk before `save` returns.
    if ((rc = queryText(o.db, "PRAGMA synchronous=FULL", nullptr)) != SQLITE_OK) return fail(o, rc, "sync mode");
    if (tables == "0") {
        if ((rc = sqlite3_exec(o.db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(o, rc, "create");
    }
    OpenResult r = loadRows(o);
    // Done after the load, when WAL access has created these files; ones left by an earlier run
    // may have kept wider rights.
    restrictToOwner(path + "-wal");
    restrictToOwner(path + "-shm");
    return r;
}

bool existsAny(const std::string& path);
void closeDb(sqlite3*& db);

// A store that cannot be written (a read-only folder or file) is still read, so the player's
// progress shows; nothing is saved then. Read-only first: that also reads what a process killed
// before its journal was folded back left in the -wal file. Where SQLite cannot share the journal
// without writing (no -shm file and no right to make one, as after a clean close, when the journal
// is empty anyway) the file is opened immutable: no journal, no lock file.
bool loadReadOnly(const std::string& path, Opened& o) {
    if (!existsAny(path)) return false;
    std::string uri = "file:";
    for (char c : path) {
        // In a URI `?` starts the parameters, `#` a fragment and `%` an escape, so a folder named
        // "a#b" becomes "a%23b". Three characters and the terminator fill `hex` exactly.
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    for (const char* how : {"?mode=ro", "?immutable=1"}) {
        // Fresh for each mode, so rows read before a failed first attempt do not leak into the
        // second.
        Opened attempt;
        if (sqlite3_open_v2((uri + how).c_str(), &attempt.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
            hasOurSchema(attempt.db) && loadRows(attempt) == OpenResult::Ok) {
            // Hands the connection over with the rows; the caller closes it.
            o = std::move(attempt);
            return true;
        }
        // SQLite usually returns a handle even when opening fails, and it still has to be closed.
        closeDb(attempt.db);
    }
    return false;
}

// Nulls the caller's pointer, so a second call is harmless and `isOpen` reports the change.
void closeDb(sqlite3*& db) {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

bool existsAny(const std::string& path) {
    struct stat st {};
    // `lstat` looks at the link itself, so a dangling symlink also counts as a name in use.
    return ::lstat(path.c_str(), &st) == 0;
}

// Keeps the unreadable file for a later look instead of deleting the player's data. Its journal
// goes with it: left behind, SQLite would replay it into the fresh store.
void moveAside(const std::string& path, const std::string& problem) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm {};
    ::localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string target = path + ".corrupt-" + stamp;
    // `rename` silently replaces an existing target, so a second move within the same second gets
    // "-2", the next "-3".
    for (int n = 2; existsAny(target); ++n) target = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    // The database goes first: if it cannot be moved, its journal stays beside it and `open` ends
    // up reading or ignoring the file in place.
    if (::rename(path.c_str(), target.c_str()) != 0) {
        LOG_ERROR("preferences: " << path << " is unusable (" << problem << ") and cannot be moved aside: "
                                  << std::strerror(errno));
        return;
    }
    // SQLite finds a journal by appending its suffix to the database name, so the moved pair still
    // belongs together. The -shm file is only an index that can be rebuilt from the -wal.
    for (const char* journal : {"-wal", "-journal"})
        if (existsAny(path + journal)) ::rename((path + journal).c_str(), (target + journal).c_str());
    ::unlink((path + "-shm").c_str());
    LOG_WARN("preferences: " << path << " is not a preference store (" << problem << "); moved aside to "
                             << target << " and starting a fresh store");
}

bool exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    LOG_ERROR("preferences: " << sql << " failed: " << sqlite3_errmsg(db));
    return false;
}

bool stepOnce(sqlite3* db, sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    // Reset and unbound on failure as well, so the statement can be reused and keeps no pointer to
    // strings that writeDirty bound without copying.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc == SQLITE_DONE) return true;
    LOG_ERROR("preferences: write failed: " << sqlite3_errmsg(db));
    return false;
}

// Must run inside the transaction that `save` begins. The erase-all comes before the keys, so
// values set after `deleteAll` survive it. Stops at the first failure and leaves the rollback to
// `save`.
bool writeDirty(Store& s) {
    if (s.clearPending && !exec(s.db, "DELETE FROM prefs")) return false;
    for (const std::string& key : s.dirty) {
        auto it = s.values.find(key);
        sqlite3_stmt* st = it == s.values.end() ? s.erase : s.upsert;
        // SQLITE_STATIC means SQLite does not copy the bytes. The key lives in `dirty` and the
        // value in `values`, and neither changes before stepOnce clears the bindings.
        sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (it != s.values.end()) {
            const Value& v = it->second;
            switch (v.type) {
            case Type::Int: sqlite3_bind_int(st, 2, kInt); sqlite3_bind_int(st, 3, v.i); break;
            case Type::Float: sqlite3_bind_int(st, 2, kFloat); sqlite3_bind_double(st, 3, double(v.f)); break;
            default: sqlite3_bind_int(st, 2, kString); sqlite3_bind_text(st, 3, v.s.data(), int(v.s.size()), SQLITE_STATIC);
            }
        }
        if (!stepOnce(s.db, st)) return false;
    }
    return true;
}

void set(const std::string& key, Value v) {
    auto& s = store();
    s.values[key] = std::move(v);
    s.dirty.insert(key);
}

// A value of another type counts as absent; nothing is converted. The pointer leads into the map,
// so use it before the entry is changed or erased.
const Value* find(const std::string& key, Type type) {
    auto& s = store();
    auto it = s.values.find(key);
    return it != s.values.end() && it->second.type == type ? &it->second : nullptr;
}

} // namespace

bool Preferences::open(const std::string& folder) {
    // Saves and releases a store that is already open. Changes it could not save stay dirty and
    // are merged into the store opened below.
    close();
    auto& s = store();
    Files::createFolder(folder, 0700);
    const std::string path = folder + "/prefs.sqlite";
    Opened o;
    OpenResult r = tryOpen(path, o);
    // Only a file judged not to be a store is replaced, and only once. The connection is closed
    // before the rename, and `o` is reset so nothing of the first attempt remains.
    if (r == OpenResult::NotAStore) {
        closeDb(o.db);
        moveAside(path, o.problem);
        o = Opened{};
        r = tryOpen(path, o);
    }
    if (r != OpenResult::Ok) {
        closeDb(o.db);
        Opened ro;
        if (loadReadOnly(path, ro)) {
            for (auto& [key, value] : ro.values)
                if (!s.dirty.count(key)) s.values[key] = value;
            LOG_ERROR("preferences: cannot write " << path << " (" << o.problem
                                                   << "); progress is read from it but not saved");
        } else {
            LOG_ERROR("preferences: cannot open " << path << " (" << o.problem << "); keeping preferences in memory only");
        }
        closeDb(ro.db);
        return false;
    }
    // ?1, ?2 and ?3 are the key, type and value positions that writeDirty binds. The replace
    // relies on `key` being the primary key.
    if (sqlite3_prepare_v2(o.db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &s.upsert,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(o.db, "DELETE FROM prefs WHERE key = ?1", -1, &s.erase, nullptr) != SQLITE_OK) {
        LOG_ERROR("preferences: cannot prepare statements: " << sqlite3_errmsg(o.db));
        // Finalizing a null statement does nothing, so this covers a failure of either prepare.
        sqlite3_finalize(s.upsert);
        sqlite3_finalize(s.erase);
        s.upsert = s.erase = nullptr;
        closeDb(o.db);
        return false;
    }
    // Writes made before the store was open are kept and saved with the next save.
    std::map<std::string, Value> merged = s.clearPending ? std::map<std::string, Value>{} : std::move(o.values);
    // With coins=10 and gems=3 in the file and coins set to 25 beforehand, the result is coins=25
    // and gems=3, with coins still dirty. After a pending erase-all the loaded rows are dropped,
    // as the next save deletes them.
    for (const std::string& key : s.dirty) {
        auto it = s.values.find(key);
        if (it == s.values.end())
            merged.erase(key);
        else
            merged[key] = it->second;
    }
    s.values = std::move(merged);
    // Set only once nothing can fail any more, so each early return above leaves the store in
    // memory-only mode.
    s.db = o.db;
    s.path = path;
    return true;
}

void Preferences::close() {
    auto& s = store();
    if (!s.db) return;
    // Needs the prepared statements, so it comes before they are finalized. The values stay in
    // memory for later reads.
    save();
    sqlite3_finalize(s.upsert);
    sqlite3_finalize(s.erase);
    s.upsert = s.erase = nullptr;
    closeDb(s.db);
    s.path.clear();
}

bool Preferences::isOpen() { return store().db != nullptr; }

int Preferences::getInt(const std::string& key, int defaultValue) {
    const Value* v = find(key, Type::Int);
    return v ? v->i : defaultValue;
}

float Preferences::getFloat(const std::string& key, float defaultValue) {
    const Value* v = find(key, Type::Float);
    return v ? v->f : defaultValue;
}

std::string Preferences::getString(const std::string& key, const std::string& defaultValue) {
    const Value* v = find(key, Type::String);
    return v ? v->s : defaultValue;
}

void Preferences::setInt(const std::string& key, int value) { set(key, Value{Type::Int, value, 0, {}}); }
void Preferences::setFloat(const std::string& key, float value) { set(key, Value{Type::Float, 0, value, {}}); }
void Preferences::setString(const std::string& key, const std::string& value) {
    set(key, Value{Type::String, 0, 0, value});
}

bool Preferences::hasKey(const std::string& key) { return store().values.count(key) != 0; }

void Preferences::deleteKey(const std::string& key) {
    auto& s = store();
    // An absent key is not marked, so it causes no write.
    if (s.values.erase(key)) s.dirty.insert(key);
}

void Preferences::deleteAll() {
    auto& s = store();
    s.values.clear();
    // The pending whole-table delete covers every earlier change, so single keys need no record.
    s.dirty.clear();
    // Before open there is no file to clear; the file opened later keeps its rows.
    if (!s.db) return;
    // Set before saving, so if the save fails the erase stays pending and the next one retries it.
    s.clearPending = true;
    save();
}

void Preferences::save() {
    auto& s = store();
    if (!s.db || (s.dirty.empty() && !s.clearPending)) return;
    // Takes the write lock at once, so a busy database fails here, before any row is touched.
    if (!exec(s.db, "BEGIN IMMEDIATE")) return;
    if (!writeDirty(s) || !exec(s.db, "COMMIT")) {
        // Run without the logging helper and with its result ignored: after some errors SQLite has
        // already rolled back, and this then fails harmlessly.
        sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
        LOG_ERROR("preferences: save to " << s.path << " failed; the changes stay in memory");
        return;
    }
    // Only a committed transaction gets here; until then the marks are what lets a later save try
    // again.
    s.dirty.clear();
    s.clearPending = false;
}

Preferences::Type Preferences::typeOf(const std::string& key) {
    auto& s = store();
    auto it = s.values.find(key);
    return it == s.values.end() ? Type::None : it->second.type;
}

std::vector<std::string> Preferences::keys() {
    std::vector<std::string> out;
    // Map order is byte order, so "Z" comes before "a".
    for (const auto& [key, value] : store().values) out.push_back(key);
    return out;
}

} // namespace sky

/*
 * Checks the key-value store against real SQLite files: values and types, deletion, crashes,
 * foreign or damaged files, file modes and folders that cannot be written. Preferences is one
 * static store with its values in memory, so tests imitate a restart by closing it, emptying
 * memory and opening the folder again. Values already in memory win over the file on open, which
 * is why that emptying must come before each check of what was really stored. Tests that need a
 * killed process or a read-only mount fork a child and judge it by its exit status.
 */
#include "engine/platform/Preferences.h"

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using sky::Preferences;
using Type = sky::Preferences::Type;

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Log::setEcho(false);
        sky::Log::clearCaptured();
        // Another test in the same process may have left values in memory, and these would win
        // over the file at the next open.
        forget();
    }
    void TearDown() override {
        forget();
        sky::Log::setEcho(true);
    }
    // Closes the store and empties memory, as a new process would start.
    static void forget() {
        // Closing has to come first. It also writes unsaved changes to the file, and deleteAll()
        // on an open store would erase the very data the test wants to read back.
        Preferences::close();
        Preferences::deleteAll();
    }
    void reopen() {
        forget();
        ASSERT_TRUE(Preferences::open(dir_.path()));
    }
    std::string storePath() const { return dir_ / "prefs.sqlite"; }
    // rfind() with position 0 matches only at the start of the name. What follows the prefix is
    // left open.
    std::vector<std::string> movedAside() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(dir_.path()))
            if (e.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) names.push_back(e.path());
        return names;
    }
    // A missing file gives 0, so a check for 0600 fails on it instead of passing unseen.
    static unsigned modeOf(const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
    }
    // Uses a connection of its own to put content in the file that Preferences would not write, so
    // the store is closed, or not yet opened, when this runs. A missing file is created. It
    // returns void because the ASSERT macros need that.
    static void runSql(const std::string& path, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    sky::test::TempDir dir_;
};

TEST_F(PreferencesTest, EveryTypeRoundTripsThroughTheFile) {
    // Pasted into an SQL string, this key would close the quote and drop the table.
    const std::string tricky = "x'); DROP TABLE prefs; --";
    ASSERT_TRUE(Preferences::open(dir_.path()));
    Preferences::setInt("coins", 123456);
    Preferences::setInt("quality", -1);
    Preferences::setInt("min", INT_MIN);
    Preferences::setInt("max", INT_MAX);
    Preferences::setFloat("cp5-time", 61.37f);
    Preferences::setFloat("tiny", 1e-30f);
    Preferences::setString("secfirstlaunch", "252460800.5");
    Preferences::setString("empty", "");
    // The length counts bytes, not characters: 41 up to and including the "!", then the NUL and
    // one letter after it. Without it the string would end at the NUL.
    Preferences::setString("toast", std::string("你获得 <color=orange>3 复活</color>!\0end", 43));
    Preferences::setInt(tricky, 7);
    // The second write replaces both value and type, so the key keeps one entry and counts once
    // among the 11 keys below.
    Preferences::setString("changes-type", "text");
    Preferences::setInt("changes-type", 5);
    Preferences::save();
    reopen();

    EXPECT_EQ(Preferences::getInt("coins"), 123456);
    EXPECT_EQ(Preferences::getInt("quality"), -1);
    EXPECT_EQ(Preferences::getInt("min"), INT_MIN);
    EXPECT_EQ(Preferences::getInt("max"), INT_MAX);
    EXPECT_EQ(Preferences::getFloat("cp5-time"), 61.37f) << "floats come back bit for bit";
    EXPECT_EQ(Preferences::getFloat("tiny"), 1e-30f);
    EXPECT_EQ(Preferences::getString("secfirstlaunch"), "252460800.5");
    // The default differs from the stored value, which tells a stored empty string from a missing
    // key.
    EXPECT_EQ(Preferences::getString("empty", "default"), "");
    EXPECT_EQ(Preferences::getString("toast"), std::string("你获得 <color=orange>3 复活</color>!\0end", 43));
    EXPECT_EQ(Preferences::getInt(tricky), 7) << "keys are bound, never pasted into SQL";
    EXPECT_EQ(Preferences::typeOf("changes-type"), Type::Int);
    EXPECT_EQ(Preferences::typeOf("coins"), Type::Int);
    EXPECT_EQ(Preferences::typeOf("cp5-time"), Type::Float);
    EXPECT_EQ(Preferences::typeOf("empty"), Type::String);
    EXPECT_EQ(Preferences::keys().size(), 11u);
}

TEST_F(PreferencesTest, AbsentKeysAndOtherTypesGiveTheDefault) {
    ASSERT_TRUE(Preferences::open(dir_.path()));
    EXPECT_EQ(Preferences::getInt("stars", 3), 3);
    EXPECT_EQ(Preferences::getInt("stars"), 0);
    EXPECT_EQ(Preferences::getFloat("gps_highscore", 30.5f), 30.5f);
    EXPECT_EQ(Preferences::getString("secfirstlaunch", "0"), "0");
    EXPECT_FALSE(Preferences::hasKey("stars"));
    EXPECT_EQ(Preferences::typeOf("stars"), Type::None);

    Preferences::setInt("coins", 9);
    // The stored 9 is not converted to 9.0f, and the string "9" further down is not parsed as a
    // number: a getter answers only for its own type.
    EXPECT_EQ(Preferences::getFloat("coins", 1.5f), 1.5f);
    EXPECT_EQ(Preferences::getString("coins", "none"), "none");
    Preferences::setString("name", "9");
    EXPECT_EQ(Preferences::getInt("name", -4), -4);
    EXPECT_TRUE(sky::Log::captured().empty()) << "a type mismatch is not worth a log line";
}

TEST_F(PreferencesTest, DeleteKeyAndEraseAllReachTheFile) {
    ASSERT_TRUE(Preferences::open(dir_.path()));
    for (const char* key : {"coins", "stars", "car-3", "bestcp"}) Preferences::setInt(key, 1);
    Preferences::save();
    // "stars" is already in the file by now, so the second save must remove a row and not merely
    // leave one out.
    Preferences::deleteKey("stars");
    Preferences::save();
    reopen();
    // Keys come back sorted, not in the order in which they were set.
    EXPECT_EQ(Preferences::keys(), (std::vector<std::string>{"bestcp", "car-3", "coins"}));

    // Never saved before the erase, so it must not turn up through a later save either.
    Preferences::setInt("unsaved", 1);
    Preferences::deleteAll(); // saved at once: no save call needed
    EXPECT_TRUE(Preferences::keys().empty());
    Preferences::setInt("after", 2); // a store still usable after erasing
    Preferences::save();
    reopen();
    EXPECT_EQ(Preferences::keys(), std::vector<std::string>{"after"});
}

TEST_F(PreferencesTest, WritesMadeBeforeOpenWinOverTheFile) {
    ASSERT_TRUE(Preferences::open(dir_.path()));
    Preferences::setInt("coins", 1);
    Preferences::setInt("stars", 1);
    // No save() was called, so the close inside is what puts both values in the file.
    forget();
    Preferences::setInt("coins", 2); // memory only
    EXPECT_FALSE(Preferences::isOpen());
    // Opening merges the two: "stars" exists only in the file and is loaded, while "coins" keeps
    // the 2 from memory over the 1 in the file.
    ASSERT_TRUE(Preferences::open(dir_.path()));
    EXPECT_EQ(Preferences::getInt("coins"), 2);
    EXPECT_EQ(Preferences::getInt("stars"), 1);
    // Puts the merged values into the file, so the 2 is still there after the reopen.
    Preferences::save();
    reopen();
    EXPECT_EQ(Preferences::getInt("coins"), 2);
}

TEST_F(PreferencesTest, SavedValuesSurviveTheProcessBeingKilled) {
    int ready[2];
    // The child sends one byte once its save has returned, so the parent cannot kill it too early.
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        bool ok = Preferences::open(dir_.path());
        Preferences::setInt("coins", 4242);
        Preferences::setFloat("cp13-time", 95.5f);
        Preferences::setString("secfirstlaunch", "314159265");
        Preferences::save();
        Preferences::setInt("stars", 99); // never saved: lost with the process
        // A failed check in the child would not reach the parent's test result, so the outcome of
        // open() travels as a letter.
        char answer = ok ? 'y' : 'n';
        if (write(ready[1], &answer, 1) != 1) _exit(1);
        for (;;) pause(); // killed here, before any close or exit handler
    }
    // With this copy of the write end closed, read() returns 0 if the child dies without
    // answering, instead of blocking forever.
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Death by this signal proves that no exit handler or close had a chance to finish the save.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_EQ(answer, 'y');

    ASSERT_TRUE(Preferences::open(dir_.path()));
    EXPECT_EQ(Preferences::getInt("coins"), 4242);
    EXPECT_EQ(Preferences::getFloat("cp13-time"), 95.5f);
    EXPECT_EQ(Preferences::getString("secfirstlaunch"), "314159265");
    EXPECT_FALSE(Preferences::hasKey("stars"));
    EXPECT_TRUE(movedAside().empty());
}

TEST_F(PreferencesTest, AFileThatIsNoStoreIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const std::string& path) {
             std::vector<uint8_t> junk;
             // A fixed pattern, cut to one byte each: 11, 48, 85 and so on, with 270 at i = 7
             // becoming 14. It does not start with the header of an SQLite file.
             for (int i = 0; i < 5000; ++i) junk.push_back(uint8_t(i * 37 + 11));
             ASSERT_TRUE(sky::Files::writeAllBytes(path, junk));
         }},
        {"another program's database",
         [](const std::string& path) { runSql(path, "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 1);"); }},
        {"a prefs table of another shape",
         [](const std::string& path) { runSql(path, "CREATE TABLE prefs(k TEXT, v TEXT); INSERT INTO prefs VALUES('coins', '5');"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder per case, because a file moved aside by one case would be counted in the next.
        sky::test::TempDir dir;
        const std::string path = dir / "prefs.sqlite";
        c.make(path);
        // Read before open(), which renames the file, so that the copy moved aside can be compared
        // byte for byte.
        auto original = sky::Files::readAllBytes(path);
        ASSERT_TRUE(original);
        sky::Log::clearCaptured();

        ASSERT_TRUE(Preferences::open(dir.path()));
        EXPECT_TRUE(sky::Log::contains("moved aside"));
        EXPECT_TRUE(Preferences::keys().empty());
        std::vector<std::string> aside;
        for (auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(sky::Files::readAllBytes(aside[0]), original) << "the old file is kept as it was";

        Preferences::setInt("coins", 77);
        Preferences::save();
        forget();
        // Otherwise the message from the first open would still be there and fail the last check.
        sky::Log::clearCaptured();
        ASSERT_TRUE(Preferences::open(dir.path()));
        EXPECT_EQ(Preferences::getInt("coins"), 77);
        EXPECT_FALSE(sky::Log::contains("moved aside")) << "the fresh store is a store";
        // Closes the store before its folder is removed, and empties memory so that "coins" does
        // not show up among the keys of the next case.
        forget();
    }
}

TEST_F(PreferencesTest, MalformedRowsGiveDefaultsAndTheRestLoads) {
    ASSERT_TRUE(Preferences::open(dir_.path()));
    Preferences::setInt("coins", 10);
    // Writes "coins" and closes the store, so the SQL below works on a valid file with nothing
    // else connected.
    forget();
    // Each row is a key, a type number and a value. "stars" pairs its type with text that is no
    // number, "odd" has a type outside the known ones, and "huge" holds 5000000000, past INT_MAX
    // (2147483647).
    runSql(storePath(), "INSERT INTO prefs VALUES('stars', 1, 'three'); INSERT INTO prefs VALUES('odd', 9, 1);"
                        "INSERT INTO prefs VALUES('huge', 1, 5000000000);");
    ASSERT_TRUE(Preferences::open(dir_.path()));
    EXPECT_EQ(Preferences::getInt("coins"), 10);
    EXPECT_EQ(Preferences::getInt("stars", 3), 3);
    EXPECT_EQ(Preferences::getInt("huge", -1), -1);
    EXPECT_FALSE(Preferences::hasKey("odd"));
    EXPECT_TRUE(sky::Log::contains("malformed"));
    // Bad rows are skipped one by one; they are no reason to give up a file whose table has the
    // right shape.
    EXPECT_TRUE(movedAside().empty());
}

TEST_F(PreferencesTest, StoreFilesAreReadableByTheOwnerOnly) {
    // This mask alone would let new files be readable by all (0666 becomes 0644), so 0600 has to
    // come from the store itself. The mask belongs to the whole process and is put back at the
    // end.
    mode_t old = umask(022);
    ASSERT_TRUE(Preferences::open(dir_.path()));
    Preferences::setInt("coins", 1);
    Preferences::save();
    // Checked while the store is open, since a clean close removes the two journal files.
    for (const char* suffix : {"", "-wal", "-shm"}) EXPECT_EQ(modeOf(storePath() + suffix), 0600u) << suffix;

    forget();
    chmod(storePath().c_str(), 0644); // e.g. restored from a backup
    ASSERT_TRUE(Preferences::open(dir_.path()));
    EXPECT_EQ(modeOf(storePath()), 0600u);
    EXPECT_EQ(Preferences::getInt("coins"), 1);
    umask(old);
}

TEST_F(PreferencesTest, AnUnusableFolderLeavesAStoreInMemory) {
    // A plain file in place of the folder makes open() fail for the superuser too, whom file modes
    // would not stop.
    const std::string notAFolder = dir_ / "file";
    ASSERT_TRUE(sky::Files::writeAllBytes(notAFolder, {1}));
    EXPECT_FALSE(Preferences::open(notAFolder));
    EXPECT_FALSE(Preferences::isOpen());
    Preferences::setInt("coins", 3);
    Preferences::save();
    EXPECT_EQ(Preferences::getInt("coins"), 3);
    EXPECT_TRUE(sky::Log::contains("memory only"));
}

TEST_F(PreferencesTest, AStoreThatCannotBeWrittenIsStillRead) {
    // Cleanly closed, the journal is folded back into the file; a process killed after its save
    // leaves the saved values in the -wal journal beside it.
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "saved by a process that was then killed" : "closed cleanly");
        forget();
        // The second round must not find the store of the first, or its values could come from
        // there.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(storePath() + suffix);
        // Shared by both rounds so that they differ only in how the writer ends. The result is
        // returned, not asserted, because one caller is a forked child.
        auto write = [&] {
            bool ok = Preferences::open(dir_.path());
            Preferences::setInt("coins", 3350);
            Preferences::setInt("bestcp", 13);
            Preferences::save();
            return ok;
        };
        if (killed) {
            pid_t writer = fork();
            ASSERT_GE(writer, 0);
            if (writer == 0) {
                // The signal carries the answer: SIGKILL if the store had opened, SIGTERM if not,
                // and the parent accepts only the first.
                bool ok = write();
                ::kill(getpid(), ok ? SIGKILL : SIGTERM); // before any close folds the journal back
                _exit(1);
            }
            int ws = 0;
            ASSERT_EQ(waitpid(writer, &ws, 0), writer);
            ASSERT_TRUE(WIFSIGNALED(ws) && WTERMSIG(ws) == SIGKILL);
            // Shows that the journal was really left behind; without it this round would only
            // repeat the clean one.
            ASSERT_TRUE(std::filesystem::exists(storePath() + "-wal"));
        } else {
            ASSERT_TRUE(write());
            forget();
        }
        // In a child: the folder made read-only (a read-only mount, since the superuser writes
        // through file modes), then the store opened as at start-up.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string d = dir_.path();
            if (geteuid() == 0) {
                // The mount changes stay in a namespace of the child's own, made private so that
                // nothing spreads to the system. The folder is bound onto itself first because a
                // read-only flag takes effect only when that bind is remounted.
                if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                    mount(d.c_str(), d.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                    mount(nullptr, d.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                    _exit(77);
            } else if (chmod(storePath().c_str(), 0400) != 0 || chmod(d.c_str(), 0500) != 0) {
                // 77 means the read-only folder could not be set up, which the parent turns into a
                // skip, not a failure.
                _exit(77);
            }
            // Reports false for a store that can only be read, although its values are loaded.
            bool opened = Preferences::open(d);
            bool read = Preferences::getInt("coins") == 3350 && Preferences::getInt("bestcp") == 13;
            Preferences::setInt("coins", 1);
            Preferences::save(); // nowhere to go: stays in memory
            // The log lines and the changed value exist only in this child's memory, so they are
            // judged here and passed on as an exit code. _exit() leaves out the handlers and
            // buffers copied from the test process.
            _exit(!opened && read && sky::Log::contains("not saved") ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Put back before any check can leave the test, or the next round could not write and the
        // temporary folder could not be cleared.
        chmod(storePath().c_str(), 0600);
        chmod(dir_.path().c_str(), 0700);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot make a read-only folder here";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the read-only store was not read";
        ASSERT_TRUE(Preferences::open(dir_.path()));
        // Memory was empty before this open, so 3350 comes from the file, and the 1 set by the
        // child never got there.
        EXPECT_EQ(Preferences::getInt("coins"), 3350) << "the file is unchanged";
    }
}

} // namespace

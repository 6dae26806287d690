#pragma once
// The preference store: int, float and string values under text keys, kept in
// `prefs.sqlite` in the persistent data folder (SQLite, WAL). Reads come from memory; writes
// mark the key dirty; `save` commits the dirty keys in one transaction with full sync, so a crash
// after a save loses nothing. A file that cannot be opened as the store is moved aside with a log
// line and a fresh store starts. Before `open` the store works in memory only; writes made then
// are kept over the rows `open` loads and saved with the next `save`.
//
// Use (main thread only):
//     Preferences::open(Application::persistentDataPath());   // once at start-up
//     int coins = Preferences::getInt("coins", 0);              // absent or another type: default
//     Preferences::setInt("coins", coins + 10);
//     Preferences::save();                                      // after economy changes
// Values are 32-bit ints, floats and UTF-8 strings; a key holds one type at a time (the last set).
#include <string>
#include <vector>

namespace sky {

class Preferences {
public:
    /// Opens (or creates, owner-readable only) `<folder>/prefs.sqlite`. Returns false only when
    /// even a fresh store cannot be created; the store then keeps working in memory.
    static bool open(const std::string& folder);
    /// Saves and closes; later reads and writes work in memory until the next open.
    static void close();
    static bool isOpen();

    static int getInt(const std::string& key, int defaultValue = 0);
    static float getFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string getString(const std::string& key, const std::string& defaultValue = "");
    static void setInt(const std::string& key, int value);
    static void setFloat(const std::string& key, float value);
    static void setString(const std::string& key, const std::string& value);
    static bool hasKey(const std::string& key);
    static void deleteKey(const std::string& key);
    /// Clears every key, and every row of the open store (saved at once).
    static void deleteAll();
    /// Commits dirty keys durably.
    static void save();

    enum class Type { None, Int, Float, String };
    static Type typeOf(const std::string& key);
    /// Every key, sorted.
    static std::vector<std::string> keys();
};

} // namespace sky

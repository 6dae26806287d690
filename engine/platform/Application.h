#pragma once
// The running program: platform name, persistent data folder, settings from the command line
// and the environment.
//
// Use: app/ calls `setCommandLine(args)` first thing in main(); then
//     Application::setting("leaderboard-url", "SKYRUN_LEADERBOARD_URL")  // flag, else env, else nullopt
//     Application::hasFlag("headless")
//     Application::persistentDataPath()   // absolute, no trailing '/', created with mode 0700
#include <optional>
#include <string>
#include <vector>

namespace sky {

class Application {
public:
    /// "Linux" on desktop, "Android" on phones.
    static std::string platform();
    static bool isMobilePlatform() { return platform() == "Android"; }
    /// Folder for saved progress and painted textures: `--data-dir`, else SKYRUN_DATA_DIR, else
    /// $XDG_DATA_HOME/skyrun (~/.local/share/skyrun). Created on first use.
    static std::string persistentDataPath();
    /// Uses `dir` (made absolute, created 0700 when missing) from now on; "" forgets it so the
    /// next `persistentDataPath` resolves again from flags and environment.
    static void setPersistentDataPath(const std::string& dir);

    /// Remembers the command line so `setting` can read `--name value` / `--name=value` flags.
    static void setCommandLine(const std::vector<std::string>& args);
    /// A setting from the flag `--<flag>` (last one wins) or else the environment variable `env`
    /// (an empty value counts as unset). `flag` may be given with or without its "--".
    static std::optional<std::string> setting(const std::string& flag, const std::string& env);
    static bool hasFlag(const std::string& flag);
};

} // namespace sky

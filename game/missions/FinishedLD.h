#pragma once
// The online tally of players who finished the run in one go, out of all players. It reports a
// first run finished without a respawn (once per installation) and a new player, and fetches
// the two counts the loading and end screens show. Requests never block a frame; errors are
// logged and forgotten. Without a base address (a setting) it stays off and sends nothing.
#include "engine/core/Component.h"

#include <string>

class FinishedLD : public sky::Component {
public:
    int finishedLD_Finished = 0; // players who finished in one go, as last fetched
    int finishedLD_Player = 0;   // players, as last fetched
    std::string secretKey;       // the shared hash salt (15 characters), from a setting
    std::string addFinisehdURL;  // base + "krank/leaderboard/addfinished.php?"
    std::string getFinishedURL;  // base + "krank/leaderboard/getfinished.php"

    /// Settings read at creation: `--leaderboard-url` / SKYRUN_LEADERBOARD_URL (the base address,
    /// ending with "/") and `--leaderboard-key` / SKYRUN_LEADERBOARD_KEY.
    static constexpr const char* kUrlFlag = "leaderboard-url";
    static constexpr const char* kUrlEnv = "SKYRUN_LEADERBOARD_URL";
    static constexpr const char* kKeyFlag = "leaderboard-key";
    static constexpr const char* kKeyEnv = "SKYRUN_LEADERBOARD_KEY";

    void awake() override;
    void start() override;
    void onDestroy() override;

    /// A won run without respawn: reported once per installation.
    void SetNewFinished();
    void SetNewPlayer();
    void RefreshFinished();
    void AddFinisehd(int type);
    void GetFinished();
    static std::string Md5Sum(const std::string& text);

    /// Points the client at `baseUrl` (tests and settings); empty turns it off.
    void configure(const std::string& baseUrl, const std::string& key);
    bool enabled() const { return !getFinishedURL.empty(); }
    /// Applies a count response: "12|345" sets both (a part that is not a number gives 0); any
    /// other number of "|"-separated parts changes nothing.
    void applyCounts(const std::string& body);

private:
    bool canSend();
    sky::Routine report(int type);
    sky::Routine fetch();
    bool offLogged_ = false;
};

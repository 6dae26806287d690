#pragma once
// What the in-run screens ask of components outside the screens: the publisher's advert bridge,
// the finished-run leaderboard client, the on-foot character and scene loading. Each is a hook
// (like the controls' ControlTargets): `useDefaults` wires them to the real scene, tests swap
// single hooks for recorders, and an empty hook is skipped.
#include <functional>
#include <string>

struct ScreenLinks {
    // ---- advert bridge ----------------------------------------------------------------------
    std::function<std::string()> GetVersion; // distribution channel name ("Vivo" hides videos)
    std::function<void()> Ad2Func, Ad3Func;
    /// Asks for a rewarded video; `done` runs when it was watched to the end.
    std::function<void(std::function<void()> done)> CallVideoClick;
    std::function<bool()> RewardedVideoAvailable; // whether CallVideoClick can show one at all
    // ---- finished-run leaderboard --------------------------------------------------------------
    std::function<void()> RefreshFinished, SetNewFinished;
    std::function<int()> finishedCount, playerCount; // counts last fetched (0 until a fetch)
    // ---- the on-foot character -----------------------------------------------------------------
    std::function<void(bool getIn)> InputInteraction;
    // ---- scenes --------------------------------------------------------------------------------
    std::function<void(const std::string&)> loadScene;

    /// The set the game uses (process-wide, like Config).
    static ScreenLinks& game();
    void useDefaults();

    // Null-safe calls.
    std::string version() const { return GetVersion ? GetVersion() : std::string(); }
    bool isVivo() const { return version() == "Vivo"; }
    /// The loss screen offers a video for stars only where one can be shown, and not on Vivo.
    bool offersVideo() const { return !isVivo() && RewardedVideoAvailable && RewardedVideoAvailable(); }
    int finished() const { return finishedCount ? finishedCount() : 0; }
    int players() const { return playerCount ? playerCount() : 0; }
    void call(const std::function<void()>& f) const { if (f) f(); }
    void load(const std::string& scene) const { if (loadScene) loadScene(scene); }
};

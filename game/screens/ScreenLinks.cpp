#include "game/screens/ScreenLinks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/core/Config.h"

// The leaderboard client is another subsystem's; it is called once it is part of the build.
#if __has_include("game/missions/FinishedLD.h")
#include "game/missions/FinishedLD.h"
#define SKY_HAVE_FINISHED_LD 1
#endif

ScreenLinks& ScreenLinks::game() {
    static ScreenLinks links = [] {
        ScreenLinks l;
        l.useDefaults();
        return l;
    }();
    return links;
}

void ScreenLinks::useDefaults() {
    // No advert bridge on desktop: the channel is the plain one and the events only log.
    GetVersion = [] { return std::string("Skyrun"); };
    Ad2Func = [] { sky::Log::debug("advert: Ad2Func"); };
    Ad3Func = [] { sky::Log::debug("advert: Ad3Func"); };
    CallVideoClick = [](std::function<void()>) { sky::Log::info("advert: no rewarded video on this platform"); };
    RewardedVideoAvailable = [] { return false; };
#ifdef SKY_HAVE_FINISHED_LD
    RefreshFinished = [] { if (auto* f = Config::MyFinishedLD.get()) f->RefreshFinished(); };
    SetNewFinished = [] { if (auto* f = Config::MyFinishedLD.get()) f->SetNewFinished(); };
    finishedCount = [] { auto* f = Config::MyFinishedLD.get(); return f ? f->finishedLD_Finished : 0; };
    playerCount = [] { auto* f = Config::MyFinishedLD.get(); return f ? f->finishedLD_Player : 0; };
#else
    RefreshFinished = nullptr;
    SetNewFinished = nullptr;
    finishedCount = nullptr;
    playerCount = nullptr;
#endif
    InputInteraction = [](bool in) {
        if (auto* c = Config::MyCharacterGO.get()) c->sendMessage("InputInteraction", in ? 1 : 0);
    };
    loadScene = [](const std::string& name) { sky::SceneManager::loadScene(name); };
}

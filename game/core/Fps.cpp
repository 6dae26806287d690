#include "game/core/Fps.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/Config.h"
#include "game/core/ManageQuality.h"
#include "game/core/PrefKeys.h"
#include "game/screens/ManageDialog.h"

Fps::Fps() {
    bindMethod("onClick_FpsNo", [this] { onClick_FpsNo(); });
    bindMethod("onClick_FpsIncreasePerf", [this] { onClick_FpsIncreasePerf(); });
}

void Fps::start() {
    myQuality = gameObject().getComponent<ManageQuality>();
    countLowFps = 0;
    nbFPS = 0;
    lastTime = sky::Time::time();
}

void Fps::update() {
    const float now = sky::Time::time();
    if (now - lastTime < 1) {
        ++currentFPS;
        return;
    }
    if (Config::checkLowFps && currentFPS < Config::constLowFps && Config::Step == Config::stepInGame &&
        Config::Quality >= 0) {
        if (++countLowFps > 10) {
            Config::checkLowFps = false;
            PrefKeys::checklowfps.save(PrefKeys::checklowfps.get() + 1);
            ShowCheckFpsDialog();
        }
    }
    lastTime = now;
    nbFPS = currentFPS;
    currentFPS = 0;
}

namespace {
ManageDialog* dialogOnGuiManager() {
    auto* g = sky::GameObject::find("GuiManager");
    return g ? g->getComponent<ManageDialog>() : Config::MyManageDialog.get();
}
} // namespace

void Fps::ShowCheckFpsDialog() {
    if (auto* d = dialogOnGuiManager()) d->showPauseLowFps(true);
    Config::Step = Config::stepPauseLowFps;
    if (auto* all = Config::AllControl.get()) all->setActive(false);
    sky::AudioListener::pause = true;
    sky::Time::setTimeScale(0);
}

void Fps::HideCheckFpsDialog() {
    if (auto* d = dialogOnGuiManager()) d->showPauseLowFps(false);
    // The dialog only opens during play, with the car moving: back to play, like a resume.
    // Waiting in stepInGameButNotReady instead froze the clock while the car coasted on through
    // the next checkpoint, which then stored a split seconds too short as a record.
    Config::Step = Config::stepInGame;
    if (auto* all = Config::AllControl.get()) all->setActive(true);
    if (!Config::muteAll) sky::AudioListener::pause = false;
    sky::Time::setTimeScale(1);
}

void Fps::onClick_FpsIncreasePerf() {
    Config::Quality = -1;
    if (auto* q = myQuality.get()) q->SetQuality(0);
    HideCheckFpsDialog();
}

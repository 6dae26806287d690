/*
 * Queues the jingle, two rounds of fireworks and its own destruction as soon as it starts. The
 * queued names resolve to the methods bound in the constructor, so both spellings must match. The
 * back button and the timeout both end in onDestroy, which is where the dialog manager is told.
 */
#include "game/screens/Achievement.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/screens/ManageDialog.h"
#include "game/screens/ScreenLinks.h"

Achievement::Achievement() {
    bindMethod("PlayMusic", [this] {
        if (auto* a = gameObject().getComponent<sky::AudioSource>()) a->play();
    });
    bindMethod("ActiveF1", [this] { fire(0); });
    bindMethod("ActiveF2", [this] { fire(1); });
    bindMethod("ActiveF3", [this] { fire(2); });
}

void Achievement::start() {
    invoke("PlayMusic", 0);
    invoke("ActiveF1", 0.2f);
    invoke("ActiveF2", 0.5f);
    invoke("ActiveF3", 0.8f);
    invoke("ActiveF1", 1.2f);
    invoke("ActiveF2", 1.5f);
    invoke("ActiveF3", 1.8f);
    sky::GameObject::destroy(&gameObject(), kLifetime);
}

void Achievement::fire(int i) {
    sky::Ref<sky::GameObject> fw[3] = {Firework1, Firework2, Firework3};
    if (auto* g = fw[i].get()) {
        // Off and on again restarts the effect.
        g->setActive(false);
        g->setActive(true);
    }
    // Counts even when the firework object is missing, so the figure is launches due, not effects
    // seen.
    ++fired[i];
}

void Achievement::onDestroy() {
    if (auto* g = sky::GameObject::find("GuiManager"))
        if (auto* d = g->getComponent<ManageDialog>()) d->hideAchievment();
}

void Achievement::RetourBT() { sky::GameObject::destroy(&gameObject()); }

void Achievement::GarageBT() { ScreenLinks::game().load("Garage"); }

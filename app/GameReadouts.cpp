/*
 * Reads plain values out of the game's components and presses buttons on behalf of the JSON layer.
 * snapshot covers the run and the car, uiFacts one object, and click goes through the same control
 * lookup as uiFacts before it hands the press to UISystem.
 */
#include "app/GameReadouts.h"

#include "engine/core/Core.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ScreenTexture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UISystem.h"
#include "game/core/Config.h"
#include "game/core/PrefKeys.h"
#include "game/missions/CheckpointKrank.h"
#include "game/missions/MissionKrank.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarPhysics.h"

namespace sky::app {

// The run and the car are looked up separately, and either may be missing; its fields then keep
// their zero defaults. The best checkpoint comes from the preferences, so it is filled in even
// outside a run.
RunSnapshot GameStateProbe::snapshot() {
    RunSnapshot s;
    s.bestCheckpoint = PrefKeys::bestcp.get();
    if (MissionKrank* run = Config::MyKrank.get()) {
        if (CheckpointKrank* cp = run->CurrentCheck.get()) s.checkpoint = cp->CP;
        s.clock = run->currentTime;
        s.nos = run->Nos;
    }
    if (CarPhysics* car = Config::MyPlayer.get()) {
        s.hasCar = true;
        s.carPosition = car->transform().position();
        // A car without a controller still reports its position, with speed 0.
        if (CarController* drive = car->vehicleController) s.speedKmh = drive->speedKmh();
    }
    return s;
}

UiFacts GameStateProbe::uiFacts(GameObject& obj) {
    UiFacts f;
    f.activeInHierarchy = obj.activeInHierarchy();
    bool ui = obj.getComponent<UIElement>() != nullptr || obj.getComponent<ScreenTexture>() != nullptr;
    // For other objects only activeInHierarchy is filled in, which is what visibleOrActive ranks
    // them by.
    if (!ui) return f;
    f.isUi = true;
    f.visible = UISystem::isVisible(obj);
    if (auto* t = obj.getComponent<Text>()) {
        f.hasText = true;
        f.text = t->text();
    }
    Selectable* control = obj.getComponent<Selectable>();
    if (!control) control = obj.getComponentInParent<Selectable>();
    // The control may sit on a parent, so a label reports its button's state, but the label itself
    // must be visible too.
    f.interactable = control ? control->isInteractable() && f.visible : false;
    return f;
}

bool GameStateProbe::click(GameObject& obj, std::string& error) {
    if (!obj.activeInHierarchy()) {
        error = "'" + obj.transform().path() + "' is hidden";
        return false;
    }
    // A text's path presses the button that holds it.
    Selectable* control = obj.getComponent<Selectable>();
    if (!control) control = obj.getComponentInParent<Selectable>();
    if (!control) {
        error = "'" + obj.transform().path() + "' is not a button";
        return false;
    }
    // From here on the checks and messages concern the control, which may be a parent of the
    // object that was asked for.
    if (!UISystem::isVisible(control->gameObject())) {
        error = "'" + control->gameObject().transform().path() + "' is not visible";
        return false;
    }
    if (!control->isInteractable()) {
        error = "'" + control->gameObject().transform().path() + "' is not interactable";
        return false;
    }
    if (!UISystem::click(*control)) {
        error = "'" + control->gameObject().transform().path() + "' refused the press";
        return false;
    }
    return true;
}

} // namespace sky::app

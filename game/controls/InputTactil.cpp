#include "game/controls/InputTactil.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"
#include "game/controls/GuiPad.h"
#include "game/controls/GuiPadHorizontale.h"
#include "game/controls/GuiPadVertical.h"
#include "game/controls/GuiPadXY.h"
#include "game/controls/GuiSteerWheel.h"
#include "game/controls/InputGyro.h"
#include "game/controls/PlayerMove.h"

void InputTactil::StartMe() {
    ControlTargets& t = targets ? *targets : ControlTargets::game();
    PadSet p = t.pads ? t.pads() : PadSet{};
    padLeftPad = p.padLeftPad;
    padRightPad = p.padRightPad;
    padSteerPad = p.padSteerPad;
    padCharPad = p.padCharPad;
    padCenterPad = p.padCenterPad;
    inGyro = gameObject().getComponent<InputGyro>();
    if (auto* g = inGyro.get()) g->StartMe();
}

void InputTactil::feedTouches(bool car) {
    for (const sky::Touch& touch : sky::Input::touches()) {
        if (car) {
            if (auto* p = padLeftPad.get()) p->UpdateMe(touch);
            if (Config::PadMode == 1) {
                if (auto* p = padRightPad.get()) p->UpdateMe(touch);
            } else if (Config::PadMode == 2) {
                if (auto* p = padSteerPad.get()) p->UpdateMe(touch);
            }
        } else if (auto* p = padCharPad.get()) {
            p->UpdateMe(touch);
        }
        if (auto* p = padCenterPad.get()) p->UpdateMe(touch);
    }
}

void InputTactil::UpdateMe(PlayerMove& pm) {
    const bool car = Config::PlayerControl == Config::PlayerControlEnum::Car;
    if (car != wasCar_) {
        // The pads of the side just left are no longer fed: a finger lifted from them now
        // would never be seen, so they let go at the change.
        if (car) letGoOnFoot(pm);
        else letGoOfCar(pm);
        wasCar_ = car;
    }
    feedTouches(car);
    if (car && Config::PadMode == 0)
        if (auto* g = inGyro.get()) g->UpdateMe();

    if (!car) {
        if (auto* p = padCharPad.get(); p && p->status != Config::touchNone) {
            if (p->status == Config::touchUp) p->ResetPad();
            pm.CHAR_Forward(p->position.y);
            pm.CHAR_Turn(p->position.x);
            walkHeld_ = p->status != Config::touchNone;
        }
    } else {
        carCommands(pm);
    }
    lookCommands(pm);
}

void InputTactil::carCommands(PlayerMove& pm) {
    if (auto* p = padLeftPad.get(); p && p->status != Config::touchNone) {
        if (p->status == Config::touchUp) {
            // Letting go of the pad also lets go of nitro, before the throttle drops.
            pm.Breaks(false);
            p->ResetPad();
        }
        pm.CAR_Forward(p->position.y);
        pm.Breaks(p->position.x > 0);
        driveHeld_ = p->status != Config::touchNone;
    }
    switch (Config::PadMode) {
    case 1:
        if (auto* p = padRightPad.get()) {
            if (p->status == Config::touchUp) p->ResetPad();
            pm.CAR_Turn(p->position.x); // every frame: the released pad springs back through here
        }
        break;
    case 2:
        if (auto* p = padSteerPad.get(); p && p->status != Config::touchNone) {
            if (p->status == Config::touchUp) p->ResetPad();
            pm.CAR_Turn(p->position.x);
            steerHeld_ = p->status != Config::touchNone;
        }
        break;
    default: pm.CAR_Turn(inGyro ? inGyro->pitch : 0); break;
    }
}

void InputTactil::lookCommands(PlayerMove& pm) {
    auto* p = padCenterPad.get();
    if (!p) return;
    if (p->status == Config::touchDown) {
        // A press the UI took is not a drag, for as long as that finger stays down.
        lookRefused_ = sky::UISystem::currentSelectedGameObject() != nullptr;
        if (lookRefused_) return;
        previousX = p->position.x;
        previousY = p->position.y;
        pm.ResetView(false);
    } else if (p->status == Config::touchMove) {
        if (lookRefused_) return;
        // A previous y of exactly 0 means no drag has been anchored yet.
        if (previousY != 0)
            pm.RotateView(-TOUCH_SCALE_FACTOR * (p->position.y - previousY),
                          TOUCH_SCALE_FACTOR * (p->position.x - previousX));
        previousX = p->position.x;
        previousY = p->position.y;
    } else if (p->status == Config::touchUp) {
        pm.ResetView(true);
        p->ResetPad();
        previousX = previousY = 0; // the drag ends here; the next one anchors afresh
        lookRefused_ = false;
    }
}

void InputTactil::LetGo(PlayerMove& pm) {
    letGoOfCar(pm);
    letGoOnFoot(pm);
    if (auto* p = padCenterPad.get(); p && p->status != Config::touchNone) {
        if (!lookRefused_) pm.ResetView(true);
        p->ResetPad();
    }
    previousX = previousY = 0;
    lookRefused_ = false;
}

void InputTactil::letGoOfCar(PlayerMove& pm) {
    if (driveHeld_) {
        pm.Breaks(false); // nitro first, as when the finger lifts
        pm.CAR_Forward(0);
    }
    if (steerHeld_) pm.CAR_Turn(0);
    driveHeld_ = steerHeld_ = false;
    TouchPad* pads[] = {padLeftPad.get(), padRightPad.get(), padSteerPad.get()};
    for (TouchPad* p : pads)
        if (p) p->ResetPad();
}

void InputTactil::letGoOnFoot(PlayerMove& pm) {
    if (walkHeld_) {
        pm.CHAR_Forward(0);
        pm.CHAR_Turn(0);
    }
    walkHeld_ = false;
    if (auto* p = padCharPad.get()) p->ResetPad();
}

/*
 * Polls the mouse, axes and keys once per UpdateMe and hands them to PlayerMove, which decides by
 * the game step whether most of them count. The axes go out on every call, zeros included, so a
 * released key stops the throttle. The view drag and nitro work by change instead: leftClick and
 * nitroHeld_ remember what was last sent, and LetGo uses them to undo it. StartMe has to run
 * first, because no drag can start without the look pad.
 */
#include "game/controls/InputClavier.h"

#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"
#include "game/controls/GuiPad.h"
#include "game/controls/PlayerMove.h"

void InputClavier::StartMe() {
    ControlTargets& t = targets ? *targets : ControlTargets::game();
    padCenterPad = t.pads ? t.pads().padCenterPad : sky::Ref<GuiPad>{};
}

void InputClavier::UpdateMe(PlayerMove& pm) {
    using sky::Input;
    const float h = Input::getAxis("Horizontal");
    const float v = Input::getAxis("Vertical");
    if (Config::PlayerControl == Config::PlayerControlEnum::Car) {
        pm.CAR_Forward(v);
        pm.CAR_Turn(h);
    } else {
        pm.CHAR_Forward(v);
        pm.CHAR_Turn(h);
    }

    const sky::Vector2 mouse = Input::mousePosition();
    auto* look = padCenterPad.get();
    // Only the press has to land on the pad; the drag then follows the mouse anywhere until the
    // button goes up.
    if (Input::getMouseButtonDown(0) && look && look->touchZone.contains(mouse) &&
        !sky::UISystem::isPointerOverElement(-1)) {
        previousX = mouse.x;
        previousY = mouse.y;
        leftClick = true;
        pm.ResetView(false);
    } else if (Input::getMouseButtonUp(0)) {
        leftClick = false;
        pm.ResetView(true);
    }
    if (leftClick) {
        // With the default factor, moving +10 pixels in x and +5 in y sends RotateView(-1, 2). On
        // the press itself both differences are zero.
        if (previousY != 0)
            pm.RotateView(-TOUCH_SCALE_FACTOR * (mouse.y - previousY), TOUCH_SCALE_FACTOR * (mouse.x - previousX));
        previousX = mouse.x;
        previousY = mouse.y;
    }

    // Space and the gamepad's south button come as "Brake", its east button and right shoulder
    // as "Nitro"; N and left shift are nitro keys too. Holding any of them is one nitro press,
    // so switching between them sends nothing.
    const bool nitro = Input::getButton("Brake") || Input::getButton("Nitro") || Input::getKey(sky::Key::N) ||
                       Input::getKey(sky::Key::LeftShift);
    if (nitro != nitroHeld_) {
        nitroHeld_ = nitro;
        pm.Breaks(nitro);
    }

    if (Input::getKeyDown(sky::Key::C)) pm.ChangePlayerControl();
    if (Input::getKeyDown(sky::Key::K)) pm.CharacterRagdoll();
    if (Input::getKeyDown(sky::Key::E)) pm.CharacterCarIn();
    if (Input::getKeyDown(sky::Key::R)) pm.CharacterCarOut();
}

void InputClavier::LetGo(PlayerMove& pm) {
    if (leftClick) {
        leftClick = false;
        pm.ResetView(true);
    }
    previousX = previousY = 0;
    if (nitroHeld_) {
        nitroHeld_ = false;
        pm.Breaks(false);
    }
}

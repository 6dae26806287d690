/*
 * Assembles the control tree: a root with the settings, the layout and the input components, and
 * below it a car group, a character group and a look pad that belongs to neither. Each pad passes
 * through one helper, which ties the pad to its screen texture and hands that texture to the
 * layout, so pad and layout refer to the same object. The pictures are drawn once and shared by
 * later builds. Direct callers and the registered prefab run the same builder.
 */
#include "content/controls/ControlsContent.h"

#include "content/characters/CharacterContent.h"
#include "content/controls/PadPictures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/ui/ScreenTexture.h"
#include "game/controls/ControlManager.h"
#include "game/controls/GuiPad.h"
#include "game/controls/GuiPadHorizontale.h"
#include "game/controls/GuiPadVertical.h"
#include "game/controls/GuiPadXY.h"
#include "game/controls/GuiSteerWheel.h"
#include "game/controls/InputClavier.h"
#include "game/controls/InputGyro.h"
#include "game/controls/InputTactil.h"
#include "game/controls/PlayerMove.h"
#include "game/core/ControlSettings.h"
#include "game/screens/ManageGUI.h"

namespace {

using padpictures::ThrottleFace;

struct Pictures {
    std::shared_ptr<sky::Texture2D> normal, pressed, nos, arrows, wheel, stick, knob;
};

// Drawn once per process: every scene load shares them.
const Pictures& pictures() {
    // The values follow the field order of Pictures. All seven have the same type, so a new or
    // moved field must be moved here too: the compiler would accept a mix-up.
    static const Pictures p{padpictures::throttle(ThrottleFace::Normal), padpictures::throttle(ThrottleFace::Pressed),
                            padpictures::throttle(ThrottleFace::Nos),    padpictures::arrows(),
                            padpictures::steeringWheel(),                padpictures::stickBase(),
                            padpictures::stickKnob()};
    return p;
}

// Returns the pad and reports its texture object through layoutGui, so one call fills both of the
// layout's references. A null tex is accepted and leaves the pad without a picture.
template <class Pad>
Pad* makePad(const char* name, sky::GameObject* parent, std::shared_ptr<sky::Texture2D> tex, int depth,
             sky::Ref<sky::ScreenTexture>& layoutGui) {
    auto* g = sky::GameObject::create(name, &parent->transform());
    auto* gui = g->addComponent<sky::ScreenTexture>();
    gui->texture = std::move(tex);
    gui->depth = depth;
    auto* pad = g->addComponent<Pad>();
    pad->myGui = gui;
    layoutGui = gui;
    return pad;
}

// Steering by the wheel and by tilt eases in near the centre, so small corrections stay small;
// full input still gives full lock.
sky::AnimationCurve gentleStart() {
    // The middle key maps half input to 0.35 rather than 0.5, and the last key maps 1 to 1.
    return sky::AnimationCurve({{0, 0, 0, 0.5f}, {0.5f, 0.35f, 1.1f, 1.1f}, {1, 1, 1.5f, 0}});
}

} // namespace

sky::GameObject* buildControlObjects(float rehausseControl) {
    sky::ConstructionScope scope; // every reference below is in place before the first awake
    const Pictures& pic = pictures();

    auto* root = sky::GameObject::create("ControlManager");
    auto* settings = root->addComponent<ControlSettings>();
    settings->TURN_CURVE_WHEEL = gentleStart();
    settings->TURN_CURVE_TILT = gentleStart();
    settings->SPEED_ATTENUATION_TURN = CharacterContent::walkSpeedByTurn();
    settings->TURN_ATTENUATION = CharacterContent::walkTurnByPad();

    auto* all = sky::GameObject::create("ALL_Control", &root->transform());
    auto* car = sky::GameObject::create("CAR_Control", &all->transform());
    auto* chr = sky::GameObject::create("CHAR_Control", &all->transform());

    auto* layout = root->addComponent<ManageGUI>();
    layout->ALL_Control = all;
    layout->CAR_Control = car;
    layout->CHAR_Control = chr;
    layout->rehausseControl = rehausseControl;

    auto* throttle = makePad<GuiPadVertical>("GuiPadThrottle", car, pic.normal, 1, layout->guiLeftPad);
    throttle->texturePadNormal = pic.normal;
    throttle->texturePadPressed = pic.pressed;
    throttle->texturePadNos = pic.nos;
    layout->padLeftPad = throttle;
    layout->padRightPad = makePad<GuiPadHorizontale>("GuiPadButtons", car, pic.arrows, 1, layout->guiRightPad);
    layout->padSteerPad = makePad<GuiSteerWheel>("GuiPadWheel", car, pic.wheel, 1, layout->guiSteerPad);

    auto* stick = makePad<GuiPadXY>("GuiPadStick", chr, pic.stick, 1, layout->guiCharPad);
    auto* knobGo = sky::GameObject::create("MobilePad", &stick->gameObject().transform());
    auto* knob = knobGo->addComponent<sky::ScreenTexture>();
    knob->texture = pic.knob;
    knob->depth = 2;
    // The float divisor matters: 160 / 255 in integers would be 0 and make the knob fully
    // transparent, while here alpha is about 0.63.
    knob->color = {0.75f, 0.75f, 0.75f, 160 / 255.0f};
    stick->guiMobilePad = knob;
    layout->padCharPad = stick;

    // The look pad is an invisible touch area.
    auto* look = makePad<GuiPad>("GuiPadLook", all, nullptr, 0, layout->guiCenterPad);
    // Hidden rather than left out, because the pad and the layout still need a texture object to
    // refer to. Its parent is ALL_Control, so switching off the car or the character group leaves
    // it active.
    look->myGui->visible = false;
    layout->padCenterPad = look;

    root->addComponent<PlayerMove>();
    root->addComponent<InputGyro>();
    root->addComponent<InputTactil>();
    root->addComponent<InputClavier>();
    root->addComponent<ControlManager>();
    return root;
}

void registerControlsContent() {
    // The lambda supplies the default argument, so a prefab instance is built with rehausseControl
    // at 0; a caller that needs raised pads must call the builder directly.
    sky::Resources::registerPrefab("controls/ControlManager", [] { return buildControlObjects(); });
}

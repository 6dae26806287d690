/*
 * Freezes and resumes the run and applies the options chosen meanwhile. askForPause is a toggle
 * driven by Config::Step: pausing stores the current step in LastStep, and the next call restores
 * it. Option handlers update Config, apply the change and save it through PrefKeys, while
 * InitPauseDiag goes the other way and fills the widgets from Config. Keyboard navigation runs in
 * update, only while the step is stepPause.
 */
#include "game/screens/PauseGui.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/core/Config.h"
#include "game/core/ManageQuality.h"
#include "game/core/PrefKeys.h"
#include "game/missions/ManageMission.h"
#include "game/screens/ManageDialog.h"
#include "game/screens/ManageGUI.h"
#include "game/screens/ScreenLinks.h"
#include "game/screens/ScreenText.h"

#include "engine/ui/ScreenTexture.h"

PauseGui::PauseGui() { bindMethod("askForPause", [this] { askForPause(); }); }

void PauseGui::awake() {
    // References set beforehand win; otherwise the object is looked up by name, then by type.
    if (!myQuality)
        if (auto* fps = sky::GameObject::find("Fps")) myQuality = fps->getComponent<ManageQuality>();
    if (!myQuality) myQuality = sky::GameObject::findObjectOfType<ManageQuality>(true);
    if (!myGui)
        if (auto* cm = sky::GameObject::find("ControlManager")) myGui = cm->getComponent<ManageGUI>();
    if (!myGui) myGui = sky::GameObject::findObjectOfType<ManageGUI>(true);
    auto* root = &gameObject();
    ScreenText::set(root, "CanvasMenu/Pause/btResume/Text", "恢复");
    ScreenText::set(root, "CanvasMenu/Pause/btRetry/Text", "重试/复活");
    ScreenText::set(root, "CanvasMenu/Pause/btHome/Text", "车库");
    ScreenText::set(root, "CanvasMenu/Pause/TitlePause/TitleText", "暂停");
    ScreenText::set(root, "CanvasMenu/Pause/toggleControl/toggleLeft/Text", "左手模式");
}

void PauseGui::askForPause() {
    auto* dialog = Config::MyManageDialog.get();
    switch (Config::Step) {
    case Config::stepFin:
    case Config::stepFinFailed:
        // The run is already over here, so only the sound stops; the step and the time scale stay
        // as they are.
        sky::AudioListener::pause = true;
        return;
    case Config::stepLoadingMission:
    case Config::stepWinMission:
    case Config::stepRefuel:
        return;
    case Config::stepPause:
        ScreenText::show(Config::AllControl, true);
        sky::Time::setTimeScale(1);
        if (!Config::muteAll) sky::AudioListener::pause = false;
        // The intro camera is not resumed: a pause taken during it continues at stepRotation.
        Config::Step = Config::LastStep == Config::stepIntroCam ? Config::stepRotation : Config::LastStep;
        if (dialog) dialog->showPause(false);
        return;
    default:
        // LastStep has to be saved before Step is overwritten, or resuming would return to the
        // pause itself.
        Config::LastStep = Config::Step;
        Config::Step = Config::stepPause;
        ScreenText::show(Config::AllControl, false);
        sky::Time::setTimeScale(0);
        sky::AudioListener::pause = true;
        // The widgets are filled before the dialog becomes visible, so it opens with the current
        // settings.
        InitPauseDiag();
        if (dialog) dialog->showPause(true);
        if (!navigation.empty())
            if (auto* first = navigation.front().get()) sky::UISystem::setSelectedGameObject(&first->gameObject());
        return;
    }
}

// While applying_ is set, the left-hand, sound and quality handlers return at once, so filling the
// widgets cannot write back to Config. The control mode goes through its click methods, which
// refresh the button faces and the pads as well. A PadMode outside 0 to 2 changes nothing.
void PauseGui::InitPauseDiag() {
    applying_ = true;
    switch (Config::PadMode) {
    case 0: onClick_ControlGyro(); break;
    case 1: onClick_ControlButton(); break;
    case 2: onClick_ControlWheel(); break;
    default: break;
    }
    float v = 0.5f;
    const char* label = "画质 : 中";
    if (Config::Quality == -1) v = 0, label = "画质 : 低";
    else if (Config::Quality == 1) v = 1, label = "画质 : 高";
    if (Config::Quality >= -1 && Config::Quality <= 1) {
        if (auto* s = sliderQuality.get()) s->setValue(v, false);
        ScreenText::set(textQuality.get(), label);
    }
    if (auto* t = optLefthand.get()) t->setIsOn(Config::leftHand, false);
    if (auto* t = optSound.get()) t->setIsOn(!Config::muteAll, false);
    applying_ = false;
}

void PauseGui::onClick_Retry() {
    // Called from the pause, this toggles back to the running state, so time moves again before
    // the mission is declared lost.
    askForPause();
    // Set before LostMission so that the flag is already in place when it runs.
    Config::LostDirectShow = true;
    if (auto* m = Config::myMissionManager.get()) m->LostMission();
}

// Time scale and listener pause are global to the engine, so they are reset before loading;
// otherwise the next scene could start frozen and silent.
void PauseGui::leaveTo(const char* scene) {
    sky::AudioListener::pause = false;
    sky::Time::setTimeScale(1);
    ScreenLinks::game().load(scene);
}

void PauseGui::onClick_Garage() { leaveTo("Garage"); }
void PauseGui::onClick_Home() { leaveTo("Menu"); }

// `mode` indexes kModes unchecked and must be 0 (gyro), 1 (buttons) or 2 (wheel). Gyro hides both
// the steering wheel and the right pad; each other mode shows just its own.
void PauseGui::setControlMode(int mode) {
    struct Face {
        const char* text;
        bool wheel, buttons;
    };
    static const Face kModes[3] = {{"控制 : 旋转", false, false}, {"控制 : 按键", false, true}, {"控制 : 车轮", true, false}};
    const Face& f = kModes[mode];
    auto face = [](const sky::Ref<sky::Image>& img, const std::shared_ptr<sky::Texture2D>& on,
                   const std::shared_ptr<sky::Texture2D>& off, bool selected) {
        if (auto* i = img.get()) {
            const auto& tex = selected ? on : off;
            if (tex) i->sprite.texture = tex;
            // Without faces the selection still shows: the chosen button stays bright.
            i->color.a = selected ? 1.0f : 0.45f;
        }
    };
    face(imgCtrlButton, ctrlButton1, ctrlButton2, mode == 1);
    face(imgCtrlWheel, ctrlWheel1, ctrlWheel2, mode == 2);
    face(imgCtrlGyro, ctrlGyro1, ctrlGyro2, mode == 0);
    ScreenText::set(textControl.get(), f.text);
    Config::PadMode = mode;
    if (auto* g = myGui.get()) {
        if (auto* w = g->guiSteerPad.get()) w->gameObject().setActive(f.wheel);
        if (auto* b = g->guiRightPad.get()) b->gameObject().setActive(f.buttons);
    }
    PrefKeys::pad.save(mode);
}

void PauseGui::onClickOptionLefthand() {
    if (applying_) return;
    auto* t = optLefthand.get();
    if (!t) return;
    Config::leftHand = t->isOn();
    PrefKeys::lefthand.save(Config::leftHand ? 1 : 0);
    // Lays the pads out again at once, so the new side is in place when the game resumes.
    if (auto* g = myGui.get()) g->SetControlRect();
}

void PauseGui::onClickOptionSound() {
    if (applying_) return;
    auto* t = optSound.get();
    if (!t) return;
    // The listener stays paused while the game is; resuming un-pauses it unless all sound is off.
    Config::muteAll = !t->isOn();
    PrefKeys::muteall.save(Config::muteAll ? 1 : 0);
}

void PauseGui::onClick_Quality() {
    if (applying_) return;
    auto* s = sliderQuality.get();
    if (!s) return;
    const float v = s->value();
    float level = 0.5f;
    const char* label = "画质 : 中";
    Config::Quality = 0;
    if (v < 1.0f / 3) Config::Quality = -1, level = 0, label = "画质 : 低";
    else if (v > 2.0f / 3) Config::Quality = 1, level = 1, label = "画质 : 高";
    if (auto* q = myQuality.get()) q->SetQuality(level);
    ScreenText::set(textQuality.get(), label);
    PrefKeys::quality.save(Config::Quality);
}

void PauseGui::update() {
    if (Config::Step != Config::stepPause || navigation.empty()) return;
    int step = 0;
    if (sky::Input::getKeyDown(sky::Key::Down) || sky::Input::getKeyDown(sky::Key::Tab)) step = 1;
    if (sky::Input::getKeyDown(sky::Key::Up)) step = -1;
    if (step) moveSelection(step);
    // Runs every paused frame, because the selection can also change without these keys.
    showFocus();
    // Left and right move the quality slider when it is selected.
    auto* s = sliderQuality.get();
    if (s && sky::UISystem::currentSelectedGameObject() == &s->gameObject()) {
        // Half a step is enough to reach the neighbouring quality level from 0, 0.5 or 1.
        if (sky::Input::getKeyDown(sky::Key::Left)) s->setValue(s->value() - 0.5f);
        if (sky::Input::getKeyDown(sky::Key::Right)) s->setValue(s->value() + 0.5f);
    }
}

void PauseGui::showFocus() {
    const sky::GameObject* selected = sky::UISystem::currentSelectedGameObject();
    for (auto& r : navigation)
        if (auto* c = r.get())
            if (sky::Transform* f = c->transform().find(focusName)) {
                const bool on = &c->gameObject() == selected;
                if (f->gameObject().activeSelf() != on) f->gameObject().setActive(on);
            }
}

// Walks from the selected control in the direction of `step`, wraps at the ends and skips controls
// that are hidden or not interactable. If none qualifies, the selection stays.
void PauseGui::moveSelection(int step) {
    const int n = int(navigation.size());
    int current = -1;
    for (int i = 0; i < n; ++i)
        if (auto* c = navigation[size_t(i)].get(); c && &c->gameObject() == sky::UISystem::currentSelectedGameObject()) current = i;
    for (int k = 1; k <= n; ++k) {
        // Adding n * 2 keeps the sum positive before the modulo: with n = 4, going up from 0 gives
        // (0 - 1 + 8) % 4 = 3. With nothing selected, down starts at the first entry and up at the
        // last.
        int i = ((current < 0 ? (step > 0 ? -1 : 0) : current) + step * k % n + n * 2) % n;
        if (auto* c = navigation[size_t(i)].get(); c && c->gameObject().activeInHierarchy() && c->isInteractable()) {
            sky::UISystem::setSelectedGameObject(&c->gameObject());
            return;
        }
    }
}

// The pause screen ("PauseBox"), the mission loading screen ("LoadingBox") and the frame-rate
// watchdog's dialog ("Fps"): panels on their own "CanvasMenu" canvases, above the dialog layer.
#include "content/screens/ScreensInternal.h"
#include "content/screens/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIRect.h"
#include "game/core/Fps.h"
#include "game/core/ManageQuality.h"
#include "game/missions/ManageMission.h"
#include "game/core/Config.h"
#include "game/screens/LoadingMissionGui.h"
#include "game/screens/PauseGui.h"
#include "game/screens/ScreenText.h"
#include "game/screens/UIAnim.h"

using namespace sky;
using namespace UiKit;
using ScreenArt::Icon;

namespace screens_content {

namespace {

// The canvas is switched off before anything is built on it, so the panel stays out of sight until
// its owner shows it. Components that must run meanwhile belong on the box, not under this canvas.
GameObject* menuCanvas(GameObject* box) {
    GameObject* menu = canvas("CanvasMenu", 20, box);
    menu->setActive(false);
    return menu;
}

// The ribbon straddles the panel's top edge: of its 58 units of height, 22 stand above the edge
// and 36 hang inside.
Image* titleRibbon(GameObject* panelObj, const std::string& name, Color colour, const std::string& label, Color ink) {
    auto* r = chip(panelObj, name, T, {0, 22}, {250, 58}, colour);
    text(&r->gameObject(), "TitleText", C, {0, 1}, {240, 50}, label, 30, TextAnchor::MiddleCenter, ink);
    return r;
}

} // namespace

// Builds two columns, the ways on at the left and the options at the right, and stores in PauseGui
// what it has to update. The navigation list and the focus frames come last because they need the
// finished controls.
GameObject* buildPauseBox() {
    GameObject* box = claimRoot("PauseBox");
    GameObject* menu = menuCanvas(box);
    auto* gui = box->addComponent<PauseGui>();
    auto* pnl = panel(menu, "Pause", C, {0, -6}, {620, 400});
    pnl->gameObject().addComponent<UISlideIn>()->offset = {0, -40};
    GameObject* p = &pnl->gameObject();
    titleRibbon(p, "TitlePause", Palette::Blue, "PAUSE", Color::white());
    chip(p, "Divider", C, {-12, -8}, {3, 290}, Color{1, 1, 1, 0.12f});

    // The three buttons step down by 82 with a height of 66, which leaves 16 between them. The
    // divider stands in the space between this column, which ends at -42, and the options, which
    // begin at 5.
    Button* resume = button(p, "btResume", C, {-160, 84}, {236, 66}, Palette::Green, "RESUME", 24, Icon::Play);
    Button* retry = button(p, "btRetry", C, {-160, 2}, {236, 66}, Palette::Orange, "RETRY", 24, Icon::Retry);
    Button* home = button(p, "btHome", C, {-160, -80}, {236, 66}, Palette::Blue, "GARAGE", 24, Icon::Garage);
    text(p, "Hint", B, {-160, 18}, {260, 20}, "Esc : 恢复", 14, TextAnchor::MiddleCenter, Palette::TextDim);
    bind(resume, gui, &PauseGui::onClick_Resume);
    bind(retry, gui, &PauseGui::onClick_Retry);
    bind(home, gui, &PauseGui::onClick_Garage);

    // Parent of the whole right column, so the positions of the mode buttons, the switches and the
    // slider count from this node and move with it.
    GameObject* opts = node(p, "toggleControl", C, {140, 0}, {270, 330});
    gui->textControl = text(opts, "ControlText", T, {0, -20}, {260, 28}, "", 20);
    auto mode = [&](const char* name, float x, Icon ic) {
        Button* b = button(opts, name, T, {x, -56}, {76, 60}, Palette::PanelLight, "", 20, ic);
        return b;
    };
    Button* gyro = mode("btGyro", -86, Icon::Tilt);
    Button* buttons = mode("btButtons", 0, Icon::Arrows);
    Button* wheel = mode("btWheel", 86, Icon::Wheel);
    // This is the image that button() put on the object. PauseGui keeps it so that it can swap the
    // face when the mode changes.
    gui->imgCtrlGyro = gyro->gameObject().getComponent<Image>();
    gui->imgCtrlButton = buttons->gameObject().getComponent<Image>();
    gui->imgCtrlWheel = wheel->gameObject().getComponent<Image>();
    // Selected and unselected faces: one blue, one plain.
    auto on = ScreenArt::buttonFace(Palette::Blue), off = ScreenArt::buttonFace(Palette::PanelLight);
    // The two faces have their colour painted into the texture, and an image's own colour tints
    // what it shows. White leaves the face as it is, while a coloured tint would darken it a
    // second time.
    for (Button* b : {gyro, buttons, wheel}) b->gameObject().getComponent<Image>()->color = Color::white();
    // The fields ending in 1 take the selected face and those ending in 2 the plain one. The three
    // modes share these two textures, so painting into one would change it for all three.
    gui->ctrlGyro1 = gui->ctrlButton1 = gui->ctrlWheel1 = on;
    gui->ctrlGyro2 = gui->ctrlButton2 = gui->ctrlWheel2 = off;
    bind(gyro, gui, &PauseGui::onClick_ControlGyro);
    bind(buttons, gui, &PauseGui::onClick_ControlButton);
    bind(wheel, gui, &PauseGui::onClick_ControlWheel);

    // The two switches: a row with a tick box each.
    Ref<PauseGui> g = gui;
    // The handler comes in as a member pointer so that both rows can share one listener. That
    // listener drops the new value, so a handler has to read the state from its toggle or keep its
    // own.
    auto switchRow = [&](const char* name, float y, const char* label, void (PauseGui::*onChange)()) {
        auto* row = image(opts, name, C, {0, y}, {250, 42}, ScreenArt::chip(), Palette::Row, true);
        auto* toggle = row->gameObject().addComponent<Toggle>();
        // The whole row is the target, not just the small box, so a click on the label works the
        // switch too. The tick is the toggle's graphic, the part that shows the state.
        toggle->targetGraphic = row;
        auto* boxImg = chip(&row->gameObject(), "Box", L, {12, 0}, {30, 30}, Color{1, 1, 1, 0.9f});
        toggle->graphic = icon(&boxImg->gameObject(), "Check", C, {0, 0}, 24, Icon::Check, Palette::Blue);
        text(&row->gameObject(), "Text", L, {56, 0}, {180, 38}, label, 20, TextAnchor::MiddleLeft);
        // Both captures are copies, because onChange is a parameter of switchRow and is gone once
        // the row has been built, while the listener lives on.
        toggle->onValueChanged.addListener([g, onChange](bool) { if (auto* x = g.get()) (x->*onChange)(); });
        return toggle;
    };
    Toggle* toggle = switchRow("toggleLeft", 22, "LEFT HAND", &PauseGui::onClickOptionLefthand);
    gui->optLefthand = toggle;
    // Until the main menu has its sound switch, the pause screen carries it.
    Toggle* sound = switchRow("toggleSound", -24, "声音", &PauseGui::onClickOptionSound);
    gui->optSound = sound;

    gui->textQuality = text(opts, "QualityText", C, {0, -62}, {260, 28}, "", 20);
    // The slider is put together by hand: this bar takes the pointer, and the fill and the knob
    // are children that let it through, so a press on either still reaches the slider.
    auto* back = image(opts, "sliderQuality", C, {0, -102}, {230, 26}, ScreenArt::pill(), Color{1, 1, 1, 0.18f}, true, 0.5f);
    auto* slider = back->gameObject().addComponent<Slider>();
    slider->targetGraphic = back;
    auto* fillObj = stretch(&back->gameObject(), "Fill");
    auto* fillImg = fillObj->addComponent<Image>();
    fillImg->sprite = ScreenArt::pill();
    fillImg->type = ImageType::Sliced;
    fillImg->borderScale = 0.5f;
    fillImg->color = Palette::Blue;
    fillImg->raycastTarget = false;
    auto* handleObj = GameObject::create("Handle", &back->gameObject().transform());
    auto* hr = handleObj->addComponent<UIRect>();
    // Both anchors meet in one point, so sizeDelta is the knob's real size. At 34 on a bar 26 high
    // it stands out by 4 above and below.
    hr->anchorMin = hr->anchorMax = {0.5f, 0.5f};
    hr->sizeDelta = {34, 34};
    auto* knob = handleObj->addComponent<Image>();
    knob->sprite = Sprite::whole(ScreenArt::padKnob());
    knob->raycastTarget = false;
    slider->fillRect = fillObj->getComponent<UIRect>();
    slider->handleRect = hr;
    // Set once the fill and the knob are attached and before the listener below is added, so
    // building the screen does not call onClick_Quality.
    slider->setValue(0.5f, false);
    gui->sliderQuality = slider;
    text(opts, "Low", C, {-100, -130}, {60, 20}, "-", 16, TextAnchor::MiddleCenter, Palette::TextDim);
    text(opts, "High", C, {100, -130}, {60, 20}, "+", 16, TextAnchor::MiddleCenter, Palette::TextDim);
    // The value is dropped here as well, so onClick_Quality has to read it from sliderQuality.
    slider->onValueChanged.addListener([g](float) { if (auto* x = g.get()) x->onClick_Quality(); });

    // A control that is added to this screen has to be listed here too, or it gets no focus frame
    // from the loop below.
    gui->navigation = {resume, retry, home, gyro, buttons, wheel, toggle, sound, slider};
    // The keyboard's focus: a gold frame just outside the selected control (and clear of the
    // slider's knob, which stands out of its bar).
    for (auto& r : gui->navigation) {
        GameObject* c = &r->gameObject();
        // The name comes from PauseGui's own focusName, so the builder and the screen cannot drift
        // apart. Each control owns its frame as a child, and the frame moves with it.
        auto* f = GameObject::create(gui->focusName, &c->transform());
        // Negative margins push the frame outwards: a button of 236 by 66 gets a frame of 246 by
        // 76. The slider needs 10 because 5 would leave just 1 unit beside the knob's overhang of
        // 4.
        const float m = r.get() == slider ? 10.0f : 5.0f;
        f->addComponent<UIRect>()->stretch(-m, -m, -m, -m);
        auto* img = f->addComponent<Image>();
        img->sprite = ScreenArt::outline();
        img->type = ImageType::Sliced;
        img->borderScale = 0.5f;
        img->color = Palette::Gold;
        // The frame is drawn over its control, so it must let the pointer through or it would take
        // the click.
        img->raycastTarget = false;
        f->setActive(false);
    }
    return box;
}

// Builds the record chips, the wallet line and the buttons for LoadingMissionGui to fill. The two
// live buttons do not go through that component but straight to the mission manager.
GameObject* buildLoadingBox() {
    GameObject* box = claimRoot("LoadingBox");
    GameObject* menu = menuCanvas(box);
    auto* gui = box->addComponent<LoadingMissionGui>();
    auto* pnl = panel(menu, "Loading", C, {0, -4}, {600, 420});
    GameObject* p = &pnl->gameObject();
    text(p, "Title", T, {0, -26}, {560, 52}, "KRANKRIDE", 40, TextAnchor::MiddleCenter, Palette::Gold);
    text(p, "Best", T, {0, -72}, {560, 26}, "BEST RECORD", 18, TextAnchor::MiddleCenter, Palette::TextDim);

    // Returns the value text, whose direct parent is the chip. chipOf below relies on that when it
    // climbs one level to place the badges.
    auto stat = [&](const char* name, float x, Icon ic, const char* label) {
        auto* c = chip(p, name, T, {x, -120}, {250, 80});
        icon(&c->gameObject(), "Icon", L, {16, 0}, 36, ic);
        text(&c->gameObject(), "Label", TL, {66, -10}, {170, 20}, label, 15, TextAnchor::MiddleLeft, Palette::TextDim);
        return text(&c->gameObject(), "Value", TL, {66, -32}, {176, 40}, "", 30, TextAnchor::MiddleLeft);
    };
    gui->textBestTime = stat("BestTime", -132, Icon::Clock, "TIME");
    gui->textBestCP = stat("BestCp", 132, Icon::Flag, "CP");
    // The two badges sit in the top right corner of their record's chip, beside its label.
    auto chipOf = [](Text* value) { return &value->gameObject().transform().parent()->gameObject(); };
    // The badge covers 118 to 238 of the 250 wide chip and the label's box runs from 66 to 236, so
    // they overlap. They stay apart because one is aligned right and the other left, and a long
    // label would run into the badge.
    gui->txtInOneGO = text(chipOf(gui->textBestTime.get()), "InOneGo", TR, {-12, -8}, {120, 24}, "IN ONE GO", 16,
                           TextAnchor::MiddleRight, Palette::Gold);
    gui->txtWorldRank = text(chipOf(gui->textBestCP.get()), "WorldRank", TR, {-12, -8}, {120, 24}, "RANK #10", 16,
                             TextAnchor::MiddleRight, Palette::Orange);

    auto* wallet = chip(p, "Wallet", T, {0, -200}, {300, 44});
    icon(&wallet->gameObject(), "CoinIcon", L, {14, 0}, 28, Icon::Coin);
    gui->textCoins = text(&wallet->gameObject(), "Coins", L, {48, 0}, {100, 36}, "0", 22, TextAnchor::MiddleLeft);
    icon(&wallet->gameObject(), "StarIcon", L, {164, 0}, 28, Icon::Star);
    gui->textRespawn = text(&wallet->gameObject(), "Stars", L, {198, 0}, {90, 36}, "0", 22, TextAnchor::MiddleLeft);
    gui->textLeaderboard = text(p, "Leaderboard", T, {0, -248}, {560, 50}, "", 18);
    gui->txtTips = text(p, "Tips", B, {0, 94}, {560, 30},
                        "AIR CONTROL : in mid-air, use the <color=orange>brake pedal</color> to slow down the car", 16,
                        TextAnchor::MiddleCenter, Palette::TextDim);

    // GO and LOADING share one rectangle, so they are alternatives, and LoadingMissionGui gets
    // both objects to switch between them.
    Button* go = button(p, "BtGo", B, {90, 22}, {230, 64}, Palette::Green, "GO", 28, Icon::Play);
    Button* loading = button(p, "BtLoading", B, {90, 22}, {230, 64}, Palette::Grey, "LOADING...", 22);
    // This one is a button for its looks alone and must not react to a click.
    loading->interactable = false;
    gui->Loading = loading->gameObject().transform().find("Text")->gameObject().getComponent<Text>();
    Button* abort = button(p, "BtAbort", B, {-150, 22}, {170, 64}, Palette::PanelLight, "ABORT", 22);
    gui->BtGo = &go->gameObject();
    gui->BtLoading = &loading->gameObject();
    // The manager is looked up at the click and not captured, so this screen can be built before
    // the manager exists. Without one the click does nothing.
    go->onClick.addListener([] { if (auto* m = Config::myMissionManager.get()) m->onClickLaunchMission(); });
    abort->onClick.addListener([] { if (auto* m = Config::myMissionManager.get()) m->OnClickGoMenu(); });
    return box;
}

// Fps and ManageQuality sit on the root and not under the hidden canvas, so they are not switched
// off along with the dialog.
GameObject* buildFps() {
    GameObject* fpsObj = claimRoot("Fps");
    fpsObj->addComponent<ManageQuality>();
    auto* fps = fpsObj->addComponent<Fps>();
    GameObject* menu = menuCanvas(fpsObj);
    auto* pnl = panel(menu, "LowFps", C, {0, 0}, {520, 300});
    GameObject* p = &pnl->gameObject();
    // This dialog's own table: the texts are authored in English and shown in Chinese.
    const TextDict dict = {{"SLOW DEVICE", "画面不流畅"},
                           {"The game runs slowly on this device.\nA lower graphics level makes it smoother.",
                            "检测到帧率较低。\n降低画质可以让游戏更流畅。"},
                           {"FASTER", "提高性能"},
                           {"NO THANKS", "不用了"}};
    auto* ribbon = chip(p, "Title", T, {0, 22}, {250, 58}, Palette::Orange);
    text(&ribbon->gameObject(), "TitleText", C, {0, 1}, {240, 50}, "SLOW DEVICE", 28);
    icon(p, "Icon", C, {-170, 34}, 76, Icon::SpeedSign);
    // This text must equal its key in the table above character for character, line break
    // included, or it finds no translation.
    text(p, "Message", C, {50, 34}, {360, 100}, "The game runs slowly on this device.\nA lower graphics level makes it smoother.", 22,
         TextAnchor::MiddleLeft);
    Button* faster = button(p, "btFaster", B, {-110, 28}, {200, 62}, Palette::Green, "FASTER", 22, Icon::Nitro);
    Button* no = button(p, "btNo", B, {110, 28}, {200, 62}, Palette::PanelLight, "NO THANKS", 22);
    bind(faster, fps, &Fps::onClick_FpsIncreasePerf);
    bind(no, fps, &Fps::onClick_FpsNo);
    // Runs last because it works on the texts that are already under the panel.
    ScreenText::translate(p, dict);
    return fpsObj;
}

} // namespace screens_content

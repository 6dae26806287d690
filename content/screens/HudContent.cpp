// The heads-up display of a run: clock, checkpoint and coin panels, the nitro gauge, the
// notices, the speedometer and the in-run buttons (pause, garage with its confirmation, get in
// and out of the car).
#include "content/screens/ScreensInternal.h"
#include "content/screens/UiKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/controls/ConfirmClickButton.h"
#include "game/core/Config.h"
#include "game/screens/KrankUI.h"
#include "game/screens/ManageDialog.h"
#include "game/screens/UIAnim.h"

using namespace sky;
using namespace UiKit;
using ScreenArt::Icon;

namespace screens_content {

namespace {

// Returns the outer node, not the backing, so callers add their icons and texts after "Bg" as its
// siblings and the slide moves everything together. The slide offset of +70 points upwards, which
// suits the callers here, since they all anchor at the top edge.
GameObject* hudPanel(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* g = node(parent, name, anchor, pos, size);
    auto* bg = panel(g, "Bg", C, {0, 0}, size, Palette::Hud);
    bg->raycastTarget = false;
    g->addComponent<UISlideIn>()->offset = {0, 70};
    return g;
}

Button* iconButton(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, float size, Color face, Icon ic) {
    return button(parent, name, anchor, pos, {size, size}, face, "", 20, ic);
}

/// The get-in / get-out button: the car and its word under it.
Button* carButton(GameObject* parent, const char* name, Color face, const char* label) {
    // The button is made without an icon of its own: the car is added by hand 12 px above the
    // centre, which leaves room for the word at the bottom. Both callers get the same rectangle,
    // so the get-in and get-out buttons lie on top of each other and only one should be active at
    // a time.
    Button* b = button(parent, name, R, {-14, 70}, {88, 88}, face, "", 20);
    icon(&b->gameObject(), "Icon", C, {0, 12}, 50, Icon::Car);
    text(&b->gameObject(), "Text", B, {0, 10}, {84, 26}, label, 20);
    return b;
}

} // namespace

GameObject* buildHud() {
    GameObject* canvasUI = claimRoot("CanvasUI");
    canvasUI->addComponent<Canvas>()->sortOrder = 0;
    GameObject* hud = stretch(canvasUI, "HUD");
    // The component comes first and its references are filled in one by one below, as the texts,
    // sounds and panels they point to are created.
    auto* ui = hud->addComponent<KrankUI>();
    auto* startSound = hud->addComponent<AudioSource>();
    startSound->playOnAwake = false;
    startSound->clip = startClip();

    // Clock.
    GameObject* item1 = hudPanel(hud, "Item1", TL, {6, -4}, {236, 78});
    icon(item1, "Icon", L, {20, 0}, 34, Icon::Clock);
    text(item1, "Label", TL, {66, -14}, {150, 18}, "TIME", 14, TextAnchor::MiddleLeft, Palette::TextDim);
    ui->textTime = text(item1, "Time", TL, {66, -30}, {160, 36}, "00:00.<size=35>00</size>", 32, TextAnchor::MiddleLeft);
    // Checkpoint and the in-one-go counter.
    GameObject* item2 = hudPanel(hud, "Item2", T, {0, -4}, {176, 78});
    icon(item2, "Icon", L, {20, 0}, 32, Icon::Flag);
    text(item2, "Label", TL, {64, -14}, {100, 18}, "CP", 14, TextAnchor::MiddleLeft, Palette::TextDim);
    ui->textCP = text(item2, "Cp", TL, {64, -30}, {100, 36}, "1/13", 32, TextAnchor::MiddleLeft);
    // A child of the checkpoint panel, so it slides in with it, although the offset of -44 hangs
    // it below the panel's bottom edge.
    auto* oneGoBg = chip(item2, "InOneGoBg", B, {0, -44}, {96, 46}, Palette::Hud);
    ui->goInOneGo = text(&oneGoBg->gameObject(), "InOneGo", C, {0, 0}, {92, 44}, "没有\n掉落", 16, TextAnchor::MiddleCenter,
                         Palette::Gold);
    // Coins and nitro.
    GameObject* item3 = hudPanel(hud, "Item3", TR, {-76, -4}, {236, 104});
    auto* coinRow = node(item3, "Coins", TL, {0, 0}, {236, 56});
    icon(coinRow, "Icon", L, {18, -4}, 32, Icon::Coin);
    ui->textCoins = text(coinRow, "Value", L, {60, -4}, {160, 36}, "0", 30, TextAnchor::MiddleLeft);
    auto* coinSound = coinRow->addComponent<AudioSource>();
    coinSound->playOnAwake = false;
    coinSound->clip = coinClip();
    ui->audioCoins = coinSound;
    icon(item3, "NosIcon", BL, {16, 14}, 28, Icon::Nitro);
    image(item3, "NosBack", BL, {50, 20}, {164, 18}, ScreenArt::pill(), Color{1, 1, 1, 0.16f}, true, 0.35f)->raycastTarget = false;
    // Track and fill share one rectangle, so the faint track shows wherever the fill is cut away.
    // The gauge starts full at 1; an amount of 0.5 would show 82 of the 164 px.
    auto* fill = image(item3, "NosFill", BL, {50, 20}, {164, 18}, ScreenArt::pill(), Color::fromBytes(70, 210, 255), false);
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 1;
    fill->raycastTarget = false;
    ui->nosFill = fill;
    text(item3, "NosLabel", BL, {50, 38}, {164, 20}, "TURBO", 15, TextAnchor::MiddleLeft, Palette::TextDim);
    ui->uiItem1 = item1;
    ui->uiItem2 = item2;
    ui->uiItem3 = item3;

    // Notices.
    // Under the clock it changes, at the left edge: clear of the split popup in the middle (which
    // is at least 250 px in from the edges at every aspect), the speed-limit sign below it and the
    // get-in / get-out buttons at the right.
    ui->textPenalityTime = text(hud, "Penality", TL, {20, -88}, {150, 62}, "", 30, TextAnchor::MiddleLeft);
    ui->textPenalityTime->lineSpacing = 0.9f;
    auto* bonus = chip(hud, "BonusNos", B, {0, 150}, {300, 52}, Color::fromBytes(20, 120, 70, 225));
    icon(&bonus->gameObject(), "Icon", L, {14, 0}, 34, Icon::Nitro);
    text(&bonus->gameObject(), "Bonus", L, {56, 0}, {80, 40}, "BONUS", 24, TextAnchor::MiddleLeft, Palette::Gold);
    text(&bonus->gameObject(), "Turbo", L, {136, 0}, {150, 40}, "TURBO", 24, TextAnchor::MiddleLeft);
    bonus->gameObject().addComponent<UIPop>()->duration = 0.3f;
    ui->goBonusNos = &bonus->gameObject();
    // This chip spans 98 to 142 px above the bottom edge and the bonus chip starts at 150, so the
    // two can be shown together without overlapping.
    auto* noNos = chip(hud, "CPNoNos", B, {0, 98}, {340, 44}, Color::fromBytes(150, 36, 36, 215));
    icon(&noNos->gameObject(), "Icon", L, {12, 0}, 28, Icon::Nitro, Color{1, 1, 1, 0.6f});
    text(&noNos->gameObject(), "Text", L, {48, 0}, {284, 36}, "CP WITHOUT TURBO", 20, TextAnchor::MiddleLeft);
    // KrankUI receives the chip's whole object, so switching that one object shows or hides
    // background, icon and text together.
    noNos->gameObject().setActive(false);
    ui->goCPNoNos = &noNos->gameObject();
    // The section's speed limit: the sign and its word, left of the road ahead.
    GameObject* speedSign = node(hud, "ChangeSpeed", L, {14, 34}, {84, 110});
    icon(speedSign, "Sign", T, {0, 0}, 80, Icon::SpeedSign);
    auto* limit = chip(speedSign, "Label", B, {0, 0}, {84, 28}, Palette::Hud);
    text(&limit->gameObject(), "Text", C, {0, 1}, {80, 26}, "限速", 18);
    // With unscaled off, the pop runs on the game's scaled time instead of real time.
    speedSign->addComponent<UIPop>()->unscaled = false;
    ui->goChangeSpeed = speedSign;

    // The in-run buttons.
    GameObject* inGame = stretch(canvasUI, "InGame");
    // Inset by 8 and 60 wide, the button reaches 68 px in from the right edge; the coin panel
    // starts at 76, which leaves a gap of 8. The garage button's -78 keeps the same gap below it:
    // 10 + 60 + 8. Changing one of these sizes means moving the others.
    Button* pause = iconButton(inGame, "Pause", TR, {-8, -10}, 60, Palette::Blue, Icon::Pause);
    Button* garage = iconButton(inGame, "Garage", TR, {-8, -78}, 60, Palette::Grey, Icon::Garage);
    auto* confirm = garage->gameObject().addComponent<ConfirmClickButton>();
    // The question box is a child of the garage button and opens to its left: -66 clears the 60 px
    // button by 6.
    auto* box = panel(&garage->gameObject(), "Fill", R, {-66, 0}, {236, 76}, Palette::Panel);
    text(&box->gameObject(), "Cp (2)", L, {20, 0}, {110, 40}, "ARE YOU SURE?", 18, TextAnchor::MiddleLeft);
    // "No" takes 14 to 60 px from the box's right edge and "Yes" starts at 64, so 4 px separate
    // the two.
    Button* yes = iconButton(&box->gameObject(), "Yes", R, {-64, 0}, 46, Palette::Green, Icon::Check);
    Button* no = button(&box->gameObject(), "No", R, {-14, 0}, {46, 46}, Palette::Red, "×", 26);
    confirm->goBox = &box->gameObject();
    confirm->btYes = &yes->gameObject();
    confirm->btNo = &no->gameObject();
    // The handlers look the component up through the Ref at click time and do nothing if it is
    // gone; a captured raw pointer could dangle once the component is destroyed.
    Ref<ConfirmClickButton> cr = confirm;
    // A tap on the garage button goes only to the confirmation component. The dialog's garage
    // action is bound further down to that component's onLongClick, so it is never wired to the
    // button's own click.
    garage->onClick.addListener([cr] { if (auto* c = cr.get()) c->OnClick(); });
    yes->onClick.addListener([cr] { if (auto* c = cr.get()) c->OnClickYes(); });
    no->onClick.addListener([cr] { if (auto* c = cr.get()) c->OnClickNo(); });
    box->gameObject().setActive(false);

    auto* speedBg = chip(inGame, "SpeedBg", B, {0, 6}, {132, 82}, Palette::Hud);
    // The number and its unit are one text of two rows, with the unit set smaller by a size tag,
    // so code that writes the speed has to supply both rows.
    auto* speed = text(&speedBg->gameObject(), "Speed", C, {0, 0}, {128, 80}, "0\n<size=24>km/h</size>", 34);
    speed->lineSpacing = 0.85f;
    Button* getIn = carButton(inGame, "GetInCar", Palette::Green, "上车");
    Button* getOut = carButton(inGame, "GetOutCar", Palette::Orange, "下车");

    // The dialog manager and its backdrop layer.
    GameObject* layer = canvas("Canvas", 10);
    // The layer's canvas is created with order 10 against CanvasUI's 0, which puts the backdrop
    // and whatever is added to this layer in front of the HUD.
    auto* dim = stretch(layer, "Backdrop")->addComponent<Image>();
    dim->color = Palette::Backdrop;
    layer->setActive(false);
    GameObject* gm = claimRoot("GuiManager");
    // The manager sits on a root of its own, outside both canvases, so it stays active when either
    // canvas is switched off. It gets direct references to them, so it need not search for the
    // layer, which starts inactive.
    auto* dialog = gm->addComponent<ManageDialog>();
    dialog->Canvas = layer;
    dialog->CanvasUI = canvasUI;
    dialog->SpeedText = speed;
    dialog->GetInCar = &getIn->gameObject();
    dialog->GetOutCar = &getOut->gameObject();
    Ref<ManageDialog> d = dialog;
    // These handlers use the same pattern as the confirmation's: the dialog is looked up at click
    // time, and a click after it has gone has no effect.
    pause->onClick.addListener([d] { if (auto* m = d.get()) m->OnCickPauseBT(); });
    confirm->onLongClick.addListener([d] { if (auto* m = d.get()) m->OnCickGarageBT(); });
    getIn->onClick.addListener([d] { if (auto* m = d.get()) m->OnClickGetInCar(); });
    getOut->onClick.addListener([d] { if (auto* m = d.get()) m->OnClickGetOutCar(); });
    // Returns the manager's root rather than the HUD canvas; the canvases, the speed text and the
    // two car buttons can be reached through its ManageDialog.
    return gm;
}

} // namespace screens_content

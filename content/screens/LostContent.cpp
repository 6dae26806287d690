// The end-of-run screen ("LostBox"): one panel for a win and a loss. Its top shows the title,
// the time and the checkpoints with their record badges and the in-one-go counter; below, the
// win's reward and unlock, or the loss's respawn panel; at the bottom the ways on. Also the toast.
#include "content/screens/ScreensInternal.h"
#include "content/screens/UiKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/core/Config.h"
#include "game/screens/LostGui.h"
#include "game/screens/ManageDialog.h"
#include "game/screens/Toast.h"
#include "game/screens/UIAnim.h"

using namespace sky;
using namespace UiKit;
using ScreenArt::Icon;

namespace screens_content {

namespace {

// Each call adds a further AudioSource to the same object, so the box ends up with three that can
// play over one another. Play-on-awake is off because the clip must wait for the screen to start
// it.
AudioSource* sound(GameObject* on, std::shared_ptr<AudioClip> clip) {
    auto* a = on->addComponent<AudioSource>();
    a->playOnAwake = false;
    a->clip = std::move(clip);
    return a;
}

/// A stat card: icon, small label (child "Text", the name the screen finds) and a big value.
Text* statCard(GameObject* parent, const char* name, Vector2 pos, Icon ic, const char* label) {
    // The card's name is a lookup key: buildLostBox finds the card again by it to hang the record
    // badge in its corner. The returned text is the empty "Value", not the label, so the caller
    // can fill in the figure.
    auto* c = chip(parent, name, T, pos, {296, 84});
    GameObject* g = &c->gameObject();
    icon(g, "Icon", L, {18, 0}, 40, ic);
    text(g, "Text", TL, {72, -10}, {200, 20}, label, 16, TextAnchor::MiddleLeft, Palette::TextDim);
    return text(g, "Value", TL, {72, -32}, {216, 44}, "", 36, TextAnchor::MiddleLeft);
}

// Returns the object rather than its text, because the screen keeps it to switch the whole badge
// on or off. The label box is a little smaller than the chip: a badge of 112 by 28 gets a text of
// 104 by 24.
GameObject* badge(GameObject* parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size, const char* label,
                  Color face, Color ink, float fontSize = 16) {
    auto* b = chip(parent, name, anchor, pos, size, face);
    text(&b->gameObject(), "Text", C, {0, 1}, {size.x - 8, size.y - 4}, label, fontSize, TextAnchor::MiddleCenter, ink);
    return &b->gameObject();
}

// The position is fixed, so the win and the loss ribbon lie exactly on top of each other and only
// one of them can be read at a time. TitleText starts empty.
Image* ribbon(GameObject* parent, const char* name, Color face, Color ink, Icon ic) {
    auto* r = chip(parent, name, T, {0, 26}, {300, 64}, face);
    GameObject* g = &r->gameObject();
    icon(g, "IconL", L, {18, 0}, 34, ic);
    icon(g, "IconR", R, {-18, 0}, 34, ic);
    text(g, "TitleText", C, {0, 1}, {200, 56}, "", 34, TextAnchor::MiddleCenter, ink);
    return r;
}

} // namespace

// Builds the whole tree under a canvas that is already switched off and hands the parts to LostGui
// through its fields. LostGui and its three sounds sit on the box above that canvas, so hiding the
// menu does not switch them off. A part that is built but not stored in a field here is fixed
// decoration or is reached by its object name.
GameObject* buildLostBox() {
    GameObject* box = claimRoot("LostBox");
    GameObject* menu = canvas("CanvasMenu", 20, box);
    menu->setActive(false);
    auto* gui = box->addComponent<LostGui>();
    gui->audioWin = sound(box, jingleClip(true));
    gui->audioLost = sound(box, jingleClip(false));
    gui->audioCoins = sound(box, coinClip());

    auto* pnl = panel(menu, "WinLost", C, {0, -14}, {680, 420});
    pnl->gameObject().addComponent<UISlideIn>()->offset = {0, -50};
    GameObject* p = &pnl->gameObject();

    // Titles.
    gui->goTitleWin = &ribbon(p, "TitleWin", Palette::Gold, Color::fromBytes(60, 36, 0), Icon::Star)->gameObject();
    gui->goTitleLost = &ribbon(p, "TitleLost", Palette::Red, Color::white(), Icon::Flag)->gameObject();
    // A high score may be sent on: the badge is the button.
    auto* hs = image(p, "LeaderboardHighScore", TR, {-10, 14}, {178, 56}, ScreenArt::button(), gui->colorBlue, true, 0.5f);
    // The button sits on the badge image itself, so the whole badge takes the click, and the image
    // and button fields point at two components of one object.
    auto* hsButton = hs->gameObject().addComponent<Button>();
    hsButton->targetGraphic = hs;
    text(&hs->gameObject(), "Title", T, {8, -6}, {150, 22}, "New Highscore !", 17, TextAnchor::MiddleCenter, Palette::Gold);
    text(&hs->gameObject(), "Submit", B, {8, 8}, {150, 18}, "Click here to submit score", 12);
    gui->goImageAdd = &icon(&hs->gameObject(), "Add", L, {8, 0}, 22, Icon::Trophy)->gameObject();
    gui->goLeaderboardHighScore = &hs->gameObject();
    gui->imgLeaderboardHighscore = hs;
    gui->btLeaderboardHighscore = hsButton;
    bind(hsButton, gui, &LostGui::onClick_HisgscoreBT);
    Button* achievements = button(p, "btAchivement", TL, {12, 12}, {52, 52}, Palette::PanelLight, "", 20, Icon::Trophy);
    gui->btAchivementShow = achievements;
    // The listener holds a Ref and tests it at each click, so it does nothing when the screen is
    // no longer there.
    Ref<LostGui> g = gui;
    achievements->onClick.addListener([g] {
        if (auto* x = g.get()) x->onClick_Achivement();
        // The flag is read after the screen's own handler has run, so a popup that this handler
        // has already opened is not asked for a second time.
        if (auto* d = Config::MyManageDialog.get(); d && !d->activeAchievement) d->ShowAchievmentNow();
    });
    Button* board = button(p, "btLeaderboard", TL, {70, 12}, {52, 52}, Palette::PanelLight, "", 20, Icon::Flag);
    gui->btLeaderboardShow = board;
    bind(board, gui, &LostGui::onClick_Leaderboard);

    // Time and checkpoints, with their record badges.
    gui->textTime = statCard(p, "Time", {-154, -52}, Icon::Clock, "TIME");
    gui->textCP = statCard(p, "Cp", {154, -52}, Icon::Flag, "CP");
    // statCard gave back the value text, so the card itself is fetched by name. The names here and
    // in the two calls above must stay equal, because the result of find is used at once.
    gui->goNewRecordTime = badge(&p->transform().find("Time")->gameObject(), "NewRecordTime", TR, {-10, 12},
                                 {112, 28}, "NEW RECORD", Palette::Gold, Color::fromBytes(60, 36, 0), 15);
    gui->goNewRecordCP = badge(&p->transform().find("Cp")->gameObject(), "NewRecordCP", TR, {-10, 12}, {112, 28},
                               "NEW RECORD", Palette::Gold, Color::fromBytes(60, 36, 0), 15);

    // The in-one-go counter (its title is not used) and the badge of a run without respawn.
    text(p, "LeaderboardTitle", T, {0, -144}, {300, 20}, "LEADERBOARD", 14, TextAnchor::MiddleCenter, Palette::TextDim);
    auto* row = chip(p, "Leaderboard", T, {0, -146}, {604, 62});
    icon(&row->gameObject(), "Icon", L, {16, 0}, 38, Icon::Trophy);
    // The text ends at 66 + 360 = 426 and the badge on the right begins at 604 - 12 - 150 = 442,
    // so a wider text would run under the badge.
    gui->textLeaderboard = text(&row->gameObject(), "Text", L, {66, 0}, {360, 58}, "", 20, TextAnchor::MiddleLeft);
    gui->goInOneGo = badge(&row->gameObject(), "InOneGo", R, {-12, 0}, {150, 40}, "一口气完成 !", Palette::Green,
                           Color::white(), 18);

    // Win: the stars of the win and the unlock that the count of wins brings.
    auto* reward = chip(p, "WinReward", TL, {38, -222}, {230, 82}, Color::fromBytes(255, 200, 46, 40));
    GameObject* rw = &reward->gameObject();
    text(rw, "Label", TL, {16, -8}, {200, 20}, "奖励", 16, TextAnchor::MiddleLeft, Palette::TextDim);
    icon(rw, "Star", BL, {16, 10}, 40, Icon::Star);
    text(rw, "Stars", BL, {62, 10}, {70, 40}, "+3", 30, TextAnchor::MiddleLeft, Palette::Gold);
    // Only the respawn button says exactly "复活": the reward counts respawns.
    text(rw, "What", BL, {118, 12}, {100, 36}, "次复活", 22, TextAnchor::MiddleLeft);
    gui->goWinReward = rw;
    auto* special = chip(p, "SpecialReward", TR, {-38, -222}, {350, 82}, Color::fromBytes(33, 126, 221, 70));
    GameObject* sp = &special->gameObject();
    // The car and the texture notice fill the same rectangle, so they are alternatives. The "Next"
    // line belongs to their parent and stays in place whichever of them is shown.
    auto* car = node(sp, "SpecialCar", L, {0, 0}, {350, 82});
    icon(car, "Icon", L, {14, 4}, 56, Icon::Car);
    text(car, "Text", TL, {86, -10}, {250, 30}, "解锁新车辆 !", 22, TextAnchor::MiddleLeft, Palette::Gold);
    auto* tex = node(sp, "SpecialTexture", L, {0, 0}, {350, 82});
    icon(tex, "Icon", L, {18, 2}, 50, Icon::Swatch);
    text(tex, "Text", TL, {86, -10}, {250, 30}, "解锁新纹理 !", 22, TextAnchor::MiddleLeft, Palette::Gold);
    gui->specialTextNext = text(sp, "Next", BL, {86, 8}, {250, 26}, "", 16, TextAnchor::MiddleLeft, Palette::TextDim);
    gui->goSpecialReward = sp;
    gui->goSpecialCar = car;
    gui->goSpecialTexture = tex;

    // The finish panel: back to the garage, or again from the start line.
    GameObject* win = node(p, "ContentWin", B, {0, 20}, {604, 76});
    Button* menuBt = button(win, "btMenu", L, {0, 0}, {250, 70}, Palette::Blue, "PARKING", 26, Icon::Garage);
    Button* retry = button(win, "btRetry", R, {0, 0}, {330, 70}, Palette::Green, "RETRY", 26, Icon::Retry);
    if (auto* label = retry->gameObject().transform().find("Text")) {
        // The label moves up to leave room for where the restart begins.
        label->gameObject().getComponent<UIRect>()->anchoredPosition = {20, 10};
        // The line hangs under the label, not under the button, so it moves with the label and its
        // object path runs through "Text".
        text(&label->gameObject(), "Cp (1)", B, {0, -18}, {200, 18}, "CP 1", 14, TextAnchor::MiddleCenter,
             Color{1, 1, 1, 0.8f});
    }
    bind(menuBt, gui, &LostGui::onClick_Home);
    bind(retry, gui, &LostGui::onClick_Retry);
    gui->goWin = win;

    // The respawn panel: where the respawn starts, the stars owned, the video that grants more.
    GameObject* lost = node(p, "ContentLost", B, {0, 20}, {604, 176});
    auto* info = chip(lost, "RespawnInfo", TL, {0, 0}, {330, 84}, Color::fromBytes(46, 184, 92, 40));
    GameObject* in = &info->gameObject();
    icon(in, "Icon", L, {14, 0}, 46, Icon::Respawn);
    text(in, "From", TL, {74, -8}, {240, 22}, "复活点", 16, TextAnchor::MiddleLeft, Palette::TextDim);
    gui->textRespawnCP = text(in, "RespawnCP", TL, {74, -30}, {130, 44}, "", 30, TextAnchor::MiddleLeft);
    icon(in, "StarIcon", R, {-74, -10}, 30, Icon::Star);
    gui->textNBRespawn = text(in, "Stars", R, {-14, -10}, {58, 36}, "0", 26, TextAnchor::MiddleLeft, Palette::Gold);
    auto* videoBt = button(lost, "btVideo", TR, {0, 0}, {262, 84}, Palette::Orange, "", 20);
    GameObject* vb = &videoBt->gameObject();
    icon(vb, "Icon", L, {16, 2}, 44, Icon::Video);
    text(vb, "Text", TL, {72, -10}, {180, 24}, "WATCH TO GET", 18, TextAnchor::MiddleLeft);
    icon(vb, "Star", BL, {72, 10}, 28, Icon::Star);
    gui->textNBRespawnWatch = text(vb, "Count", BL, {106, 8}, {100, 32}, "x3", 24, TextAnchor::MiddleLeft, Palette::Gold);
    // The component sits on the very object that it gets as videoBtn, so switching that object off
    // takes the component with it. The click goes to it and not to LostGui.
    auto* videoCon = vb->addComponent<losegamebtncon>();
    videoCon->videoBtn = vb;
    Ref<losegamebtncon> vc = videoCon;
    videoBt->onClick.addListener([vc] { if (auto* c = vc.get()) c->vedio(); });
    Button* menuLost = button(lost, "btMenu", BL, {0, 0}, {76, 70}, Palette::Blue, "", 20, Icon::Garage);
    // The bottom row is tightly packed: the garage button ends at 76, this one runs from 88 to
    // 288, and the respawn button starts at 604 - 302 = 302.
    Button* retryLost = button(lost, "btRetry", BL, {88, 0}, {200, 70}, Palette::PanelLight, "RETRY", 24, Icon::Retry);
    Button* respawn = button(lost, "btRespawn", BR, {0, 0}, {302, 70}, Palette::Green, "RESPAWN", 28, Icon::Respawn);
    gui->videoImg = &icon(&respawn->gameObject(), "Video", TR, {10, 12}, 30, Icon::Video)->gameObject();
    // Garage and retry call the same handlers as the buttons of the win panel, so a change to
    // either handler acts on both outcomes.
    bind(menuLost, gui, &LostGui::onClick_Home);
    bind(retryLost, gui, &LostGui::onClick_Retry);
    bind(respawn, gui, &LostGui::onClick_UseRespawn);
    gui->btRespawn = respawn;
    gui->goLost = lost;
    return box;
}

// Returns the bar that carries Toast, not the canvas root as the box builder does. Sort order 60
// draws it over the menu canvases at 20 and the achievement popup at 50.
GameObject* buildToast() {
    GameObject* root = claimRoot("ToastCanvas");
    root->addComponent<Canvas>()->sortOrder = 60;
    auto* bar = chip(root, "Toast", T, {0, -96}, {560, 54}, Color::fromBytes(14, 22, 44, 235));
    GameObject* g = &bar->gameObject();
    icon(g, "Icon", L, {14, 0}, 32, Icon::Star);
    // Moved 18 to the right to clear the icon: the text starts at 280 + 18 - 250 = 48, and the
    // icon ends at 46.
    auto* t = text(g, "Text", C, {18, 1}, {500, 48}, "", 22);
    auto* toast = g->addComponent<Toast>();
    toast->toastText = t;
    g->addComponent<UISlideIn>()->offset = {0, 40};
    return g;
}

} // namespace screens_content

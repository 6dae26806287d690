// The screens' resources: the start count-down, the checkpoint split popup, the flying coins of
// the display and of the end screen, the flying star of a granted respawn, and the achievement
// popup ("Achievement") with its three fireworks and fanfare.
#include "content/screens/ScreensInternal.h"
#include "content/screens/UiKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/screens/Achievement.h"
#include "game/screens/CheckpointTime.h"
#include "game/screens/UIAnim.h"

using namespace sky;
using namespace UiKit;
using ScreenArt::Icon;

namespace screens_content {

namespace {

// A root for a popup that its spawner parents under a UI tree.
GameObject* popupRoot(const char* name, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* g = GameObject::create(name);
    g->addComponent<UIRect>()->place(anchor, pos, size);
    return g;
}

GameObject* countDown() {
    ConstructionScope scope;
    GameObject* g = popupRoot("CountDown", C, {0, 40}, {320, 220});
    // The number's shadow, then the number (the first text below is the one the count-down sets).
    auto* t = text(g, "Number", C, {0, 0}, {320, 220}, "", 150, TextAnchor::MiddleCenter);
    auto* cd = g->addComponent<CountDown>();
    auto* a = g->addComponent<AudioSource>();
    a->playOnAwake = false;
    cd->audioCount3 = beepClip(false);
    cd->audioCount0 = beepClip(true);
    cd->myAudio = a;
    cd->myText = t;
    auto* pop = g->addComponent<UIPop>();
    pop->duration = 0.3f;
    pop->overshoot = 1.3f;
    cd->myAnim = pop;
    return g;
}

GameObject* checkpointTime() {
    ConstructionScope scope;
    GameObject* g = popupRoot("CheckpointTime", T, {0, -138}, {300, 96});
    auto* bg = panel(g, "Bg", C, {0, 0}, {300, 96}, Palette::Hud);
    bg->raycastTarget = false;
    icon(g, "Icon", L, {18, 0}, 34, Icon::Flag);
    auto* cp = g->addComponent<CheckpointTime>();
    cp->txtTime = text(g, "Time", T, {22, -12}, {220, 40}, "", 34);
    cp->txtDeltatime = text(g, "Delta", B, {22, 12}, {220, 30}, "", 24);
    g->addComponent<UISlideIn>()->offset = {0, 40};
    return g;
}

GameObject* flyer(const char* name, Icon ic, Vector2 anchor, Vector2 from, Vector2 to, float size, bool unscaled) {
    ConstructionScope scope;
    GameObject* g = popupRoot(name, anchor, from, {size, size});
    auto* img = g->addComponent<Image>();
    img->sprite = Sprite::whole(ScreenArt::icon(ic));
    img->preserveAspect = true;
    img->raycastTarget = false;
    auto* f = g->addComponent<UIFly>();
    f->from = from;
    f->to = to;
    f->unscaled = unscaled;
    return g;
}

// A firework: sparks of one colour and a white core that the burst throws out.
GameObject* firework(GameObject* parent, const char* name, Vector2 pos, Color colour, float radius) {
    GameObject* fw = node(parent, name, C, pos, {10, 10});
    auto* burst = fw->addComponent<UIBurst>();
    burst->radius = radius;
    for (int i = 0; i < 18; ++i) {
        const Color c = i % 3 == 0 ? Color{1, 1, 0.9f, 1} : colour;
        const float size = i % 3 == 0 ? 30.0f : 42.0f;
        auto* s = image(fw, "Spark", C, {0, 0}, {size, size},
                        Sprite::whole(ScreenArt::spark()), c, false);
        s->raycastTarget = false;
    }
    fw->setActive(false);
    return fw;
}

GameObject* achievement() {
    ConstructionScope scope;
    GameObject* root = GameObject::create("Achievement");
    root->addComponent<Canvas>()->sortOrder = 50;
    auto* dim = stretch(root, "Backdrop")->addComponent<Image>();
    dim->color = Color::fromBytes(6, 10, 22, 200);
    auto* ach = root->addComponent<Achievement>();
    auto* music = root->addComponent<AudioSource>();
    music->playOnAwake = false;
    music->clip = fanfareClip();

    ach->Firework1 = firework(root, "Firework1", {-250, 110}, Palette::Orange, 150);
    ach->Firework2 = firework(root, "Firework2", {250, 130}, Color::fromBytes(90, 200, 255), 160);
    ach->Firework3 = firework(root, "Firework3", {0, 180}, Color::fromBytes(255, 110, 200), 140);

    auto* pnl = panel(root, "Panel", C, {0, -20}, {440, 300}, Color::fromBytes(34, 52, 96, 255));
    pnl->gameObject().addComponent<UIPop>();
    GameObject* p = &pnl->gameObject();
    icon(p, "Trophy", T, {0, 46}, 110, Icon::Trophy);
    text(p, "Title", T, {0, -70}, {400, 46}, "成就达成 !", 36, TextAnchor::MiddleCenter, Palette::Gold);
    text(p, "Message", T, {0, -122}, {380, 56}, "恭喜你完成了比赛！", 20);
    for (int i = 0; i < 3; ++i) icon(p, "Star", T, {-56.0f + 56 * i, -166.0f + (i == 1 ? 8 : 0)}, i == 1 ? 52.0f : 42.0f, Icon::Star);
    Button* back = button(p, "btBack", B, {-98, 24}, {170, 62}, Palette::PanelLight, "返回", 24, Icon::Play);
    Button* garage = button(p, "btGarage", B, {98, 24}, {170, 62}, Palette::Blue, "车库", 24, Icon::Garage);
    Ref<Achievement> a = ach;
    back->onClick.addListener([a] { if (auto* x = a.get()) x->RetourBT(); });
    garage->onClick.addListener([a] { if (auto* x = a.get()) x->GarageBT(); });
    return root;
}

} // namespace

void registerPopups() {
    Resources::registerPrefab("ui/CountDown", [] { return countDown(); });
    Resources::registerPrefab("ui/CheckpointTime", [] { return checkpointTime(); });
    // The display's coins fly from mid-screen into the coin counter (top right).
    Resources::registerPrefab("ui/AddCoins", [] {
        return flyer("AddCoins", Icon::Coin, TR, {-380, -220}, {-258, -16}, 40, false);
    });
    // The end screen's coins fly into the win's reward, a granted star into the stars owned;
    // the screen runs on while the game may be paused.
    Resources::registerPrefab("ui/LostCoin", [] { return flyer("LostCoin", Icon::Coin, C, {0, 40}, {-120, -60}, 46, true); });
    Resources::registerPrefab("ui/LostStar", [] { return flyer("LostStar", Icon::Star, C, {0, 60}, {-60, -88}, 50, true); });
}

void registerAchievement() {
    Resources::registerPrefab("Achievement", [] { return achievement(); });
}

} // namespace screens_content

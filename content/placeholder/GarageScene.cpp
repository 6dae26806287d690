/*
 * Builds one interface screen entirely in code and registers it under two scene names. The builder
 * sets up the start-up object, a camera with a plain background colour and a canvas with a centred
 * panel that holds a title, a subtitle and a button. The button's click and a small key component
 * on the same object both load the run scene, so pointer, keyboard and pad lead to the same place.
 */
#include "content/placeholder/GarageScene.h"

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/TextureGen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/core/StartUp.h"

namespace sky::content {
namespace {

// The screen's own texts: what the player sees is Chinese.
constexpr const char* kTitle = "车库即将开放";
constexpr const char* kSubtitle = "新的赛车、涂装和角色正在路上。";
constexpr const char* kDrive = "再跑一次";
// Shared by the click handler and the key check, so both ways out stay in step.
constexpr const char* kRunScene = "FreeFlight";

// The keyboard and the pad drive again too: Return, Space or the pad's Start.
class DriveAgainKeys : public Component {
public:
    // The three tests form one condition, so pressing two of the keys in the same frame still asks
    // for a single load.
    void update() override {
        if (Input::getKeyDown(Key::Return) || Input::getKeyDown(Key::Space) || Input::getButtonDown("Submit"))
            SceneManager::loadScene(kRunScene);
    }
};

// Adds the UIRect at once, which is why callers can use getComponent<UIRect>() without a null
// check.
GameObject* element(const char* name, Transform* parent) {
    auto* g = GameObject::create(name, parent);
    g->addComponent<UIRect>();
    return g;
}

// Runs for both registered names, so a scene loaded as "Menu" also gives StartUp the Garage value.
void build(Scene&) {
    auto* startUp = GameObject::create("StartUp")->addComponent<StartUp>();
    startUp->Scene = Config::SceneEnum::Garage;

    auto* cam = GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    auto* camera = cam->addComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::fromBytes(18, 32, 58);

    auto* canvasGo = GameObject::create("CanvasGarage");
    canvasGo->addComponent<Canvas>();

    auto* bg = element("Background", &canvasGo->transform());
    bg->getComponent<UIRect>()->stretch();
    auto* bgImage = bg->addComponent<Image>();
    // Four pixels of width are enough, because the colour changes only from top to bottom and the
    // image is stretched over the canvas.
    bgImage->sprite = Sprite::whole(TextureGen::verticalGradient(4, 128, Color::fromBytes(12, 24, 48), Color::fromBytes(40, 92, 150)));
    bgImage->raycastTarget = false;

    auto* panel = element("Panel", &canvasGo->transform());
    panel->getComponent<UIRect>()->place({0.5f, 0.5f}, {0, 10}, {440, 230});
    auto* panelImage = panel->addComponent<Image>();
    panelImage->color = Color(0.05f, 0.08f, 0.15f, 0.82f);
    panelImage->raycastTarget = false;

    auto* title = element("Title", &panel->transform());
    // An anchor y of 1 ties the title to the panel's top edge, so -24 moves it down; the button's
    // anchor y of 0 ties it to the bottom edge, and its 44 moves it up.
    title->getComponent<UIRect>()->place({0.5f, 1.0f}, {0, -24}, {420, 50});
    auto* titleText = title->addComponent<Text>();
    titleText->setText(kTitle);
    titleText->fontSize = 34;
    titleText->alignment = TextAnchor::MiddleCenter;
    titleText->color = Color::fromBytes(255, 214, 90);

    auto* sub = element("Subtitle", &panel->transform());
    sub->getComponent<UIRect>()->place({0.5f, 0.5f}, {0, 10}, {400, 40});
    auto* subText = sub->addComponent<Text>();
    subText->setText(kSubtitle);
    subText->fontSize = 18;
    subText->alignment = TextAnchor::MiddleCenter;
    subText->color = Color::fromBytes(200, 214, 235);

    auto* btn = element("ButtonDrive", &panel->transform());
    btn->getComponent<UIRect>()->place({0.5f, 0.0f}, {0, 44}, {220, 56});
    auto* btnImage = btn->addComponent<Image>();
    btnImage->color = Color::fromBytes(255, 140, 30);
    auto* button = btn->addComponent<Button>();
    button->onClick.addListener([] { SceneManager::loadScene(kRunScene); });
    btn->addComponent<DriveAgainKeys>();
    auto* label = element("Text", &btn->transform());
    label->getComponent<UIRect>()->stretch();
    auto* labelText = label->addComponent<Text>();
    labelText->setText(kDrive);
    labelText->fontSize = 24;
    labelText->alignment = TextAnchor::MiddleCenter;
    // The label covers the whole button, so it is kept out of hit tests and leaves the press to
    // the button beneath.
    labelText->raycastTarget = false;
    labelText->color = Color::white();
}

} // namespace

void registerGarageStandIn() {
    SceneManager::registerScene("Garage", build);
    SceneManager::registerScene("Menu", build);
}

} // namespace sky::content

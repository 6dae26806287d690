#include "game/core/StartUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/QualitySettings.h"
#include "game/core/CosSinFast.h"
#include "game/core/PrefKeys.h"

#include <algorithm>
#include <string>

namespace {
const char* yesNo(bool b) { return b ? "True" : "False"; }

// The reference screen all control sizes are authored on.
constexpr float kRefWidth = 800.0f, kRefHeight = 480.0f;
// Wider than this, the reference screen grows in width instead of height.
constexpr float kWideAspect = 1.82f;
constexpr float kTabletInches = 5.5f, kMiniTabletInches = 4.0f;
constexpr int kHighResWidth = 1280, kMiniWidth = 700;

sky::GameObject* createLasting(const char* path) {
    sky::GameObject* obj = sky::Resources::instantiate(path);
    if (!obj) return nullptr; // instantiate has logged the path
    obj->setName(path);
    // The prefab carries DontDestroy; this holds even for one that forgot it.
    sky::GameObject::dontDestroyOnLoad(obj);
    return obj;
}
} // namespace

void StartUp::awake() {
    if (!Config::isInitailzed) initOncePerProcess();
    initScene();
}

void StartUp::initOncePerProcess() {
    Config::DEBUG = true;

    // The device preset; the game's own level (ManageQuality) works on top of it in the run.
    sky::QualitySettings::setLevel(kGraphicsPreset, true);
    sky::Screen::setNeverSleep(true);
    sky::Screen::setTargetFrameRate(kTargetFrameRate);

    ComputeScreenProfile(sky::Screen::width(), sky::Screen::height(), DeviceDpi());
    if (Config::DEBUG)
        LOG_INFO("Mini : " << yesNo(Config::Mini) << " - Tablette : " << yesNo(Config::Tablette)
                           << " - MiniTablette : " << yesNo(Config::MiniTablette) << " - DPI : "
                           << sky::Screen::dpi() << "(" << sky::Screen::width() << ")");

    LoadSavedState();
    lowFpsDialogsAtLaunch_ = PrefKeys::checklowfps.get();
    LoadPub();
    CosSinFast::InitTab();

    createLasting(kClicButton);
    createLasting(kThirdParty);

    Config::isInitailzed = true;
}

void StartUp::initScene() {
    Config::SCENE = Scene;

    if (Scene == Config::SceneEnum::Game && initCAR) {
        int index = PrefKeys::carId.get(); // clamped to the ten cars
        sky::GameObject* car = sky::Resources::instantiate(kCarPrefix + std::to_string(index),
                                                           {kCarSpawnX, kCarSpawnY, kCarSpawnZ},
                                                           sky::Quaternion::identity());
        if (car) car->setName("Player");
    }

    // The watchdog stays armed until its dialog has fired in two launches, and it fires at most
    // once per launch: once the count has grown in this process, later scenes leave it disarmed.
    const int fired = PrefKeys::checklowfps.get();
    Config::checkLowFps = fired < 2 && fired <= lowFpsDialogsAtLaunch_;
}

void StartUp::LoadPub() { Config::PubProvider = PrefKeys::pubprovider.get(); }

float StartUp::DeviceDpi() {
    float dpi = sky::Screen::dpi();
    if (dpi == 0.0f && !sky::Application::isMobilePlatform()) return kDesktopDpi;
    return dpi;
}

void StartUp::ComputeScreenProfile(int width, int height, float dpi) {
    // Landscape: W is the long side whatever the device reports.
    float W = float(std::max(width, height));
    float H = float(std::min(width, height));
    if (H <= 0.0f) {
        LOG_WARN("start-up: screen of " << width << " x " << height << " has no area; using the reference screen");
        W = kRefWidth;
        H = kRefHeight;
    }

    Config::screenDPI = dpi;
    Config::Tablette = Config::MiniTablette = Config::Mini = false;
    if (W >= float(kHighResWidth) && dpi != 0.0f) {
        float inches = W / dpi;
        if (inches > kTabletInches) Config::Tablette = true;
        else if (inches >= kMiniTabletInches) Config::MiniTablette = true;
    } else if (W < float(kMiniWidth)) {
        Config::Mini = true;
    }

    Config::FictifWidth = kRefWidth;
    Config::FictifHeight = kRefHeight;
    Config::WidthRealRatio = W / Config::FictifWidth;
    if (W / H > kWideAspect) Config::FictifWidth = W * Config::FictifHeight / H;
    else Config::FictifHeight = H * Config::FictifWidth / W;

    Config::WidthRatio = W / Config::FictifWidth;
    Config::HeightRatio = H / Config::FictifHeight;
    Config::HeightRealRatio = H / kRefHeight;
}

void StartUp::LoadSavedState() {
    Config::COINS = PrefKeys::coins.get();
    Config::STARS = PrefKeys::stars.get();
    Config::leftHand = PrefKeys::lefthand.get() != 0;
    PrefKeys::greenblood.set(1);
    Config::greenBlood = true;
    Config::AdUnpersonalised = PrefKeys::adunpersonalised.get();
    Config::PadMode = PrefKeys::pad.get();
    Config::Quality = PrefKeys::quality.get();
    Config::muteAll = PrefKeys::muteall.get() != 0;
    sky::AudioListener::pause = Config::muteAll;
    Config::muteMusic = PrefKeys::mutemusic.get() != 0;
}

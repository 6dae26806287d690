#include "app/GameHost.h"

#include "content/Content.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/Http.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/render/Draw2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "game/core/Config.h"
#include "game/missions/Autopilot.h"
#include "game/missions/MissionKrank.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

namespace sky::app {

// Order matters: the frame loop calls systems in the order they are added, and the UI must
// submit its batches before the renderer draws them.
struct GameHost::Systems {
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<Http> http;
    std::unique_ptr<UISystem> ui;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<RenderSystem> offscreen; // headless screenshots
    bool pumpSdl = false; // a window with scripted input: keep the window responsive
};

namespace {
bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

RenderBackend chooseBackend(const Options& o) {
    if (o.renderer == "window") return RenderBackend::Window;
    if (o.renderer == "offscreen") return RenderBackend::Offscreen;
    if (o.renderer == "null") return RenderBackend::Null;
    bool wantWindow = o.automation ? o.window : !o.headless;
    if (wantWindow && haveDisplay()) return RenderBackend::Window;
    if (!o.screenshot.empty()) return RenderBackend::Offscreen;
    return RenderBackend::Null;
}
} // namespace

GameHost::GameHost(const Options& options) : options_(options), systems_(std::make_unique<Systems>()) {
    Application::setCommandLine(options.raw);
    if (!options.dataDir.empty()) Application::setPersistentDataPath(options.dataDir);
    Preferences::open(Application::persistentDataPath());
    content::registerAll();

    engine_ = std::make_unique<Engine>();
    Random::seed(20150101);

    RenderConfig rc;
    rc.backend = chooseBackend(options);
    rc.width = options.width;
    rc.height = options.height;
    rc.fullscreen = options.fullscreen;
    rc.screenshotWanted = !options.screenshot.empty();
    bool headless = options.headless || (options.automation && !options.window);

    auto& s = *systems_;
    bool scriptedInput = headless || options.automation || rc.backend != RenderBackend::Window;
    realTime_ = !scriptedInput;
    if (scriptedInput) {
        s.input = std::make_unique<InputSystem>(std::make_unique<ScriptedInput>());
        s.pumpSdl = rc.backend == RenderBackend::Window;
    } else {
        s.input = std::make_unique<InputSystem>(std::make_unique<SdlInput>());
    }
    Input::setMouseAsTouch(options.touch);
    s.physics = std::make_unique<PhysicsWorld>();
    bool sound = !headless && !options.mute;
    s.audio = std::make_unique<AudioSystem>(sound ? AudioSystem::Backend::OpenAl : AudioSystem::Backend::Null);
    if (options.mute) AudioListener::volume = 0.0f;
    s.http = std::make_unique<Http>();
    s.ui = std::make_unique<UISystem>();
    s.render = std::make_unique<RenderSystem>(rc);
    if (s.render->backend() == RenderBackend::Null) Screen::setSize(options.width, options.height);
    UISystem::drawEachFrame = s.render->backend() != RenderBackend::Null;

    engine_->addSystem(s.input.get());
    engine_->addSystem(s.physics.get());
    engine_->addSystem(s.audio.get());
    engine_->addSystem(s.http.get());
    engine_->addSystem(s.ui.get());
    engine_->addSystem(s.render.get());
}

GameHost::~GameHost() {
    Preferences::save();
    // Scenes go before the systems their components talk to.
    SceneManager::reset(true);
    engine_.reset();
    systems_.reset();
    Preferences::close();
}

bool GameHost::start(const std::string& scene, std::string& error) {
    if (!SceneManager::hasScene(scene)) {
        error = "unknown scene '" + scene + "'. Scenes:";
        for (auto& n : SceneManager::sceneNames()) error += " " + n;
        return false;
    }
    SceneManager::loadScene(scene);
    return true;
}

void GameHost::frame() {
    if (systems_->pumpSdl) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) engine_->requestQuit();
    }
    engine_->runFrame(nextFrameTime());
    attachAutopilot();
}

// A window played by a person runs on the clock, so the game keeps its speed whatever the frame
// rate and the frame-rate watchdog sees the real one. A stall (a scene load, a dragged window)
// counts as a tenth of a second at most, so nothing jumps.
float GameHost::nextFrameTime() {
    if (!realTime_) return frameTime_;
    const Uint64 now = SDL_GetPerformanceCounter();
    float dt = frameTime_;
    if (lastTicks_ != 0)
        dt = std::clamp(float(double(now - lastTicks_) / double(SDL_GetPerformanceFrequency())), 0.0005f, 0.1f);
    lastTicks_ = now;
    return dt;
}

RenderSystem& GameHost::renderer() { return *systems_->render; }

bool GameHost::quitRequested() const { return engine_->quitRequested() || Input::quitRequested(); }

ScriptedInput* GameHost::scripted() const {
    return systems_->input ? systems_->input->backendAs<ScriptedInput>() : nullptr;
}

bool GameHost::screenshot(const std::string& file, int width, int height, std::string& error) {
    RenderSystem* r = systems_->render.get();
    if (!r->hasGpu()) {
        // Headless runs draw nothing each frame; a picture gets its own off-screen renderer,
        // kept out of the frame loop so the run stays fast.
        if (!systems_->offscreen) {
            RenderConfig rc;
            rc.backend = RenderBackend::Offscreen;
            rc.width = width;
            rc.height = height;
            systems_->offscreen = std::make_unique<RenderSystem>(rc);
        }
        r = systems_->offscreen.get();
        if (!r->hasGpu()) {
            error = "no off-screen renderer available (EGL surfaceless missing)";
            return false;
        }
    }
    int sw = Screen::width(), sh = Screen::height();
    Screen::setSize(width, height);
    Draw2D::clear();
    UISystem::drawAll();
    bool ok = r->renderToFile(file, width, height);
    Draw2D::clear();
    Screen::setSize(sw, sh);
    if (!ok) error = "could not write the screenshot to '" + file + "'";
    return ok;
}

bool GameHost::setAutopilot(bool on, std::string& error) {
    if (!on) {
        autopilotWanted_ = false;
        if (Autopilot* ap = autopilot_.get()) GameObject::destroy(&ap->gameObject());
        autopilot_ = {};
        return true;
    }
    if (!Config::MyKrank.get() && !GameObject::findObjectOfType<MissionKrank>(true)) {
        error = "the autopilot drives a run: load a game scene first (this one is '" +
                SceneManager::activeSceneName() + "')";
        return false;
    }
    autopilotWanted_ = true;
    attachAutopilot();
    return true;
}

void GameHost::attachAutopilot() {
    if (!autopilotWanted_ || autopilot_.get()) return;
    if (!Config::MyKrank.get() && !GameObject::findObjectOfType<MissionKrank>(true)) return;
    // Under the automation driver standard output carries only its answers: the autopilot's
    // progress lines go to the log (standard error and the driver's "log" command) instead.
    Autopilot::LineSink sink;
    if (options_.automation) sink = [](const std::string& line) { LOG_INFO("autopilot: " << line); };
    Autopilot* ap = Autopilot::attach(std::move(sink));
    // Batch runs end with the run; the automation driver keeps the game going for its checks,
    // and a window stays up on the end screen for whoever watches it.
    ap->quitWhenDone = !options_.automation && !showsWindow();
    autopilot_ = ap;
}

bool GameHost::showsWindow() const { return systems_->render->backend() == RenderBackend::Window; }

bool GameHost::runFinished() const { return autopilotWanted_ && autopilot_.get() && Autopilot::finished(); }

int GameHost::autopilotExitCode() const { return runFinished() ? Autopilot::exitCode() : 1; }

} // namespace sky::app

#pragma once
// Everything a running game needs around the engine: the frame loop's systems (input, physics,
// audio, UI, rendering, HTTP), the content registration, the data folder and the first scene.
// app/main uses one; the automation driver and the end-to-end tests drive one frame by frame.
#include "app/Options.h"

#include "engine/core/Handle.h"

#include <memory>
#include <string>

class Autopilot;

namespace sky {
class Engine;
class RenderSystem;
class ScriptedInput;
}

namespace sky::app {

class GameHost {
public:
    explicit GameHost(const Options& options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    /// Loads the first scene; false (and a message in `error`) when it does not exist.
    bool start(const std::string& scene, std::string& error);
    /// One frame: of the real time since the last one when a player plays in a window, else of
    /// the fixed 1/60 s (headless, automation and scripted input).
    void frame();
    float frameTime() const { return frameTime_; }
    bool quitRequested() const;
    Engine& engine() { return *engine_; }
    /// The frame loop's renderer (a null one when headless).
    RenderSystem& renderer();
    /// Whether the game is drawn in a window a person watches (not headless or off-screen).
    bool showsWindow() const;
    /// The scripted input backend when the game runs on one (headless and automation), else null.
    ScriptedInput* scripted() const;
    /// Saves a PNG of the current view at the given size (off-screen when headless).
    bool screenshot(const std::string& file, int width, int height, std::string& error);
    const Options& options() const { return options_; }
    /// Hands the driving to the autopilot (or back); false with a reason outside a run.
    bool setAutopilot(bool on, std::string& error);
    /// With the autopilot on: the run ended (won, or lost with no respawn left to take).
    bool runFinished() const;
    /// 0 after a win, 1 otherwise.
    int autopilotExitCode() const;

private:
    void attachAutopilot();
    float nextFrameTime();

    struct Systems;
    Options options_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Systems> systems_;
    float frameTime_ = 1.0f / 60.0f;
    bool realTime_ = false;
    unsigned long long lastTicks_ = 0;
    bool autopilotWanted_ = false;
    Ref<Autopilot> autopilot_;
};

} // namespace sky::app

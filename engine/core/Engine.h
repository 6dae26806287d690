#pragma once
// The frame loop. One Engine exists at a time; `runFrame(dt)` performs, in order:
//   1. input sampling (FrameSystem::sampleInput)
//   2. fixed steps while accumulated game time allows (at most Time::maximumFixedStepsPerFrame):
//      fixedUpdate of every enabled component, then FrameSystem::physicsStep, which also delivers
//      trigger and collision events
//   3. start of components enabled since the last frame, then update of every enabled component
//   4. due scheduled calls and routines (game time; nothing advances while the time scale is 0)
//   5. lateUpdate;  6. FrameSystem::render (scene, immediate-mode layer, UI events)
//   7. destruction of what was destroyed with a delay or at the end of the frame, then scene loads
// Engine modules (physics, render, input, audio, UI) plug in as FrameSystems.
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sky {

class Component;
class GameObject;

class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void sampleInput() {}
    virtual void physicsStep(float /*dt*/) {}
    virtual void afterUpdate() {}  // after step 5, before rendering (audio, listener sync)
    virtual void render() {}
    virtual void endFrame() {}     // after destruction (physics removes dead bodies here)
    /// A scene load is about to drop objects / has just happened.
    virtual void sceneLoaded() {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* instance() { return instance_; }

    /// Systems run in the order added. The engine does not own them.
    void addSystem(FrameSystem* s);
    void removeSystem(FrameSystem* s);
    template <class T> T* system() const {
        for (auto* s : systems_) if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    void runFrame(float dt);
    bool inFrame() const { return inFrame_; }
    /// Asks the main loop to stop after this frame (app/ reads it).
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    /// Sends onApplicationPause to every component of the loaded scenes.
    void applicationPause(bool paused);

    // Used by Component and GameObject.
    void registerComponent(Component* c);
    void unregisterComponent(Component* c);
    void scheduleCall(Component* owner, std::string name, float delay, float repeat, std::function<void()> fn);
    void cancelCalls(Component* owner, const std::string* name);
    bool hasCall(const Component* owner, const std::string* name) const;
    void addRoutine(Component* owner, Routine routine);
    void stopRoutines(Component* owner);
    size_t routineCount(const Component* owner) const;
    void queueDestroy(GameObject* obj, float delay);
    void queueDestroy(Component* c);
    /// Components whose start is due at the next step 3.
    void queueStart(Component* c);
    /// Called by SceneManager after a scene load or activation.
    void notifySceneLoaded();

private:
    void runStarts();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<FrameSystem*> systems_;
    bool inFrame_ = false;
    bool quit_ = false;
    static inline Engine* instance_ = nullptr;
};

} // namespace sky

/*
 * Holds the registered build steps, the active scene, the persistent scene and at most one
 * background load in a single shared state. A load runs its steps with `building` pointing at the
 * new scene, so targetScene() hands that scene out meanwhile. loadScene() loads at once or leaves
 * a name for processLoads(), which otherwise advances the background load by one step per call and
 * swaps its scene in when ready. Both ways destroy the old active scene before the new one takes
 * its place and leave the persistent scene alone.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <map>

namespace sky {
namespace {
struct AsyncLoad {
    std::shared_ptr<AsyncOperation> op;
    std::unique_ptr<Scene> scene;
    size_t nextStep = 0;
};

struct State {
    std::map<std::string, std::vector<SceneBuildStep>> builders;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::string pendingLoad;
    std::unique_ptr<AsyncLoad> async;
    Scene* building = nullptr; // scene whose build step runs right now
};

State& state() {
    static State s;
    return s;
}

void notifySystemsLoaded() {
    if (auto* e = Engine::instance()) e->notifySceneLoaded();
}
} // namespace

void SceneManager::registerScene(const std::string& name, std::vector<SceneBuildStep> steps) {
    state().builders[name] = std::move(steps);
}

bool SceneManager::hasScene(const std::string& name) { return state().builders.count(name) > 0; }

std::vector<std::string> SceneManager::sceneNames() {
    std::vector<std::string> out;
    for (auto& [k, v] : state().builders) out.push_back(k);
    return out;
}

Scene& SceneManager::persistentScene() {
    auto& s = state();
    if (!s.persistent) {
        s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
        // This scene never goes through activate(); without the mark, ConstructionScope would skip
        // its components when it delivers awake and onEnable.
        s.persistent->activated_ = true;
    }
    return *s.persistent;
}

Scene* SceneManager::activeScene() { return state().active.get(); }

std::string SceneManager::activeSceneName() { return state().active ? state().active->name() : std::string(); }

Scene* SceneManager::targetScene() {
    auto& s = state();
    if (s.building) return s.building;
    if (!s.active) {
        s.active = std::make_unique<Scene>("Untitled");
        s.active->activated_ = true;
    }
    return s.active.get();
}

void SceneManager::forEachObject(const std::function<void(GameObject&)>& fn) {
    auto& s = state();
    for (Scene* sc : {s.active.get(), s.persistent.get()}) {
        if (!sc) continue;
        const auto& objs = sc->objects();
        // Indexing with a fresh size() each pass lets fn create objects: growth would invalidate
        // iterators, and objects appended to this scene are visited too.
        for (size_t i = 0; i < objs.size(); ++i)
            if (!objs[i]->isDestroyed()) fn(*objs[i]);
    }
}

bool SceneManager::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        LOG_ERROR("unknown scene '" << name << "'");
        return false;
    }
    // A load destroys objects whose code may be running now, so inside a frame only the name is
    // kept; a later request before processLoads() replaces it.
    if (Engine::instance() && Engine::instance()->inFrame()) {
        state().pendingLoad = name;
        return true;
    }
    doLoad(name);
    return true;
}

void SceneManager::doLoad(const std::string& name) {
    auto& s = state();
    s.async.reset();
    // Drop the old scene first: its objects get onDisable/onDestroy before the new one builds.
    s.active.reset();
    auto scene = std::make_unique<Scene>(name);
    scene->activated_ = true;
    Scene* raw = scene.get();
    s.active = std::move(scene);
    {
        // The scene is already marked activated, so the end of an outermost scope delivers awake
        // and onEnable after the last step. `building` is null again by then, and objects those
        // calls create go to the active scene, which is this one.
        ConstructionScope scope;
        s.building = raw;
        for (auto& step : s.builders[name]) step(*raw);
        s.building = nullptr;
    }
    LOG_INFO("scene '" << name << "' loaded (" << raw->objectCount() << " objects)");
    notifySystemsLoaded();
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    if (!hasScene(name)) {
        LOG_ERROR("unknown scene '" << name << "'");
        // Reported as done at once, so a caller polling isDone() does not wait forever.
        op->done_ = true;
        op->progress_ = 1.0f;
        return op;
    }
    auto& s = state();
    s.async = std::make_unique<AsyncLoad>();
    s.async->op = op;
    s.async->scene = std::make_unique<Scene>(name);
    return op;
}

void SceneManager::processLoads() {
    auto& s = state();
    if (!s.pendingLoad.empty()) {
        std::string name;
        // Swapping empties the request before the load runs, so a name queued during the load is
        // kept for the next call.
        name.swap(s.pendingLoad);
        doLoad(name);
        return;
    }
    if (!s.async) return;
    AsyncLoad& a = *s.async;
    auto& steps = s.builders[a.op->scene_];
    if (a.nextStep < steps.size()) {
        s.building = a.scene.get();
        steps[a.nextStep++](*a.scene);
        s.building = nullptr;
    }
    float total = float(steps.empty() ? 1 : steps.size());
    // With 4 steps progress goes 0.225, 0.45, 0.675, 0.9. An empty builder divides by 1, stays at
    // 0 and can activate on its first call.
    a.op->progress_ = 0.9f * float(a.nextStep) / total;
    if (a.nextStep >= steps.size() && a.op->allowSceneActivation) {
        // Both are taken out first because resetting `async` destroys the object that `a` refers
        // to.
        auto op = a.op;
        auto scene = std::move(a.scene);
        s.async.reset();
        s.active.reset();
        Scene* raw = scene.get();
        s.active = std::move(scene);
        raw->activate();
        op->progress_ = 1.0f;
        op->done_ = true;
        LOG_INFO("scene '" << raw->name() << "' activated (" << raw->objectCount() << " objects)");
        notifySystemsLoaded();
    }
}

void SceneManager::reset(bool keepRegistrations) {
    auto& s = state();
    s.async.reset();
    s.pendingLoad.clear();
    s.active.reset();
    s.persistent.reset();
    // Registrations survive by default; passing false empties them as well.
    if (!keepRegistrations) s.builders.clear();
}

} // namespace sky

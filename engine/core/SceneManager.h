#pragma once
// Scenes by name. content/ registers a builder per scene; loading drops every object of the
// loaded scenes except those marked to survive (dontDestroyOnLoad). A background load builds the
// scene a step per frame; its progress climbs with the steps done and holds at 0.9 until
// `allowSceneActivation` is set, then the scene activates (awake/onEnable of its objects run).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sky {

class GameObject;
class Scene;

/// One step of building a scene; a builder made of several steps lets a background load report
/// real progress.
using SceneBuildStep = std::function<void(Scene&)>;

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return scene_; }

private:
    friend class SceneManager;
    std::string scene_;
    float progress_ = 0;
    bool done_ = false;
};

class SceneManager {
public:
    static void registerScene(const std::string& name, std::vector<SceneBuildStep> steps);
    static void registerScene(const std::string& name, SceneBuildStep build) {
        registerScene(name, std::vector<SceneBuildStep>{std::move(build)});
    }
    static bool hasScene(const std::string& name);
    static std::vector<std::string> sceneNames();

    /// Loads now when no frame is running, else at the end of the current frame.
    /// Returns false (and logs) for an unknown scene.
    static bool loadScene(const std::string& name);
    /// Builds the scene in the background, one build step per frame.
    static std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);

    static Scene* activeScene();
    /// The scene that receives newly created objects right now.
    static Scene* targetScene();
    /// Name of the active scene ("" before any load).
    static std::string activeSceneName();
    /// The scene holding objects that survive loads.
    static Scene& persistentScene();

    /// Visits every live object of the active scene and the persistent scene, in creation order.
    static void forEachObject(const std::function<void(GameObject&)>& fn);

    /// Called by the engine: runs pending loads and background build steps.
    static void processLoads();
    /// Drops every scene and registration (tests).
    static void reset(bool keepRegistrations = true);

private:
    friend class Engine;
    friend class GameObject;
    static void doLoad(const std::string& name);
};

} // namespace sky

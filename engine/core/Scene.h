#pragma once
// A scene owns its objects. While a scene is being built (or a prefab instantiated), awake and
// onEnable are held back until construction ends, so builders can set fields first.
#include <memory>
#include <string>
#include <vector>

namespace sky {

class GameObject;
class Component;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }
    bool activated() const { return activated_; }
    /// Objects in creation order (destroyed ones are removed at the end of the frame).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> rootObjects() const;
    size_t objectCount() const { return objects_.size(); }

    // Engine internals: hand an object to this scene / take it out (it is then owned by the caller).
    void adopt(std::unique_ptr<GameObject> obj);
    std::unique_ptr<GameObject> release(GameObject* obj);

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneManager;
    friend class ConstructionScope;
    friend void deliverCreation(Component* c);
    void activate();
    void destroyAll();

    std::string name_;
    bool activated_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

/// Holds back awake/onEnable of objects created inside it until it ends (prefabs, scene builds).
/// Scopes nest; the outermost one delivers the calls in creation order.
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
    static bool active();
    /// Queues a component whose awake/onEnable waits for the outermost scope to end.
    static void defer(Component* c);
};

} // namespace sky

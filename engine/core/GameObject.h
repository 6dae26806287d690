#pragma once
// A scene object: name, tag, layer, active flag, a Transform and components. Objects belong to
// a Scene; create them with `GameObject::create` (into the scene being built, else the active
// one) and end them with `destroy` (end of frame), `destroy(obj, delay)` or `destroyImmediate`.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace sky {

class Scene;

/// Delivers awake and onEnable to a newly created component (or queues them while a construction
/// scope is open). Used by GameObject, ConstructionScope and scene activation.
void deliverCreation(Component* c);

class GameObject : public Object {
public:
    /// Creates an active object with a fresh transform under `parent` (or at the scene root).
    static GameObject* create(std::string name = "GameObject", Transform* parent = nullptr);
    /// Destroys at the end of this frame (components get onDisable and onDestroy then).
    static void destroy(GameObject* obj);
    static void destroy(GameObject* obj, float delay);
    static void destroy(Component* c);
    static void destroyImmediate(GameObject* obj);
    /// The object survives scene loads (it moves to the engine's persistent scene).
    static void dontDestroyOnLoad(GameObject* obj);

    /// First active object with this name, or a path "A/B/C" from a root, in loaded scenes.
    static GameObject* find(std::string_view nameOrPath);
    static GameObject* findWithTag(std::string_view tag);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
    template <class T> static T* findObjectOfType(bool includeInactive = false);
    template <class T> static std::vector<T*> findObjectsOfType(bool includeInactive = false);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int layer);
    /// Sets the layer of this object and all its descendants.
    void setLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    template <class T, class... Args> T* addComponent(Args&&... args);
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the method or message handler `name` on every enabled component; returns how many.
    int sendMessage(std::string_view name, const MessageArg& arg = {});
    /// As sendMessage, then down the children.
    int broadcastMessage(std::string_view name, const MessageArg& arg = {});

    bool pendingDestroy() const { return pendingDestroy_; }

private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    explicit GameObject(std::string name);
    Component* attach(std::unique_ptr<Component> c);
    // Delivers onEnable/onDisable (and a first awake) after the hierarchy's active state changed.
    void hierarchyActiveChanged(bool nowActive);
    // Called by Transform after setParent: moves the subtree to the new root's scene and applies
    // any change of the active state.
    void reparented(bool wasActive);
    void destroyNow();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    Transform transform_;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ------------------------------------------------------------------------

template <class T, class... Args>
T* GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from sky::Component");
    return static_cast<T*>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* ch : transform_.children())
        if (auto* t = ch->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto* t : getComponents<T>()) out.push_back(t);
    for (auto* ch : transform_.children()) {
        auto sub = ch->gameObject().getComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
}

} // namespace sky

#include "engine/core/SceneManager.h"

namespace sky {
template <class T>
T* GameObject::findObjectOfType(bool includeInactive) {
    T* found = nullptr;
    SceneManager::forEachObject([&](GameObject& g) {
        if (found || (!includeInactive && !g.activeInHierarchy())) return;
        found = g.getComponent<T>();
    });
    return found;
}
template <class T>
std::vector<T*> GameObject::findObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    SceneManager::forEachObject([&](GameObject& g) {
        if (!includeInactive && !g.activeInHierarchy()) return;
        for (auto* c : g.getComponents<T>()) out.push_back(c);
    });
    return out;
}
} // namespace sky

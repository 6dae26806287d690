/*
 * Runs the life cycle of scene objects: creation into a scene, delivery of component callbacks,
 * moves between scenes, lookup, messages and destruction. New and reactivated components both pass
 * through deliverCreation, whose flags on the component decide which callbacks are still due. A
 * scene owns its objects and an object owns its components through unique_ptr, so moving or
 * deleting an object goes through Scene::release. Destruction asked for during a frame is queued
 * on the Engine; outside a frame it runs at once.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <algorithm>

namespace sky {

// May run many times for one component: awoken_ limits awake to one call, and enabledCalled_ pairs
// each onEnable with a later onDisable. On an inactive object it only clears deferred_, and
// hierarchyActiveChanged comes back here on activation.
void deliverCreation(Component* c) {
    c->deferred_ = false;
    if (c->isDestroyed() || !c->gameObject_->activeInHierarchy()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->awake();
    }
    // Everything is tested again because awake may have destroyed or disabled the component, or
    // deactivated its object.
    if (c->enabled_ && !c->enabledCalled_ && !c->isDestroyed() && c->gameObject_->activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->onEnable();
        if (!c->started_ && Engine::instance()) Engine::instance()->queueStart(c);
    }
}

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::create(std::string name, Transform* parent) {
    // A parent's scene wins over the target scene, so a new child starts in the same scene as its
    // parent.
    Scene* scene = parent ? parent->gameObject().scene() : SceneManager::targetScene();
    auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = obj.get();
    scene->adopt(std::move(obj));
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
        raw->transform_.markDirty();
    }
    return raw;
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (Engine::instance()) Engine::instance()->registerComponent(raw);
    // Callbacks wait while a construction scope is open or the scene is not yet activated. Only an
    // open scope queues the component here; otherwise deferred_ alone holds it back until
    // deliverCreation clears it.
    if (ConstructionScope::active() || (scene_ && !scene_->activated())) {
        raw->deferred_ = true;
        if (ConstructionScope::active()) ConstructionScope::defer(raw);
    } else {
        deliverCreation(raw);
    }
    return raw;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void GameObject::setLayerRecursively(int layer) {
    setLayer(layer);
    for (auto* c : transform_.children()) c->gameObject().setLayerRecursively(layer);
}

void GameObject::hierarchyActiveChanged(bool nowActive) {
    // Components first, then children (whose own active flag still gates them).
    for (size_t i = 0; i < components_.size(); ++i) {
        // Fetched by index each round, since a callback may attach components and reallocate the
        // vector.
        Component* c = components_[i].get();
        // A deferred component has had no callbacks yet; its pending deliverCreation will look at
        // the active state itself.
        if (c->isDestroyed() || c->deferred_) continue;
        if (nowActive) {
            deliverCreation(c);
        } else {
            if (Engine::instance()) Engine::instance()->stopRoutines(c);
            if (c->enabledCalled_) {
                // Cleared before the call, so a nested deactivation from onDisable does not send
                // it twice.
                c->enabledCalled_ = false;
                c->onDisable();
            }
        }
    }
    for (size_t i = 0; i < transform_.children().size(); ++i) {
        GameObject& child = transform_.children()[i]->gameObject();
        // A child switched off by its own flag was inactive before and stays so, which makes its
        // whole subtree unaffected.
        if (child.activeSelf_) child.hierarchyActiveChanged(nowActive);
    }
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Callbacks follow the effective state, not the flag. Under an inactive parent, switching
    // activeSelf_ from false to true gives was = now = false, so nothing is delivered.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (was != now) hierarchyActiveChanged(now);
}

static void moveToScene(GameObject& obj, Scene* target);

void GameObject::reparented(bool wasActive) {
    Scene* rootScene = transform_.root().gameObject().scene_;
    // The scene changes before the callbacks below, so they already see the object in its new
    // scene.
    if (rootScene && rootScene != scene_) moveToScene(*this, rootScene);
    bool now = activeInHierarchy();
    if (wasActive != now) hierarchyActiveChanged(now);
}

static void moveToScene(GameObject& obj, Scene* target) {
    if (obj.scene() != target) {
        // Ownership passes from one scene to the other through `owned`; the object keeps its
        // address, so pointers to it stay valid.
        auto owned = obj.scene()->release(&obj);
        if (owned) target->adopt(std::move(owned));
    }
    for (auto* c : obj.transform().children()) moveToScene(c->gameObject(), target);
}

void GameObject::dontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // The whole tree moves, starting from its root, even when obj is a deep child.
    GameObject& root = obj->transform_.root().gameObject();
    moveToScene(root, &SceneManager::persistentScene());
}

void GameObject::destroy(GameObject* obj) {
    if (!obj || obj->isDestroyed()) return;
    if (Engine::instance() && Engine::instance()->inFrame()) {
        // Set at once, so find by plain name skips the object while it waits in the queue.
        obj->pendingDestroy_ = true;
        Engine::instance()->queueDestroy(obj, 0.0f);
    } else {
        destroyImmediate(obj);
    }
}

void GameObject::destroy(GameObject* obj, float delay) {
    if (!obj || obj->isDestroyed()) return;
    if (delay <= 0.0f) return destroy(obj);
    if (Engine::instance()) Engine::instance()->queueDestroy(obj, delay);
}

void GameObject::destroy(Component* c) {
    if (!c || c->isDestroyed()) return;
    if (Engine::instance() && Engine::instance()->inFrame()) {
        Engine::instance()->queueDestroy(c);
        return;
    }
    // Each flag changes before its callback, so the callback is not repeated if destruction is
    // asked for again from inside it. onDestroy goes only to components that had awake.
    if (c->enabledCalled_) { c->enabledCalled_ = false; c->onDisable(); }
    if (!c->destroyCalled_ && c->awoken_) { c->destroyCalled_ = true; c->onDestroy(); }
    if (Engine::instance()) Engine::instance()->unregisterComponent(c);
    // Handles must read empty before the erase below frees the component.
    c->markDestroyed();
    GameObject& g = c->gameObject();
    auto it = std::find_if(g.components_.begin(), g.components_.end(), [&](auto& p) { return p.get() == c; });
    if (it != g.components_.end()) g.components_.erase(it);
}

void GameObject::destroyNow() {
    if (isDestroyed()) return;
    // Children first, so a parent's onDestroy can still be told its children went.
    while (!transform_.children().empty()) transform_.children().back()->gameObject().destroyNow();
    for (auto& c : components_) {
        if (c->isDestroyed()) continue;
        if (Engine::instance()) Engine::instance()->stopRoutines(c.get());
        if (Engine::instance()) Engine::instance()->cancelCalls(c.get(), nullptr);
        if (c->enabledCalled_) { c->enabledCalled_ = false; c->onDisable(); }
        if (!c->destroyCalled_ && c->awoken_) { c->destroyCalled_ = true; c->onDestroy(); }
    }
    // A second pass, so that during the onDisable and onDestroy calls above the components can
    // still reach each other through handles.
    for (auto& c : components_) {
        if (Engine::instance()) Engine::instance()->unregisterComponent(c.get());
        c->markDestroyed();
    }
    markDestroyed();
    // Unlinked before the release below, or the parent would keep a pointer to a deleted
    // transform.
    if (transform_.parent_) {
        auto& siblings = transform_.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &transform_), siblings.end());
        transform_.parent_ = nullptr;
    }
    if (scene_) {
        auto owned = scene_->release(this);
        // `owned` deletes this object at the end of this scope.
    }
}

void GameObject::destroyImmediate(GameObject* obj) {
    if (obj) obj->destroyNow();
}

int GameObject::sendMessage(std::string_view name, const MessageArg& arg) {
    int n = 0;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->isDestroyed() && c->receiveMessage(name, arg)) ++n;
    }
    return n;
}

// The starting object gets the message without an activity check; an inactive child is skipped
// with its whole subtree.
int GameObject::broadcastMessage(std::string_view name, const MessageArg& arg) {
    int n = sendMessage(name, arg);
    for (auto* c : transform_.children())
        if (c->gameObject().activeInHierarchy()) n += c->gameObject().broadcastMessage(name, arg);
    return n;
}

GameObject* GameObject::find(std::string_view nameOrPath) {
    GameObject* found = nullptr;
    size_t slash = nameOrPath.find('/');
    if (nameOrPath.starts_with('/')) {
        nameOrPath.remove_prefix(1);
        // The leading slash was at 0; without a new search the root name below would come out
        // empty.
        slash = nameOrPath.find('/');
    }
    if (slash == std::string_view::npos) {
        SceneManager::forEachObject([&](GameObject& g) {
            // The callback cannot stop the walk, so testing found keeps the first match.
            if (!found && g.name_ == nameOrPath && g.activeInHierarchy() && !g.pendingDestroy_) found = &g;
        });
        return found;
    }
    // "World/Hero/Sword" has its first slash at 5, giving rootName "World" and rest "Hero/Sword",
    // which is looked up below that root.
    std::string_view rootName = nameOrPath.substr(0, slash), rest = nameOrPath.substr(slash + 1);
    SceneManager::forEachObject([&](GameObject& g) {
        // If one root of this name has no active object at the path, the next root with the same
        // name is tried.
        if (found || g.transform_.parent() || g.name_ != rootName) return;
        Transform* t = g.transform_.find(rest);
        if (t && t->gameObject().activeInHierarchy()) found = &t->gameObject();
    });
    return found;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    SceneManager::forEachObject([&](GameObject& g) {
        if (!found && g.tag_ == tag && g.activeInHierarchy()) found = &g;
    });
    return found;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    SceneManager::forEachObject([&](GameObject& g) {
        if (g.tag_ == tag && g.activeInHierarchy()) out.push_back(&g);
    });
    return out;
}

} // namespace sky

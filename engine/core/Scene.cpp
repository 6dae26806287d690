#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace sky {

Scene::~Scene() { destroyAll(); }

void Scene::adopt(std::unique_ptr<GameObject> obj) {
    obj->scene_ = this;
    objects_.push_back(std::move(obj));
}

std::unique_ptr<GameObject> Scene::release(GameObject* obj) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == obj; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    objects_.erase(it);
    owned->scene_ = nullptr;
    return owned;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform().parent() && !o->isDestroyed()) out.push_back(o.get());
    return out;
}

void Scene::activate() {
    if (activated_) return;
    activated_ = true;
    // Deliver in creation order; objects created by these calls deliver themselves.
    std::vector<Ref<Component>> pending;
    for (auto& o : objects_)
        for (auto& c : o->components())
            if (c->deferred_) pending.emplace_back(c.get());
    for (auto& r : pending)
        if (Component* c = r.get()) deliverCreation(c);
}

void Scene::destroyAll() {
    // Roots destroy their children; collect first because destruction edits the list.
    while (!objects_.empty()) {
        GameObject* root = nullptr;
        for (auto& o : objects_)
            if (!o->transform().parent()) { root = o.get(); break; }
        if (!root) root = objects_.back().get();
        root->destroyNow();
    }
}

// ---- construction scope ---------------------------------------------------------------

namespace {
int scopeDepth = 0;
std::vector<Ref<Component>>& deferredList() {
    static std::vector<Ref<Component>> list;
    return list;
}
} // namespace

ConstructionScope::ConstructionScope() { ++scopeDepth; }

ConstructionScope::~ConstructionScope() {
    if (--scopeDepth > 0) return;
    auto& list = deferredList();
    // Calls may create objects (delivered at once, since the scope is closed) or open new scopes.
    std::vector<Ref<Component>> pending;
    pending.swap(list);
    for (auto& r : pending) {
        Component* c = r.get();
        if (!c) continue;
        Scene* s = c->gameObject().scene();
        if (s && !s->activated()) continue; // a background-loaded scene delivers on activation
        deliverCreation(c);
    }
}

bool ConstructionScope::active() { return scopeDepth > 0; }

void ConstructionScope::defer(Component* c) { deferredList().emplace_back(c); }

} // namespace sky

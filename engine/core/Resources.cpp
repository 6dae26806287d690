/*
 * Keeps one process-wide table from path strings to factories, and runs a factory on request to
 * build an object at a given pose.
 */
#include "engine/core/Resources.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <map>

namespace sky {
namespace {
std::map<std::string, Resources::Factory>& registry() {
    static std::map<std::string, Resources::Factory> r;
    return r;
}
} // namespace

// Registering a path again replaces its earlier factory.
void Resources::registerPrefab(const std::string& path, Factory factory) { registry()[path] = std::move(factory); }

bool Resources::has(const std::string& path) { return registry().count(path) > 0; }

GameObject* Resources::instantiate(const std::string& path) {
    return instantiate(path, Vector3::zero(), Quaternion::identity());
}

GameObject* Resources::instantiate(const std::string& path, Vector3 position, Quaternion rotation) {
    auto it = registry().find(path);
    if (it == registry().end()) {
        LOG_WARN("resource not found: " << path);
        return nullptr;
    }
    GameObject* root = nullptr;
    {
        // The inner block closes the scope right after the root is placed, so when no outer scope
        // is open, awake and onEnable already see the final pose, and they have run before the
        // caller gets the pointer.
        ConstructionScope scope;
        root = it->second();
        if (root) root->transform().setPositionAndRotation(position, rotation);
    }
    if (!root) LOG_WARN("resource factory made nothing: " << path);
    return root;
}

std::vector<std::string> Resources::paths() {
    std::vector<std::string> out;
    for (auto& [k, v] : registry()) out.push_back(k);
    return out;
}

void Resources::clear() { registry().clear(); }

} // namespace sky

#pragma once
// Resource path → prefab factory. content/ registers factories ("car/KrankCar3", "ClicButton");
// `instantiate` builds the prefab inside a construction scope, places its root, then delivers
// awake/onEnable. An unknown path returns nullptr and logs the path.
#include "engine/math/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace sky {

class GameObject;

class Resources {
public:
    using Factory = std::function<GameObject*()>;
    static void registerPrefab(const std::string& path, Factory factory);
    static bool has(const std::string& path);
    static GameObject* instantiate(const std::string& path);
    static GameObject* instantiate(const std::string& path, Vector3 position, Quaternion rotation);
    static std::vector<std::string> paths();
    static void clear();
};

} // namespace sky

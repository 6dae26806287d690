#include "app/App.h"

#include "app/Options.h"
#include "content/Content.h"
#include "engine/core/Core.h"

#include <cstdio>

namespace sky::app {

int run(const std::vector<std::string>& args) {
    std::string error;
    auto parsed = parseOptions(args, error);
    if (!parsed) {
        std::fprintf(stderr, "skyrun: %s\n", error.c_str());
        return 2;
    }
    Options opt = *parsed;
    if (opt.help) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    content::registerAll();
    Engine engine;
    Random::seed(12345);
    std::string scene = opt.scene.empty() ? "FreeFlight" : opt.scene;
    if (!SceneManager::hasScene(scene)) {
        std::fprintf(stderr, "skyrun: unknown scene '%s'. Scenes:", scene.c_str());
        for (auto& n : SceneManager::sceneNames()) std::fprintf(stderr, " %s", n.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    SceneManager::loadScene(scene);
    const float dt = 1.0f / 60.0f;
    for (long f = 0; opt.frames < 0 || f < opt.frames; ++f) {
        engine.runFrame(dt);
        if (engine.quitRequested()) break;
    }
    return 0;
}

} // namespace sky::app

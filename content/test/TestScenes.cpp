#include "content/test/TestScenes.h"

#include "engine/core/Core.h"

namespace sky::content {
namespace {
// Turns its object at a fixed rate: enough behaviour for a smoke run to exercise the frame loop.
class Spinner : public Component {
public:
    float degreesPerSecond = 90.0f;
    void update() override { transform().rotate(Vector3{0, degreesPerSecond * Time::deltaTime(), 0}); }
};
} // namespace

void registerTestScenes() {
    SceneManager::registerScene("Empty", [](Scene&) {});
    SceneManager::registerScene("Spinners", [](Scene&) {
        for (int i = 0; i < 10; ++i) {
            auto* g = GameObject::create("Spinner" + std::to_string(i));
            g->transform().setPosition({float(i) * 2.0f, 0, 0});
            g->addComponent<Spinner>()->degreesPerSecond = 30.0f * float(i + 1);
        }
    });
}

} // namespace sky::content

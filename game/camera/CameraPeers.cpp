#include "game/camera/CameraPeers.h"

#include "engine/core/GameObject.h"
#include "game/character/Character.h"
#include "game/core/Config.h"
#include "game/screens/ManageGUI.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarPhysics.h"

namespace camera_detail {
sky::Transform* findDeep(sky::Transform& root, std::string_view name) {
    if (root.gameObject().name() == name) return &root;
    for (sky::Transform* ch : root.children())
        if (sky::Transform* t = findDeep(*ch, name)) return t;
    return nullptr;
}
} // namespace camera_detail

namespace {

// The character takes its operations by name on its tree's root (it may be rebuilt between runs);
// the car and the control layout are called directly.
class ScenePeers final : public CameraPeers {
public:
    sky::Transform* car() override {
        CarPhysics* c = Config::MyPlayer.get();
        return c ? &c->transform() : nullptr;
    }
    void carInputReset(bool turn) override {
        if (CarPhysics* c = Config::MyPlayer.get(); c && c->vehicleController) c->InputReset(turn);
    }
    void carActiveCollider(bool yes) override {
        if (CarPhysics* c = Config::MyPlayer.get()) c->ActiveCollider(yes);
    }
    void carStartEngine(bool start) override {
        if (CarPhysics* c = Config::MyPlayer.get(); c && c->vehicleController) c->InputStartEngine(start);
    }
    void carReleaseHandbrake() override {
        // A car handed over while the run waits for its first input stays on its handbrake (the
        // first throttle or nitro lets it go): a respawn point on a slope would roll it away.
        if (Config::Step == Config::stepInGameButNotReady || Config::Step == Config::stepIntroCam) return;
        if (CarPhysics* c = Config::MyPlayer.get(); c && c->vehicleController)
            c->vehicleController->handbrakeInput = 0.0f;
    }

    // The on-foot character is the body that walks (the Character component's object); its
    // tree's root stays where the character was spawned, and the ragdoll's bones hang off the
    // model beside the body, so the hips are searched from the root.
    sky::Transform* character() override {
        if (Character* c = Config::MyCharacter.get()) return &c->transform();
        sky::GameObject* g = Config::MyCharacterGO.get();
        return g ? &g->transform() : nullptr;
    }
    sky::Transform* ragdollHips() override {
        sky::GameObject* g = Config::MyCharacterGO.get();
        return g ? camera_detail::findDeep(g->transform(), "Hips") : nullptr;
    }
    void characterInputChangeControl(bool active) override {
        if (sky::GameObject* g = Config::MyCharacterGO.get()) g->sendMessage("InputChangeControl", active ? 1 : 0);
    }

    void guiChangeControl() override {
        if (ManageGUI* gui = Config::MyGUI.get()) return gui->ChangeControl();
        // A scene without the control layout's component may still answer by name.
        if (sky::GameObject* m = sky::GameObject::find("ControlManager")) m->sendMessage("ChangeControl");
    }
};

} // namespace

CameraPeers& CameraPeers::scene() {
    static ScenePeers peers;
    return peers;
}

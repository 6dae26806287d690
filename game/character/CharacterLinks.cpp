#include "game/character/CharacterLinks.h"

#include "engine/core/GameObject.h"
#include "game/missions/ManageMission.h"
#include "game/missions/RunLinks.h"
#include "game/screens/ManageDialog.h"

namespace {

CharacterLinks* overridden = nullptr;

class SceneLinks final : public CharacterLinks {
public:
    void ChangeControlFocus(Config::PlayerControlEnum controller, bool init) override {
        // The game camera is reached as the run's camera interface on the main camera, so this
        // side does not depend on the camera's own header.
        sky::GameObject* cam = sky::GameObject::findWithTag("MainCamera");
        RunCamera* move = cam ? cam->getComponent<RunCamera>() : nullptr;
        if (!move) move = sky::GameObject::findObjectOfType<RunCamera>();
        if (move) move->ChangeControlFocus(controller, init);
    }
    void GetInOutCarUI(int status) override {
        if (ManageDialog* d = Config::MyManageDialog.get()) d->GetInOutCarUI(status);
    }
    void InterractWithCar(sky::GameObject* carRoot) override {
        if (garageInterract) garageInterract(carRoot);
    }
    void LostMission() override {
        if (ManageMission* m = Config::myMissionManager.get()) m->LostMission();
    }
};

} // namespace

CharacterLinks& CharacterLinks::get() {
    static SceneLinks scene;
    return overridden ? *overridden : scene;
}

void CharacterLinks::override(CharacterLinks* links) { overridden = links; }

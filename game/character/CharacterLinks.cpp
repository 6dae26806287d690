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
        // The game camera is reached through the run's camera link, so this side does not
        // depend on the camera's own header.
        if (RunCamera* cam = RunLinks::camera()) cam->ChangeControlFocus(controller, init);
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

#pragma once
// The few calls the car makes into the run, the mission manager, the character, the camera and
// the dialogs, in one place. Each has a replaceable hook (tests, tools); an empty hook calls the
// manager registered in Config, and does nothing when that manager is absent.
#include <functional>

namespace sky { class Collider; }

struct CarLinks {
    static inline std::function<float()> nosGaugeHook;
    static inline std::function<void()> lostMissionHook;
    static inline std::function<void()> killCharacterHook;
    static inline std::function<void(int)> getInOutCarUIHook;
    static inline std::function<void(sky::Collider&)> decrocheCamHook;

    /// The run's nitro gauge (MissionKrank::Nos), 0..1; 0 when there is no run.
    static float nosGauge();
    /// ManageMission::LostMission.
    static void lostMission();
    /// Character::InputKill of Config::MyCharacter, when there is one.
    static void killCharacter();
    /// ManageDialog::GetInOutCarUI: 0 hides both car buttons, 2 shows the get-out button.
    static void getInOutCarUI(int status);
    /// CameraMove::DecrocheAndGo with the record on a "DecrocheCam" volume.
    static void decrocheCam(sky::Collider& volume);
    /// Empties every hook.
    static void clearHooks();
};

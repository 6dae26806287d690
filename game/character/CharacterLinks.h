#pragma once
// What the character asks of the other subsystems: the game camera (control hand-over), the
// dialog manager's get-in/get-out buttons, the garage and the mission manager. `get()` reaches
// the real ones through Config and the main camera; tests put a recorder in their place.
#include "game/core/Config.h"

#include <functional>

namespace sky {
class GameObject;
}

class CharacterLinks {
public:
    virtual ~CharacterLinks() = default;
    /// ChangeControlFocus of the main camera's game camera.
    virtual void ChangeControlFocus(Config::PlayerControlEnum controller, bool init) = 0;
    /// GetInOutCarUI of the dialog manager: 0 hides both car buttons, 1 get-in, 2 get-out.
    virtual void GetInOutCarUI(int status) = 0;
    /// The garage's InterractWithCar with the car at hand (its root object), or none.
    virtual void InterractWithCar(sky::GameObject* carRoot) = 0;
    /// LostMission of the mission manager.
    virtual void LostMission() = 0;

    static CharacterLinks& get();
    /// A stand-in for tests; null puts the real lookup back.
    static void override(CharacterLinks* links);

    /// Until the garage has a component of its own here, it answers through this hook.
    static inline std::function<void(sky::GameObject*)> garageInterract;
};

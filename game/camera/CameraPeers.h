#pragma once
// What the game camera asks of the components it hands control between: the car, the on-foot
// character (and its ragdoll's hips) and the on-screen control layout. `CameraPeers::scene()`
// reaches the real ones through Config and object names; tests give CameraMove a recorder.
#include <string_view>

namespace sky {
class Transform;
}

class CameraPeers {
public:
    virtual ~CameraPeers() = default;

    // ---- the player's car (Config::MyPlayer); null / skipped when there is none --------------
    virtual sky::Transform* car() = 0;
    virtual void carInputReset(bool turn) = 0;
    virtual void carActiveCollider(bool yes) = 0;
    virtual void carStartEngine(bool start) = 0;
    /// Lets the car roll: the controller kit's handbrake input back to 0.
    virtual void carReleaseHandbrake() = 0;

    // ---- the on-foot character: its body (Config::MyCharacter), its tree (Config::MyCharacterGO)
    /// The body that walks, what the camera follows on foot.
    virtual sky::Transform* character() = 0;
    /// The ragdoll's hips bone, what the camera follows once the driver is dead.
    virtual sky::Transform* ragdollHips() = 0;
    virtual void characterInputChangeControl(bool active) = 0;

    // ---- the on-screen controls --------------------------------------------------------------
    /// ManageGUI.ChangeControl: shows the control set for Config::PlayerControl.
    virtual void guiChangeControl() = 0;

    /// The real scene's components.
    static CameraPeers& scene();
};

namespace camera_detail {
/// Depth-first search of a descendant (or `root` itself) by object name.
sky::Transform* findDeep(sky::Transform& root, std::string_view name);
} // namespace camera_detail

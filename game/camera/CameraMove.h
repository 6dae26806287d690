#pragma once
// The game camera, on the main camera of the game scene and of the garage. It follows what the
// player controls (car, on-foot character, ragdoll) from behind and above, lets a drag turn the
// view round the car and springs it back, keeps out of walls with a sphere cast, and plays the
// detach shot (with optional slow motion) and the winning glide. `ChangeControlFocus` is the one
// place where control passes between car, character and ragdoll.
//
// All placement runs in fixedUpdate; each step picks one mode, first that applies:
//   frozen (failed run in the car) > winning glide > detach shot > follow > idle (no target).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/core/Config.h"
#include "game/missions/RunLinks.h"

#include <cstdint>

namespace sky {
class AudioSource;
class Camera;
} // namespace sky
class CameraPeers;

class CameraMove : public sky::Component, public RunCamera {
public:
    // ---- per-controller profiles (lengths m, angles degrees, dampings per step) ---------------
    float CAR_DistanceDefault = 5.6f;
    float CAR_AngleDefault = 8.0f;
    sky::Vector2 CAR_minAngle{0, 0};   // x lowest, y highest user pitch (scene setting)
    float CAR_heightDamping = 0.15f;
    float CAR_rotationDamping = 0.05f;
    float CAR_VectorUP = 0.6f;
    float CAR_cameraChangeSpeed = 3.0f; // s of hand-over blend

    float CHAR_DistanceDefault = 4.0f;
    float CHAR_AngleDefault = 10.0f;
    sky::Vector2 CHAR_minAngle{0, 0};
    float CHAR_heightDamping = 0.1f;
    float CHAR_rotationDamping = 0.025f;
    float CHAR_VectorUP = 1.6f;
    float CHAR_cameraChangeSpeed = 3.0f;

    float RAG_DistanceDefault = 4.0f;
    float RAG_AngleDefault = 10.0f;
    sky::Vector2 RAG_minAngle{0, 0};
    float RAG_heightDamping = 0.1f;
    float RAG_rotationDamping = 0.025f;
    float RAG_VectorUP = 0.0f;
    float RAG_cameraChangeSpeed = 0.7f;

    float InitDistance = 0.0f; // m from the aim point when control is set with init
    float InitHeight = 0.0f;   // m above the target when control is set with init

    // ---- working profile (copied from one of the three above) ---------------------------------
    float goalDistance = 0, distance = 0;
    sky::Vector3 backwardUp{0, 0, -1};
    sky::Vector2 minAngle{0, 0};
    float heightDamping = 0.1f, rotationDamping = 0.025f;
    float vectorUP = 0;
    float cameraChangeSpeed = 3.0f;

    // ---- user offset and its spring-back --------------------------------------------------------
    sky::Vector3 rotateView{0, -110, 0}; // x pitch, y yaw, z roll
    bool isRotation = true;
    bool isRetourAngleNormal = true;
    sky::Vector3 velocity{};

    // ---- follow state -------------------------------------------------------------------------
    float isPlayerTransition = 0; // s left of a hand-over blend
    float currentHeight = 0;      // world y
    float currentRotationAngle = 0;
    float angleTargetOnGround = 0;
    sky::Vector3 direction{0, 0, -1};
    sky::Ref<sky::GameObject> target; // what is followed; reads empty once destroyed
    sky::Vector3 targetPosition{};
    sky::Vector3 normalCam{};
    sky::Quaternion currentRotation{};
    uint32_t layerMask = 0xc200u; // layers 9, 14, 15: ground and scenery
    sky::RaycastHit hit;
    sky::Camera* myCamera = nullptr;

    // ---- scripted shots -----------------------------------------------------------------------
    bool isWinning = false;
    float countWinning = 0;
    bool isDecroching = false;
    sky::Vector3 decrochePos{};
    float decrocheSpeed = 0, decrocheTime = 0;
    float timescaleCount = 0;

    /// What ChangeControlFocus calls; null uses CameraPeers::scene().
    CameraPeers* peers = nullptr;

    static constexpr float kSphereRadius = 0.35f;    // m
    static constexpr float kCarClearance = 3.5f;     // m: a wall closer than this lifts the view over the car
    static constexpr float kPhysicsStep = 0.02f;     // s at time scale 1
    static constexpr float kWinFollow = 1.0f;        // s of ordinary follow before the glide
    static constexpr float kWinGlide = 10.0f;        // s of glide
    static constexpr float kActiveControlDelay = 1.9f;

    // ---- operations ---------------------------------------------------------------------------
    void ChangeControlFocus(Config::PlayerControlEnum controller, bool init) override;
    void setRotate(sky::Vector3 offset);
    void setResetView(bool on) { isRetourAngleNormal = on; }
    void DecrocheAndGo(sky::Vector3 pos, float speed, float time, bool slowmotion);
    void StopDecroche();
    void SetWinningCam() override;
    void SetisWinning() { isWinning = true; }
    void ActiveControl();

    /// The game camera on the main camera, or the first one in the scenes; null when none.
    static CameraMove* onMainCamera();

    // ---- engine hooks -------------------------------------------------------------------------
    void awake() override;
    void fixedUpdate() override;
    void onDestroy() override;

private:
    CameraPeers& links() const;
    void applyProfile(float dist, float angle, sky::Vector2 minA, float hDamp, float rDamp, float up, float change);
    void cameraClassic(sky::Transform& t, float dt);
    void cameraClassicRotate(sky::Transform& t);
    void decrocheStep(sky::Transform& t, float dt);
    void installCommandHooks();

    sky::Transform* self_ = nullptr;
    sky::AudioSource* sound_ = nullptr;
};

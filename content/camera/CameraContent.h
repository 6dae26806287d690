#pragma once
// The game camera as scene data: the main camera object with CameraMove, its draw distances,
// the listener and the detach-shot whoosh; the detach-shot volumes' records; the chase camera
// and the effect that rides ahead of the car. The settings the camera leaves to the scene are
// chosen here for the elevated stunt track.
#include "engine/math/Math.h"

namespace sky {
class GameObject;
}
class CameraMove;
class CarSmoothFollow;
class DecrocheCam;

namespace sky::content {

/// What CameraMove leaves to the scene, with the values the track is tuned for.
struct GameCameraSettings {
    // Drag pitch in the car: a little below the aim point (to see a jump's landing under the
    // nose) up to a steep look down on the track and the water beside it.
    sky::Vector2 CAR_minAngle{-6.0f, 35.0f};
    // On foot and as a ragdoll the view is not dragged; the range only bounds a stray offset.
    sky::Vector2 CHAR_minAngle{-5.0f, 40.0f};
    sky::Vector2 RAG_minAngle{-5.0f, 40.0f};
    // The hips lie on the road once the driver is down: aim a little above them so the body
    // and the track around it stay in view.
    float RAG_VectorUP = 0.4f;
    // A run's start swings in from the side (the -110 degree offset) wide and high, then
    // settles to the 4 m on-foot distance.
    float InitDistance = 7.0f;
    float InitHeight = 3.0f;
    sky::Vector3 position{0.0f, 5.0f, -10.0f}; // until the camera's first step places it
    float farClip = 1000.0f;                   // m: the track's far end stays visible
};

/// Builds "Main Camera" (tag "MainCamera") in the scene being built: Camera (60 degrees),
/// AudioListener, CameraMove with `s`, CameraCulling and the whoosh AudioSource of the detach
/// shot. Returns the object; its CameraMove is `getComponent<CameraMove>()`.
sky::GameObject* buildGameCamera(const GameCameraSettings& s = GameCameraSettings{});

/// Makes `volume` (a trigger volume the car can enter) a detach-shot volume: tags it
/// "DecrocheCam", adds a "DecrochePos" marker at the world point `cameraStart` under it and a
/// DecrocheCam record with the given shot length (s), camera speed (m/s) and slow-motion flag.
DecrocheCam* addDecrocheCam(sky::GameObject& volume, sky::Vector3 cameraStart, float time = 2.0f,
                            float speed = 20.0f, bool slowMotion = false);

/// A plain chase camera on `camera` that follows the object tagged "Player", tuned to back off
/// 0.15 m per m/s of speed and look at the car's roof.
CarSmoothFollow* addCarSmoothFollow(sky::GameObject& camera);

/// Registers "camera/GameCamera" (buildGameCamera with the defaults) and "camera/FollowPlayer"
/// (a wind-streak effect with its sound that rides ahead of the player's car).
void registerCameraContent();

} // namespace sky::content

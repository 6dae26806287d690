/*
 * Answers the by-name call by passing the marker's position and this record's values to the main
 * camera's CameraMove; without such a camera nothing happens and no warning is logged.
 */
#include "game/camera/DecrocheCam.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/camera/CameraMove.h"

void DecrocheCam::awake() { bindMethod("DecrocheCar", [this] { DecrocheCar(); }); }

void DecrocheCam::DecrocheCar() {
    CameraMove* cam = CameraMove::onMainCamera();
    if (!cam) return;
    sky::GameObject* marker = DecrochePos.get();
    if (!marker) {
        LOG_WARN("DecrocheCam '" << gameObject().name() << "' has no DecrochePos; the shot starts at the volume");
        marker = &gameObject();
    }
    cam->DecrocheAndGo(marker->transform().position(), DecrocheSpeed, DecrocheTime, SlowMotion);
}

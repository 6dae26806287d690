/*
 * Writes the draw distances for layers 13 to 15 once; without a main camera nothing is set.
 */
#include "game/camera/CameraCulling.h"

#include "engine/render/Camera.h"

void CameraCulling::start() {
    sky::Camera* cam = sky::Camera::main();
    if (!cam) return;
    cam->layerCullDistances[13] = kLayer13;
    cam->layerCullDistances[14] = kLayer14;
    cam->layerCullDistances[15] = kLayer15;
}

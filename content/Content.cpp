#include "content/Content.h"

#include "content/camera/CameraContent.h"
#include "content/cars/CarContent.h"
#include "content/characters/CharacterContent.h"
#include "content/controls/ControlsContent.h"
#include "content/core/CoreContent.h"
#include "content/placeholder/GarageScene.h"
#include "content/screens/ScreensContent.h"
#include "content/test/RenderTestScene.h"
#include "content/test/TestScenes.h"
#include "content/track/TrackContent.h"
#include "engine/physics/Physics.h"

namespace sky::content {

void registerAll() {
    // Every trigger handler of the game looks for volumes and for the car or the driver, never
    // for the track itself: the car's and the ragdoll's volumes need no test against it.
    Physics::triggersMeetScenery = false;
    static bool done = false;
    if (done) return;
    done = true;
    // Order matters where a later registration replaces a stand-in under the same path.
    registerCoreContent();
    registerCarContent();
    registerCharacterContent();
    registerControlsContent();
    registerCameraContent();
    registerTrackContent();
    registerScreensContent();
    registerTestScenes();
    registerGarageStandIn();
    registerRenderTestScene();
}

} // namespace sky::content

#include "content/screens/ScreensContent.h"

#include "content/screens/ScreensInternal.h"
#include "content/track/TrackContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/core/ManageQuality.h"
#include "game/screens/LoadingMissionGui.h"
#include "game/screens/LostGui.h"
#include "game/screens/ManageDialog.h"
#include "game/screens/ManageGUI.h"
#include "game/screens/PauseGui.h"

using namespace sky;

namespace screens_content {

GameObject* claimRoot(const std::string& name) {
    if (GameObject* g = GameObject::find(name); g && !g->transform().parent()) return g;
    return GameObject::create(name);
}

} // namespace screens_content

namespace {

GameObject* child(GameObject* root, const char* path) {
    Transform* t = root ? root->transform().find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

} // namespace

void buildGameScreens(GameObject* controlManager) {
    using namespace screens_content;
    ConstructionScope scope; // every reference below is set before the first awake
    // The dialogs first, so the manager's creation finds them.
    GameObject* pause = buildPauseBox();
    GameObject* lost = buildLostBox();
    GameObject* loading = buildLoadingBox();
    GameObject* fps = buildFps();
    buildToast();
    GameObject* gm = buildHud();

    auto* dialog = gm->getComponent<ManageDialog>();
    dialog->PauseUI = child(pause, "CanvasMenu");
    dialog->pauseMenu = pause->getComponent<PauseGui>();
    dialog->LostUI = child(lost, "CanvasMenu");
    dialog->myLostGui = lost->getComponent<LostGui>();
    dialog->LoadingMission = child(loading, "CanvasMenu");
    dialog->myLoadingGui = loading->getComponent<LoadingMissionGui>();
    dialog->PauseLowFpsUI = child(fps, "CanvasMenu");

    // The low level drops the small decoration: buoys and the beacons' lamps.
    if (auto* quality = fps->getComponent<ManageQuality>())
        SceneManager::forEachObject([quality](GameObject& g) {
            if (g.name() == "Buoy" || g.name() == "BeaconTop") quality->HideObjects.push_back(&g);
        });

    // The touch controls and their layout belong to the control objects.
    if (!controlManager) controlManager = GameObject::find("ControlManager");
    if (!controlManager || !controlManager->getComponent<ManageGUI>())
        Log::warn("screens: no ManageGUI on \"ControlManager\"; the touch pads keep their own places");
}

void registerScreensContent() {
    screens_content::registerPopups();
    screens_content::registerAchievement();
    // The scene builder keeps its parts for the whole process: add ours once.
    static bool added = false;
    if (added) return;
    added = true;
    addFreeFlightPart([] { buildGameScreens(GameObject::find("ControlManager")); });
}

// Adapters from the run's links to the components of the other subsystems. Each is compiled in
// once its component's header is part of the build, and finds the component through Config or
// by type; a lookup that finds nothing is retried at most once a second.
#include "game/missions/RealLinks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#if __has_include("game/vehicle/CarPhysics.h")
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarPhysics.h"
// The car adapter needs both headers though only CarPhysics.h is tested, so the two must enter the
// build together. Without the macro realCarLink gives null.
#define SKY_HAS_CAR 1
#endif
#if __has_include("game/camera/CameraMove.h")
#include "game/camera/CameraMove.h"
#define SKY_HAS_CAMERA 1
#endif
#if __has_include("game/screens/KrankUI.h")
#include "game/screens/KrankUI.h"
#define SKY_HAS_DISPLAY 1
#endif
#if __has_include("game/screens/ManageDialog.h")
#include "game/screens/ManageDialog.h"
#define SKY_HAS_DIALOGS 1
#if __has_include("game/screens/LostGui.h")
#include "game/screens/LostGui.h"
// Tested only inside the ManageDialog block, because ScreensLink reaches this screen through the
// dialog manager's own handle.
#define SKY_HAS_LOSTGUI 1
#endif
#if __has_include("game/screens/LoadingMissionGui.h")
#include "game/screens/LoadingMissionGui.h"
#define SKY_HAS_LOADINGGUI 1
#endif
#endif
#if __has_include("game/controls/PlayerMove.h")
#include "game/controls/PlayerMove.h"
#define SKY_HAS_ROUTER 1
#endif
#if __has_include("game/character/Character.h")
#include "game/character/Character.h"
#define SKY_HAS_CHARACTER 1
#endif

namespace {

/// A component found by type, kept as a weak handle; a miss is retried once a second.
template <class T>
T* findCached(sky::Ref<T>& cache, float& lastMiss) {
    if (T* t = cache.get()) return t;
    const float now = sky::Time::unscaledTime();
    // lastMiss is -1 when no miss is on record. After a miss at 10.0 s, calls return null until
    // 11.0 s, which spares a scene search on every call. The last test covers a clock that went
    // back: with a miss at 50 and now at 2, the search runs at once instead of waiting for 51.
    if (lastMiss >= 0 && now - lastMiss < 1.0f && now >= lastMiss) return nullptr;
    cache = sky::GameObject::findObjectOfType<T>();
    // A hit clears the miss, so if the component later disappears the next call searches without
    // delay.
    lastMiss = cache ? -1.0f : now;
    return cache.get();
}

#ifdef SKY_HAS_CAR
// Keeps no pointer of its own: p() reads Config::MyPlayer on every call, so the link follows a
// change of car. p() is not tested for null, so take the link from realCarLink for each use and do
// not store it.
class CarLink : public RunCar {
public:
    CarPhysics* p() const { return Config::MyPlayer.get(); }
    sky::GameObject* carObject() override { return &p()->gameObject(); }
    void InputReset(bool turn) override { p()->InputReset(turn); }
    void SetDefaultMaxspeed() override { p()->SetDefaultMaxspeed(); }
    void SetCustomMaxspeed(float kmh) override { p()->SetCustomMaxspeed(kmh); }
    void SetNosSpeed(bool on) override { p()->SetNosSpeed(on); }
    void ResetAndRepare() override { p()->ResetAndRepare(); }
    void FailedWater() override { p()->FailedWater(); }
    bool wantToUseNos() const override { return p()->wantToUseNos; }
    bool isGrounded() const override { return p()->isGrounded; }
    float throttleInput() const override {
        // A car without a vehicle controller reads as no throttle, which keeps
        // MissionKrank::update from starting nitro.
        return p()->vehicleController ? p()->vehicleController->throttleInput : 0.0f;
    }
    float speed() const override { return p()->Speed; }
    sky::Vector3 characterSpawnPoint() override {
        sky::Transform& t = p()->transform();
        // The marker child of the interaction object gives the spot. Failing that, it is 2 units
        // to the car's left: a car at (10, 0, 5) with right (1, 0, 0) gives (8, 0, 5).
        if (sky::GameObject* holder = p()->goCharacterInterractiveCar.get())
            if (sky::Transform* zone = holder->transform().find("StartColliderLeft")) return zone->position();
        return t.position() - t.right() * 2.0f;
    }
    void InputMotor(float f) override { p()->InputMotor(f); }
    void InputSteer(float f) override { p()->InputSteer(f); }
    void InputBreak(float f) override { p()->InputBreak(f); }
    void InputNos(bool nos) override { p()->InputNos(nos); }
};
#endif

#ifdef SKY_HAS_DISPLAY
// ui is filled in by realDisplayLink before the link is handed out, so the forwarding methods use
// it untested.
class DisplayLink : public RunDisplay {
public:
    KrankUI* ui = nullptr;
    void SetTime(float t) override { ui->SetTime(t); }
    void SetCP(int cp) override { ui->SetCP(cp); }
    void SetCoins(float c) override { ui->SetCoins(c); }
    void SetCoinsEarn(float current, float earned) override { ui->SetCoinsEarn(current, earned); }
    void AddCoins() override { ui->AddCoins(); }
    void SetNosFill(float f) override { ui->SetNosFill(f); }
    void SetCPNoNos(bool on) override { ui->SetCPNoNos(on); }
    void SetBonusNos() override { ui->SetBonusNos(); }
    void ChangeSpeed() override { ui->ChangeSpeed(); }
    void SetPenality(const std::string& m, sky::Color c) override { ui->SetPenality(m, c); }
    void SetInOneGo(int rs) override { ui->SetInOneGo(rs); }
    void SetDisableMission() override { ui->SetDisableMission(); }
    void SetEnableMission() override { ui->SetEnableMission(); }
    void StartRace() override { ui->StartRace(); }
    void ShowCheckpointTime(float current, float delta) override { ui->ShowCheckpointTime(current, delta); }
    void cancelScheduled() override { ui->cancelInvoke(); }
};
#endif

#ifdef SKY_HAS_DIALOGS
class ScreensLink : public RunScreens {
public:
    ManageDialog* d = nullptr;
    void showLost(bool show, int type) override {
#ifdef SKY_HAS_LOSTGUI
        // The separate end screen is preferred when it is built in and set, and it alone receives
        // type. The fallback below shows the dialog manager's screen without telling a win from a
        // loss.
        if (auto* g = d->myLostGui.get()) {
            g->showLost(show, type);
            return;
        }
#endif
        (void)type;
        d->showLost(show);
    }
    void showLoadingMission(bool show) override {
#ifdef SKY_HAS_LOADINGGUI
        if (auto* g = d->myLoadingGui.get()) {
            g->showLoadingMission(show);
            return;
        }
#endif
        d->showLoadingMission(show);
    }
    void ResetStatusInterractCar() override { d->ResetStatusInterractCar(); }
    void setCanvasUIActive(bool on) override { d->setCanvasUIActive(on); }
};
#endif

#ifdef SKY_HAS_ROUTER
class RouterLink : public RunCommands {
public:
    PlayerMove* pm = nullptr;
    void CAR_Forward(float f) override { pm->CAR_Forward(f); }
    void CAR_Turn(float f) override { pm->CAR_Turn(f); }
    void Breaks(bool nos) override { pm->Breaks(nos); }
    void ChangePlayerControl() override { pm->ChangePlayerControl(); }
};
#endif

} // namespace

RunCar* realCarLink() {
#ifdef SKY_HAS_CAR
    static CarLink link;
    return Config::MyPlayer ? &link : nullptr;
#else
    return nullptr;
#endif
}

RunCharacter* realCharacterLink() {
    // The on-foot character is reached by message until its component is in the build.
    class MessageLink : public RunCharacter {
    public:
        void InputReset() override {
            if (auto* go = Config::MyCharacterGO.get()) go->sendMessage("InputReset");
        }
        void setForceGetInCar(bool on) override {
            // The flag travels as 1 or 0. The handle is tested again in each method because a
            // caller may still hold the link after the character is gone.
            if (auto* go = Config::MyCharacterGO.get()) go->broadcastMessage("ForceGetInCar", on ? 1 : 0);
        }
    };
    static MessageLink link;
    return Config::MyCharacterGO ? &link : nullptr;
}

RunDisplay* realDisplayLink() {
#ifdef SKY_HAS_DISPLAY
    // Cache and miss time belong to this function, so a failed display search does not delay the
    // camera or router search.
    static sky::Ref<KrankUI> cache;
    static float miss = -1;
    static DisplayLink link;
    link.ui = findCached(cache, miss);
    return link.ui ? &link : nullptr;
#else
    return nullptr;
#endif
}

RunCamera* realCameraLink() {
#ifdef SKY_HAS_CAMERA
    static sky::Ref<CameraMove> cache;
    static float miss = -1;
    // There is no wrapper: CameraMove is returned as it is and so must derive from RunCamera.
    return findCached(cache, miss);
#else
    return nullptr;
#endif
}

RunScreens* realScreensLink() {
#ifdef SKY_HAS_DIALOGS
    static ScreensLink link;
    // Config holds this manager, so there is no scene search and no retry delay.
    link.d = Config::MyManageDialog.get();
    return link.d ? &link : nullptr;
#else
    return nullptr;
#endif
}

RunCommands* realCommandsLink() {
#ifdef SKY_HAS_ROUTER
    static sky::Ref<PlayerMove> cache;
    static float miss = -1;
    static RouterLink link;
    link.pm = findCached(cache, miss);
    return link.pm ? &link : nullptr;
#else
    return nullptr;
#endif
}

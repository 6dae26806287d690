#pragma once
// The game scene's mission manager: the coarse life of a run. It stops the car, places it on a
// checkpoint's spawn point, reloads the run at a checkpoint through the loading screen and
// records wins and losses. The run's own rules (start line, clock, checkpoints) are MissionKrank's.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

class ManageMission : public sky::Component {
public:
    /// The car is placed this far above a spawn point so its wheels drop onto the road.
    static constexpr float kSpawnLift = 1.1f;

    void awake() override;
    void start() override;

    void ResetCar();
    /// Starts SpawnCarCPDelayed as a routine.
    void SpawnCarCP(sky::Vector3 position, sky::Quaternion rotation);
    /// Holds the car kinematic, stops it, places it above the spawn point and releases it one
    /// frame later.
    sky::Routine SpawnCarCPDelayed(sky::Vector3 position, sky::Quaternion rotation);
    void LaunchLoadingMission();
    void onClickLaunchMission();
    void OnClickGoMenu();
    void RetryMission(int cp);
    void WinMission();
    void LostMission();

private:
    sky::Routine HideLoading();
    void hideRunInterface();
};

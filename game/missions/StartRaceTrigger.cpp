/*
 * Starts the current run when a collider on a player layer enters while the mission step is none;
 * any other step leaves the crossing without effect.
 */
#include "game/missions/StartRaceTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/Config.h"
#include "game/missions/CheckpointKrank.h"
#include "game/missions/MissionKrank.h"

void StartRaceTrigger::onTriggerEnter(sky::Collider& other) {
    if (!CheckpointKrank::isPlayerLayer(other.gameObject().layer())) return;
    if (Config::MissionStep != Config::mstepNone) return;
    if (auto* run = Config::MyKrank.get()) run->StartRace();
}

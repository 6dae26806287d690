#pragma once
// A button of a mission selection list: stars, goal texts and a lock. The game has a single
// mission, so nothing creates or drives these; they stay for scenes that list missions.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace sky {
class Image;
class Text;
class Button;
class GameObject;
} // namespace sky

class ItemMission : public sky::Component {
public:
    sky::Ref<sky::Image> star1, star2, star3;
    sky::Ref<sky::Text> nbMission, DPGoal, DPTile, nbDPGoal;
    sky::Ref<sky::Image> background, box;
    sky::Ref<sky::Button> bt;
    sky::Ref<sky::GameObject> CarDamaged, Locked;
    int initMissionId = 0;
    int spotId = 0;

    /// Acts only in the mission-list step, which this game never enters.
    void OnClickBT();
    void SetEnabled(bool yes);
    void SetCurrentMission(bool yes);
};

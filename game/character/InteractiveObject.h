#pragma once
// Something the on-foot character can use: it sits on its reach volume (a trigger tagged
// "Interractiv"), names the start point where the character stands to begin, four waypoint
// volumes around it and the animation trigger of the start. The virtual operations are called by
// CharacterInteraction in the order of an interaction; the base keeps only the availability.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace sky {
class Collider;
}
class Character;

class InteractiveObject : public sky::Component {
public:
    sky::Ref<sky::Collider> interactionStartCollider; // the start point (the driver's door)
    sky::Ref<sky::Collider> checkColliderFL, checkColliderFR, checkColliderBL, checkColliderBR;
    std::string animatorTriggerStart;                  // fired on reaching the start point
    float SteerAltitude = 0;                           // m above the start point when seated
    bool isInterruptable = false;                      // lasts until interrupted
    bool isAvailable = true;

    virtual bool InteractionConditionsCheck(Character& c);
    virtual void PlayInteractionAudio(Character& c);
    virtual void MoveColliders(Character& c);
    virtual void StartGoToInteraction(Character& c);
    virtual void ReachInteraction(Character& c);
    virtual void StartInteraction(Character& c);
    virtual void InterruptInteraction(Character& c);
    virtual void RetrieveControlToCharacter(Character& c);
    virtual void DropItem(Character& c);

    bool GetAvailability() const { return isAvailable; }
    void SetAvailability(bool on) { isAvailable = on; }
};

#pragma once
// On the character's body next to Character: the interactive objects in reach, the walk to the
// closest one along line-of-sight waypoints, the hand-over to its animation and the return of
// control when the animation says so (StartInteraction, RetrieveControlToCharacter and
// PlayInteractionAudio arrive from the model's AnimatorEvents).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

#include <vector>

namespace sky {
class Collider;
class GameObject;
} // namespace sky
class Character;
class InteractiveObject;

class CharacterInteraction : public sky::Component {
public:
    enum class State : int { Move = 0, WalkToInteraction = 1, ReachInteraction = 2, Interact = 3,
                             ContinuouslyInteract = 4, InterruptInteraction = 5 };

    State state = State::Move;
    sky::Ref<Character> character;
    float characterLerpTime = 0.5f;
    std::vector<sky::Ref<InteractiveObject>> availableInteractiveObjects;
    sky::Ref<InteractiveObject> currentInteractiveObject;
    sky::Ref<InteractiveObject> currentInterruptable;
    bool isSmallTriggerReached = false;
    bool startLerpCharacterLocationTrigger = false;
    bool startLerpCharacterLocationTriggerOut = false;
    int layerMask = 1 << 8;
    int layerCharacter = 12;
    int layerVoiture = 8;
    bool haveToSmoothRotate = false;
    bool ForceGetInCar = false;

    void StartGoToInteraction();
    void InterruptInteraction();
    void StartInteraction();
    void RetrieveControlToCharacter();
    void PlayInteractionAudio();
    void ForceReachInteraction();
    void ReachInteraction();
    State GetState() const { return state; }
    void SetState(State s) { state = s; }

    InteractiveObject* FindClosestInteractiveObject();
    void FindClosestCheck();
    void InterruptGoToInteraction();

    /// Placement routines on the model (they wait one frame between steps).
    static void LerpCharacterLocation(sky::Component& runner, sky::GameObject& model, sky::Transform& target,
                                      float time, float altitude, bool changePos);
    static void LerpCharacterLocationPosDelay(sky::Component& runner, sky::GameObject& model,
                                              sky::Transform& target, float time, float altitude);

    void awake() override;
    void update() override;
    void onTriggerEnter(sky::Collider& other) override;
    void onTriggerExit(sky::Collider& other) override;

private:
    sky::GameObject* model() const;
};

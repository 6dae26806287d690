#pragma once
// Read-outs of the game's components for the automation driver: the run's numbers and what a UI
// element shows. Kept apart from the JSON so they can follow the components as they grow.
#include "engine/math/Math.h"

#include <string>

namespace sky {
class GameObject;
}

namespace sky::app {

struct RunSnapshot {
    int checkpoint = 0;
    int bestCheckpoint = 0;
    float clock = 0;
    float nos = 0;
    float speedKmh = 0;
    bool hasCar = false;
    Vector3 carPosition;
};

struct UiFacts {
    bool isUi = false;
    bool hasText = false;
    std::string text;
    bool visible = false;
    bool interactable = false;
    bool activeInHierarchy = false;
    int visibleOrActive() const { return isUi ? (visible ? 2 : 0) : (activeInHierarchy ? 1 : 0); }
};

class GameStateProbe {
public:
    static RunSnapshot snapshot();
    static UiFacts uiFacts(GameObject& obj);
    static bool click(GameObject& obj, std::string& error);
};

} // namespace sky::app

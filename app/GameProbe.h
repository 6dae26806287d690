#pragma once
// What the automation driver and the autopilot report read off the running game: the `state`
// fields, and UI objects by path (text, visibility, interactable) for `get`, `find` and `click`.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace sky {
class GameObject;
}

namespace sky::app {

/// scene, step, missionStep, playerControl, checkpoint, bestCheckpoint, clock, coins, stars, nos,
/// speedKmh, carPosition, timeScale, frame.
nlohmann::json gameState();

/// active, position, and for UI elements text, visible, interactable.
nlohmann::json describeObject(GameObject& obj);

/// Paths of every object named `name`, visible ones first.
std::vector<std::string> findByName(const std::string& name);
/// Paths of UI texts that show exactly `text`, visible ones first.
std::vector<std::string> findByText(const std::string& text);

/// Any object (active or not) at a slash path from a root.
GameObject* objectAtPath(const std::string& path);

/// Presses the button at `obj` (or the button holding a text) as a finger would. False with a
/// reason when it is hidden or not interactable.
bool clickObject(GameObject& obj, std::string& error);

} // namespace sky::app

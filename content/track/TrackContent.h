#pragma once
// The game scene "FreeFlight": the stunt course over the sea, its run (mission manager, run,
// checkpoints, pickups, water), the racing line, the camera and controls, and the named objects
// the other subsystems look up. Screens and other parts add their objects through
// `addFreeFlightPart`, run at the end of the scene's build.
#include <functional>

void registerTrackContent();

/// Adds a builder run inside the "FreeFlight" build after the course and the run exist (the
/// dialogs, the heads-up display, ...). Parts run in the order added.
void addFreeFlightPart(std::function<void()> part);

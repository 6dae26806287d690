#pragma once
// What stands on the course besides the road: the start area (start trigger, barrier and the
// block behind it), the 13 checkpoint arches with their spawn points, smoke, markers, horns and
// object lists, each section's extra objects (its pickups and cones), the special volumes
// ("DeadZone", "DontAllege", "DecrocheCam", "Moving" comes with the platform), the sea with its
// tunnel exemption, islands tagged "Terrain" and the decoration on layers 13 to 15.
#include "content/track/TrackPath.h"

#include <string>
#include <utility>
#include <vector>

namespace sky { class GameObject; }
class CheckpointKrank;
class GateAnimator;
class RacingLine;

namespace track {

struct StartArea {
    GateAnimator* barrier = nullptr;
    sky::GameObject* colisionStart = nullptr;
};

StartArea buildStartArea(const TrackPath& path);
/// Checkpoints 1..13 in order.
std::vector<CheckpointKrank*> buildCheckpoints(const TrackPath& path);
/// "DontAllege", "DeadZone" and "DecrocheCam" volumes (the pickups come with each section's
/// extra objects, registerSectionExtras).
void buildVolumes(const TrackPath& path);
void buildSea(const TrackPath& path);
void buildScenery(const TrackPath& path);
/// The racing line of the course on a new object "RacingLine".
RacingLine* buildRacingLine(const TrackPath& path);
/// Registers "track/addCP1".."track/addCP13", the extra objects of each checkpoint's section:
/// its time and nitro pickups and the cones before its arch.
void registerSectionExtras();
/// Resource path of a checkpoint's extra objects.
std::string sectionExtraPath(int cp);
/// The checkpoint whose section holds the point `distance` m along the course: the first arch
/// past it (0 past the last one).
int sectionAt(const TrackPath& path, float distance);

/// Where along the course the road runs under the sea (start and end distance).
std::pair<float, float> underwaterStretch(const TrackPath& path);

} // namespace track

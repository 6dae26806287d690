#pragma once
// The course of "FreeFlight" as a table one can read and edit: pieces laid end to end from the
// start line, each turning, climbing and banking smoothly over its length; what each checkpoint
// pays and limits; and the camera's detach shots. The builder (TrackBuilder) and the racing line
// (TrackPath) are made from these rows alone.
#include "engine/math/Math.h"

#include <vector>

namespace track {

enum class PieceKind {
    Road,     // solid road
    Ramp,     // road rising in a straight kick: a jump's take-off
    Gap,      // no road: water below, the landing follows
    Bridge,   // narrow road between glass rails
    Platform, // road on a platform that slides from side to side ("Moving")
    Tunnel,   // road inside a tube under the sea
};

/// Things placed on a piece, at its middle unless said.
enum Feature : unsigned {
    kNone = 0,
    kTimeBonus = 1u << 0,  // BonusTime pickup
    kNosBonus = 1u << 1,   // BonusNos pickup
    kDontAllege = 1u << 2, // no airborne lift over the whole piece
    kDeadZone = 1u << 3,   // deadly fences just off the outer edge
    kRails = 1u << 4,      // solid side walls
    kPillars = 1u << 5,    // supports down to the sea
    kEndWall = 1u << 6,    // a crash wall across the road at the piece's end
};

struct Piece {
    PieceKind kind;
    float length;     // m along the centre line
    float turn;       // degrees of heading change over the piece, positive turns right
    float climb;      // m gained over the piece (eased in and out; a ramp bends up all along, so
                      // its lip rises at 2 × climb / length; gaps are straight)
    float bank;       // degrees at the middle of the piece, positive leans into a right turn
    float width;      // m, edge to edge
    float speed;      // km/h the racing line aims for on it (0: stop at the barrier)
    bool nitro;       // the racing line holds nitro here
    int checkpoint;   // number of the checkpoint arch at its end (0: none)
    unsigned features;
};

struct CheckpointRow {
    int cp;
    int coins;       // paid when passed
    float maxSpeed;  // km/h limit of the section leading to it (0: the car's own)
    bool noNos;      // no nitro in the section leading to it
};

/// A camera detach shot started by a volume some metres before a piece's end.
struct DecrocheRow {
    int piece;        // index into pieces()
    float before;     // m before the end of that piece
    float ahead;      // m along the road from the volume to where the camera starts
    float time;       // s the shot lasts
    float speed;      // m/s of the camera along the car's heading
    bool slowMotion;
};

const std::vector<Piece>& pieces();
const std::vector<CheckpointRow>& checkpoints();
const std::vector<DecrocheRow>& decrocheShots();

/// Start line: the road's centre under the car's start-up spawn point, heading +z.
inline constexpr sky::Vector3 kStartPosition{-319.0f, 39.9f, -985.0f};
inline constexpr float kStartHeading = 0.0f;
/// Along the first piece: the start trigger and the barrier.
inline constexpr float kStartTriggerAt = 12.0f;
inline constexpr float kBarrierAt = 34.0f;
/// Sea level (the water's surface).
inline constexpr float kSeaLevel = 0.0f;
/// The sea bed's top, below the deepest point of the underwater tunnel.
inline constexpr float kSeaBedDepth = -36.0f;
/// Where a road diving under the sea enters its covered way (road height above the sea).
inline constexpr float kPortalMouthHeight = 4.0f;

} // namespace track

#include "content/track/TrackTable.h"

namespace track {

namespace {
using K = PieceKind;
constexpr unsigned P = kPillars;
} // namespace

// Edit freely: the scene, the collision and the racing line follow. Heights must keep the
// course above the sea except in the tunnel, whose tube must lie wholly under the water (its
// road 9 m or more below the surface); checkpoints must run 1..13 in order, and the road goes on
// past the last one, far enough for a car left rolling at the win to stop.
const std::vector<Piece>& pieces() {
    static const std::vector<Piece> table = {
        // kind        len  turn climb bank width speed nitro cp features
        {K::Road,     100,    0,   0,   0,  14,    0, false, 0, P | kRails},        // start area and barrier
        {K::Road,     120,    0,   0,   0,  14,  110, false, 0, P | kNosBonus},
        {K::Ramp,      20,    0, 1.25f, 0,  14,  110, false, 0, P},
        {K::Gap,       22,    0, -2.25f, 0, 14,  110, false, 0, kNone},             // first water gap
        {K::Road,     110,    0,   0,   0,  14,  110, false, 1, P},
        {K::Road,     220,   90,   0,  12,  14,   90, false, 0, P | kRails},        // banked right-hander
        {K::Road,      50,    0,   0,   0,  14,  100, false, 2, P | kTimeBonus},
        {K::Bridge,   150,    0,   0,   0,   6,   80, false, 0, kNone},             // narrow bridge
        {K::Road,      60,    0,   0,   0,  12,   90, false, 3, P},
        {K::Road,     240,  -90,   0, -10,  14,   90, false, 0, P | kRails},        // banked left-hander
        {K::Road,     110,    0,  -6,   0,  14,  110, false, 4, P | kDontAllege | kTimeBonus},
        {K::Road,      60,    0,   0,   0,  12,   80, false, 0, P},
        {K::Platform,  60,    0,   0,   0,  12,   70, false, 0, kNone},             // moving platform
        {K::Road,      70,    0,   6,   0,  12,   90, false, 5, P},
        {K::Road,     110,    0,   0,   0,  14,  130, true,  0, P},
        {K::Ramp,      20,    0, 1.5f,  0,  14,  120, false, 0, P},
        {K::Gap,       26,    0, -2.5f,  0,  14,  120, false, 0, kNone},             // second water gap
        {K::Road,     110,    0,   0,   0,  14,  120, false, 6, P},
        {K::Road,     300,    0, -50,   0,  14,  105, false, 0, P | kRails},        // down under the sea
        {K::Tunnel,   160,    0,   0,   0,  12,  100, false, 7, kRails},
        {K::Road,     300,    0,  50,   0,  14,  100, false, 0, P | kRails},        // back up
        {K::Road,     120,   60,   0,   8,  14,   95, false, 8, P | kRails | kNosBonus},
        {K::Road,     250,    0,   0,   0,  14,  200, true,  9, P},                 // fast straight
        {K::Road,     110,  -45,   0,  -8,  14,   95, false, 0, P | kRails},        // esses
        {K::Road,     110,   45,   0,   8,  14,   95, false, 10, P | kRails},
        {K::Road,     160,    0,   0,   0,  14,  145, true,  0, P | kTimeBonus},
        {K::Ramp,      30,    0,   2,   0,  14,  145, false, 0, P},
        {K::Gap,       40,    0,  -3,   0,  14,  145, false, 0, kNone},             // the big jump
        {K::Road,     220,    0,   0,   0,  14,  145, false, 11, P},
        {K::Road,     280,  120,   0,  14,  14,   95, false, 12, P | kDeadZone},    // long banked right-hander
        {K::Road,     180,    0,   0,   0,  14,  150, true,  13, P | kRails},       // home straight
        {K::Road,     120,    0,   0,   0,  14,  150, false, 0, P | kRails | kEndWall}, // run-out past the finish
    };
    return table;
}

const std::vector<CheckpointRow>& checkpoints() {
    static const std::vector<CheckpointRow> table = {
        // cp coins  limit  noNos
        {1, 200, 0, false},
        {2, 200, 0, false},
        {3, 250, 140, false},   // the narrow bridge is limited
        {4, 200, 0, false},
        {5, 250, 0, true},      // no nitro across the moving platform
        {6, 200, 0, false},
        {7, 300, 0, false},     // the tunnel
        {8, 200, 0, false},
        {9, 200, 260, false},   // the fast straight goes past the usual limit
        {10, 200, 0, true},     // no nitro through the esses
        {11, 400, 0, false},    // the big jump
        {12, 250, 0, false},
        {13, 500, 0, false},
    };
    return table;
}

const std::vector<DecrocheRow>& decrocheShots() {
    static const std::vector<DecrocheRow> table = {
        // piece before ahead time speed slow
        {2, 12, 22, 2.0f, 20, false},  // the first jump: the car closes in on the camera
        {26, 20, 35, 3.0f, 25, true},  // the big jump, in slow motion
    };
    return table;
}

} // namespace track

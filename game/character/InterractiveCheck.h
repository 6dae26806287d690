#pragma once
// On a waypoint volume around an interactive object: the next point of the walk to the start.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace sky {
class Collider;
}

class InterractiveCheck : public sky::Component {
public:
    sky::Ref<sky::Collider> nextCheck;
};

#pragma once
// Marks a small start volume: a start request from inside it skips the walk.
#include "engine/core/Component.h"

class InterractiveStart : public sky::Component {};

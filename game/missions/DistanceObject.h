#pragma once
// Markers that tag scene objects for distance-based handling; they carry no behaviour.
#include "engine/core/Component.h"

class DistanceObject : public sky::Component {};
class DistanceObjectMini : public sky::Component {};
class DistanceObjectMission : public sky::Component {};
class DistanceObjectTrack : public sky::Component {
public:
    float DistanceMax = 800.0f; // m
};

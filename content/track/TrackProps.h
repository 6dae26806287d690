#pragma once
// Small scene pieces of the course: the moving platform's motion, spinning markers, the
// firework effect ("fx/Fireworks") and the synthesised horn, pickup and run-music clips.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <memory>

namespace sky { class AudioClip; }

namespace track {

/// Slides a kinematic body to and fro along `axis` around where it started.
class PlatformMover : public sky::Component {
public:
    sky::Vector3 axis{1, 0, 0};
    float amplitude = 1.5f; // m
    float period = 12.0f;   // s
    void start() override;
    void fixedUpdate() override;

private:
    sky::Vector3 origin_;
    float t_ = 0;
};

/// Turns its object about the world up axis.
class Spinner : public sky::Component {
public:
    float degreesPerSecond = 90.0f;
    void update() override;
};

/// Draws its object's mesh only while the main camera is below `level` (the water around the
/// tunnel, seen only from under the surface).
class ShownUnderwater : public sky::Component {
public:
    float level = 0;
    void lateUpdate() override;
};

inline constexpr const char* kFireworksPrefab = "fx/Fireworks";

void registerTrackPrefabs();
std::shared_ptr<sky::AudioClip> hornClip();
std::shared_ptr<sky::AudioClip> bonusClip();
std::shared_ptr<sky::AudioClip> runMusicClip();

} // namespace track

#include "content/characters/CharacterAnimations.h"

#include "content/characters/CharacterContent.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>

using sky::AnimationClip;
using sky::Vector3;

namespace CharacterContent {
namespace {

constexpr float kTwoPi = 6.2831853f;

enum Bone { Hips, Spine, Head, UpperArmL, LowerArmL, UpperArmR, LowerArmR, UpperLegL, LowerLegL, UpperLegR, LowerLegR, kBones };
const std::array<const char*, kBones> kPaths{
    "Hips", "Hips/Spine", "Hips/Spine/Head",
    "Hips/Spine/UpperArmL", "Hips/Spine/UpperArmL/LowerArmL",
    "Hips/Spine/UpperArmR", "Hips/Spine/UpperArmR/LowerArmR",
    "Hips/UpperLegL", "Hips/UpperLegL/LowerLegL",
    "Hips/UpperLegR", "Hips/UpperLegR/LowerLegR"};

/// One pose of the whole figure: a local rotation per bone and the hips' local position.
struct Pose {
    std::array<Vector3, kBones> rot{};
    Vector3 hips;
    float footstep = 0;
};

Pose standing(const FigureSize& s) {
    Pose p;
    p.hips = {0, s.hipsHeight, 0};
    p.rot[UpperArmL] = {0, 0, -8};
    p.rot[UpperArmR] = {0, 0, 8};
    p.rot[LowerArmL] = {-10, 0, 0};
    p.rot[LowerArmR] = {-10, 0, 0};
    return p;
}

/// The figure's build against the reference man (1 = 1.75 m).
float build(const FigureSize& s) { return s.hipsHeight / FigureSize{}.hipsHeight; }

/// Seated at the wheel, `x` across the car and `z` forwards from where he stood at the door,
/// `turn` the hips' yaw: legs stretched out towards the pedals, hands up on the wheel. A taller
/// figure sits lower, so that his head stays as high as the reference man's and his hands,
/// on longer arms, reach the same wheel.
Pose seated(const FigureSize& s, float x, float z, float turn, float steer) {
    Pose p;
    p.hips = {x, kSeatedHips - (build(s) - 1) * 0.95f, z};
    p.rot[Hips] = {0, turn, 0};
    p.rot[Spine] = {-8, steer * 6.0f, 0}; // leaning back into the seat
    p.rot[UpperLegL] = {-100, 0, -4};
    p.rot[UpperLegR] = {-100, 0, 4};
    p.rot[LowerLegL] = {22, 0, 0};
    p.rot[LowerLegR] = {22, 0, 0};
    // Turning the wheel lifts one hand and drops the other.
    p.rot[UpperArmL] = {-80 - steer * 12.0f, 0, 6 + steer * 6.0f};
    p.rot[UpperArmR] = {-80 + steer * 12.0f, 0, -6 + steer * 6.0f};
    p.rot[LowerArmL] = {-42, 0, 0};
    p.rot[LowerArmR] = {-42, 0, 0};
    p.rot[Head] = {4, steer * 10.0f, 0};
    return p;
}

/// Sitting sideways on the sill, facing out of the door, feet on the ground outside.
Pose onTheSill(const FigureSize& s, float x, float z) {
    Pose p;
    p.hips = {x, kSeatedHips + 0.18f + (build(s) - 1) * 0.5f, z};
    p.rot[Hips] = {0, -90, 0};
    p.rot[Spine] = {25, 0, 0}; // ducking under the roof
    p.rot[Head] = {15, 0, 0};
    p.rot[UpperLegL] = {-85, 0, -4};
    p.rot[UpperLegR] = {-85, 0, 4};
    p.rot[LowerLegL] = {80, 0, 0};
    p.rot[LowerLegR] = {80, 0, 0};
    p.rot[UpperArmL] = {-30, 0, -20};
    p.rot[UpperArmR] = {-20, 0, 25};
    p.rot[LowerArmL] = {-30, 0, 0};
    p.rot[LowerArmR] = {-40, 0, 0};
    return p;
}

/// Half a stride, `lead` = 1 with the left foot ahead, -1 with the right one.
Pose stride(const FigureSize& s, Vector3 hips, float turn, float lead) {
    Pose p;
    p.hips = hips;
    p.rot[Hips] = {0, turn, 0};
    p.rot[UpperLegL] = {-24 * lead, 0, 0};
    p.rot[UpperLegR] = {24 * lead, 0, 0};
    p.rot[LowerLegL] = {lead < 0 ? 30.0f : 6.0f, 0, 0};
    p.rot[LowerLegR] = {lead > 0 ? 30.0f : 6.0f, 0, 0};
    p.rot[UpperArmL] = {18 * lead, 0, -8};
    p.rot[UpperArmR] = {-18 * lead, 0, 8};
    p.rot[LowerArmL] = {-20, 0, 0};
    p.rot[LowerArmR] = {-20, 0, 0};
    p.hips.y -= 0.03f * s.hipsHeight;
    return p;
}

void key(AnimationClip& c, float t, const Pose& p, bool withCurve) {
    for (int b = 0; b < kBones; ++b) c.track(kPaths[size_t(b)]).keyRotation(t, p.rot[size_t(b)]);
    c.track(kPaths[Hips]).keyPosition(t, p.hips);
    if (withCurve) c.floatCurve("FootstepCurve").addKey({t, p.footstep, 0, 0});
}

/// A looping clip sampled from a function of the phase 0..1, with smooth tangents.
std::shared_ptr<AnimationClip> cycle(const char* name, float length, int samples, bool footsteps,
                                     const std::function<Pose(float)>& at) {
    auto clip = std::make_shared<AnimationClip>(name, length, true);
    const float dt = length / float(samples);
    std::vector<Pose> poses;
    for (int i = 0; i <= samples; ++i) poses.push_back(at(float(i % samples) / float(samples)));
    auto slope = [&](int i, auto get) {
        const int prev = (i - 1 + samples) % samples, next = (i + 1) % samples;
        return (get(poses[size_t(next)]) - get(poses[size_t(prev)])) / (2 * dt);
    };
    for (int i = 0; i <= samples; ++i) {
        const float t = float(i) * dt;
        const Pose& p = poses[size_t(i)];
        for (int b = 0; b < kBones; ++b) {
            sky::BoneTrack& tr = clip->track(kPaths[size_t(b)]);
            tr.hasRotation = true;
            tr.rotX.addKey({t, p.rot[size_t(b)].x, slope(i, [b](const Pose& q) { return q.rot[size_t(b)].x; }),
                            slope(i, [b](const Pose& q) { return q.rot[size_t(b)].x; })});
            tr.rotY.addKey({t, p.rot[size_t(b)].y, slope(i, [b](const Pose& q) { return q.rot[size_t(b)].y; }),
                            slope(i, [b](const Pose& q) { return q.rot[size_t(b)].y; })});
            tr.rotZ.addKey({t, p.rot[size_t(b)].z, slope(i, [b](const Pose& q) { return q.rot[size_t(b)].z; }),
                            slope(i, [b](const Pose& q) { return q.rot[size_t(b)].z; })});
        }
        sky::BoneTrack& hips = clip->track(kPaths[Hips]);
        hips.hasPosition = true;
        const float sx = slope(i, [](const Pose& q) { return q.hips.x; });
        const float sy = slope(i, [](const Pose& q) { return q.hips.y; });
        const float sz = slope(i, [](const Pose& q) { return q.hips.z; });
        hips.posX.addKey({t, p.hips.x, sx, sx});
        hips.posY.addKey({t, p.hips.y, sy, sy});
        hips.posZ.addKey({t, p.hips.z, sz, sz});
        const float sf = slope(i, [](const Pose& q) { return q.footstep; });
        clip->floatCurve("FootstepCurve").addKey({t, footsteps ? p.footstep : 0.0f, footsteps ? sf : 0, footsteps ? sf : 0});
    }
    return clip;
}

/// Walk or run: the left heel strikes at phase 0, the right one at 0.5, where "FootstepCurve"
/// (a sine over the cycle) crosses zero.
std::shared_ptr<AnimationClip> gait(const char* name, const FigureSize& s, float length, float thigh, float knee,
                                    float arm, float lean, float bounce) {
    return cycle(name, length, 16, true, [=](float ph) {
        Pose p = standing(s);
        const float w = kTwoPi * ph;
        p.rot[UpperLegL] = {-thigh * std::cos(w), 0, 0};
        p.rot[UpperLegR] = {thigh * std::cos(w), 0, 0};
        p.rot[LowerLegL] = {knee * std::fmax(0.0f, -std::sin(w)) + 5, 0, 0};
        p.rot[LowerLegR] = {knee * std::fmax(0.0f, std::sin(w)) + 5, 0, 0};
        p.rot[UpperArmL] = {arm * std::cos(w), 0, -8};
        p.rot[UpperArmR] = {-arm * std::cos(w), 0, 8};
        p.rot[LowerArmL] = {-20 - arm * 0.4f, 0, 0};
        p.rot[LowerArmR] = {-20 - arm * 0.4f, 0, 0};
        p.rot[Spine] = {lean, 4 * std::cos(w), 0};
        p.rot[Hips] = {0, -5 * std::cos(w), 0};
        p.rot[Head] = {-lean * 0.5f, -4 * std::cos(w), 0};
        p.hips.y = s.hipsHeight - bounce * (0.5f + 0.5f * std::cos(2 * w));
        p.footstep = std::sin(w);
        return p;
    });
}

std::shared_ptr<AnimationClip> idle(const FigureSize& s) {
    return cycle("Idle", 3.2f, 12, false, [=](float ph) {
        Pose p = standing(s);
        const float w = kTwoPi * ph;
        p.rot[Spine] = {1.5f * std::sin(w), 0, 0};
        p.rot[UpperArmL].z = -8 - 2 * std::sin(w);
        p.rot[UpperArmR].z = 8 + 2 * std::sin(w);
        p.rot[Head] = {-1.0f * std::sin(w), 6 * std::sin(w * 0.5f + 1), 0};
        p.hips.y = s.hipsHeight - 0.004f * std::sin(w);
        return p;
    });
}

std::shared_ptr<AnimationClip> phone(const FigureSize& s) {
    return cycle("phonelong", 4.0f, 12, false, [=](float ph) {
        Pose p = standing(s);
        const float w = kTwoPi * ph;
        // Right hand at the ear, the left one on the hip; weight shifting from foot to foot.
        p.rot[UpperArmR] = {-25, 0, 35};
        p.rot[LowerArmR] = {-145, 0, 0};
        p.rot[UpperArmL] = {10, 0, -30};
        p.rot[LowerArmL] = {-70, 0, 0};
        p.rot[Head] = {6 + 3 * std::sin(w), 10 * std::sin(w * 0.5f), 8};
        p.rot[Hips] = {0, 0, 3 * std::sin(w)};
        p.rot[Spine] = {2, 0, -3 * std::sin(w)};
        p.rot[UpperLegL].z = -3 * std::sin(w);
        p.rot[UpperLegR].z = -3 * std::sin(w);
        return p;
    });
}

std::shared_ptr<AnimationClip> waiting(const FigureSize& s) {
    return cycle("waiting", 5.0f, 12, false, [=](float ph) {
        Pose p = standing(s);
        const float w = kTwoPi * ph;
        // Arms folded, looking around.
        p.rot[UpperArmL] = {-35, 25, -12};
        p.rot[UpperArmR] = {-35, -25, 12};
        p.rot[LowerArmL] = {-95, 0, 0};
        p.rot[LowerArmR] = {-95, 0, 0};
        p.rot[Head] = {-2, 35 * std::sin(w), 0};
        p.rot[Spine] = {-2, 6 * std::sin(w), 0};
        p.rot[Hips] = {0, 0, 2 * std::sin(w + 1)};
        return p;
    });
}

/// Getting in at the driver's door: from behind the door's swing a step into the opening, turn
/// the back to the car, sit on the sill, swing the legs in, hands to the wheel. The figure stands
/// facing along the car; the seat is kSeatOffset to his right and kSeatForward ahead.
std::shared_ptr<AnimationClip> getIn(const FigureSize& s) {
    auto c = std::make_shared<AnimationClip>("GetIn", 2.4f, false);
    const float h = s.hipsHeight;
    Pose p0 = standing(s);
    Pose p1 = stride(s, {0.05f, h, 0.35f}, -10, 1);
    Pose p2 = stride(s, {0.12f, h, 0.62f}, -60, -1);
    p2.rot[Spine] = {12, 0, 0};
    Pose p3 = onTheSill(s, 0.55f, kSeatForward);
    Pose p4 = seated(s, kSeatOffset, kSeatForward, -25, 0);
    p4.rot[Spine] = {10, 0, 0};
    Pose p5 = seated(s, kSeatOffset, kSeatForward, 0, 0);
    key(*c, 0.0f, p0, true);
    key(*c, 0.3f, p1, true);
    key(*c, 0.65f, p2, true);
    key(*c, 1.25f, p3, true);
    key(*c, 1.85f, p4, true);
    key(*c, 2.3f, p5, true);
    c->addEvent(0.25f, "PlayInteractionAudio");
    c->addEvent(2.3f, "StartInteraction"); // seated: the car takes over
    return c;
}

/// Getting out: legs out onto the ground, stand up in the opening, step back clear of the door
/// to where he stood before getting in (the model's own place), facing along the car.
std::shared_ptr<AnimationClip> getOut(const FigureSize& s) {
    auto c = std::make_shared<AnimationClip>("GetOut", 2.2f, false);
    const float h = s.hipsHeight;
    Pose p0 = seated(s, kSeatOffset, kSeatForward, 0, 0);
    Pose p1 = seated(s, kSeatOffset, kSeatForward, -30, 0);
    p1.rot[Spine] = {12, 0, 0};
    Pose p2 = onTheSill(s, 0.55f, kSeatForward);
    Pose p3 = standing(s);
    p3.hips = {0.15f, h - 0.04f, 0.62f};
    p3.rot[Hips] = {0, -80, 0};
    p3.rot[Spine] = {10, 0, 0};
    Pose p4 = stride(s, {0.05f, h, 0.3f}, -20, -1);
    Pose p5 = standing(s);
    key(*c, 0.0f, p0, true);
    key(*c, 0.4f, p1, true);
    key(*c, 1.0f, p2, true);
    key(*c, 1.5f, p3, true);
    key(*c, 1.8f, p4, true);
    key(*c, 2.1f, p5, true);
    c->addEvent(2.15f, "RetrieveControlToCharacter"); // standing outside: control comes back
    return c;
}

std::shared_ptr<AnimationClip> steering(const FigureSize& s, float steer) {
    auto c = std::make_shared<AnimationClip>(steer < 0 ? "SteerLeft" : steer > 0 ? "SteerRight" : "SteerCentre", 1.0f, true);
    key(*c, 0.0f, seated(s, kSeatOffset, kSeatForward, 0, steer), true);
    key(*c, 1.0f, seated(s, kSeatOffset, kSeatForward, 0, steer), true);
    return c;
}

} // namespace

void setupCharacterAnimator(sky::Animator& a, const FigureSize& s) {
    using P = sky::AnimatorParameterType;
    using C = sky::AnimatorCondition;
    a.addParameter("Vertical", P::Float);
    a.addParameter("IsMove", P::Bool);
    a.addParameter("Steering", P::Float);
    a.addParameter("FootstepCurve", P::Float);
    a.addParameter(kTriggerGetIn, P::Trigger);
    a.addParameter(kTriggerGetOut, P::Trigger);

    a.addBlendState("Locomotion", "Vertical",
                    {{0.0f, idle(s)},
                     {0.4f, gait("Walk", s, 1.0f, 28, 55, 22, 3, 0.03f)},
                     {0.75f, gait("Run", s, 0.66f, 42, 95, 45, 12, 0.06f)}});
    a.addState("phonelong", phone(s));
    a.addState("waiting", waiting(s));
    a.addState("GetIn", getIn(s));
    a.addBlendState("Steering", "Steering", {{-1.0f, steering(s, -1)}, {0.0f, steering(s, 0)}, {1.0f, steering(s, 1)}});
    a.addState("GetOut", getOut(s));

    a.addTransition("", "GetIn", 0.2f, {C{kTriggerGetIn, C::Mode::If, 0}});
    a.addTransition("GetIn", "Steering", 0.1f, {}, true, 1.0f);
    a.addTransition("Steering", "GetOut", 0.15f, {C{kTriggerGetOut, C::Mode::If, 0}});
    a.addTransition("GetOut", "Locomotion", 0.25f, {}, true, 1.0f);
    // A standing figure that starts walking leaves its idle routine.
    a.addTransition("phonelong", "Locomotion", 0.3f, {C{"Vertical", C::Mode::Greater, 0.05f}});
    a.addTransition("waiting", "Locomotion", 0.3f, {C{"Vertical", C::Mode::Greater, 0.05f}});
    a.setDefaultState("Locomotion");
}

} // namespace CharacterContent

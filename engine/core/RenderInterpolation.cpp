#include "engine/core/RenderInterpolation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sky {

namespace {

// A transform's state as the drawing found it, put back when the drawing is done.
struct SavedPose {
    Transform* t;
    Vector3 localPos, worldPos, worldScale;
    Quaternion localRot, worldRot;
    bool dirty;
};

struct State {
    std::vector<RenderInterpolation*> entries;
    std::vector<RenderInterpolation*> order; // this draw's objects, parents first
    std::vector<SavedPose> saved;
    bool active = false;
    bool drawing = false;
    float alpha = 1;
};

State& state() {
    static State s;
    return s;
}

bool isJump(const RenderInterpolation& e, Vector3 a, Quaternion ra, Vector3 b, Quaternion rb) {
    return Vector3::distance(a, b) > e.teleportDistance || Quaternion::angle(ra, rb) > e.teleportAngle;
}

Vector3 divideSafely(Vector3 v, Vector3 s) {
    auto d = [](float a, float b) { return std::fabs(b) < 1e-12f ? 0.0f : a / b; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}

} // namespace

void RenderInterpolation::teleported() {
    hasHistory_ = false;
    resetAsked_ = true;
}

void RenderInterpolation::onEnable() {
    State& s = state();
    if (index_ == size_t(-1)) {
        index_ = s.entries.size();
        s.entries.push_back(this);
    }
    hasHistory_ = false;
    resetAsked_ = false;
    stepBegun_ = false;
}

void RenderInterpolation::onDisable() {
    State& s = state();
    if (index_ < s.entries.size() && s.entries[index_] == this) {
        s.entries[index_] = s.entries.back();
        s.entries[index_]->index_ = index_;
        s.entries.pop_back();
    }
    index_ = size_t(-1);
    drawReady_ = false;
}

void RenderInterpolation::setActive(bool on) {
    State& s = state();
    if (on && !s.active) resetAll();
    s.active = on;
}

bool RenderInterpolation::active() { return state().active; }

void RenderInterpolation::resetAll() {
    for (RenderInterpolation* e : state().entries) e->hasHistory_ = false;
}

void RenderInterpolation::beforeFixedStep() {
    State& s = state();
    if (!s.active) return;
    // Whatever moved the object since the last step (a respawn in update, a click) is where
    // this step starts from.
    for (RenderInterpolation* e : s.entries) {
        const Transform& t = e->transform();
        e->prevPos_ = t.position();
        e->prevRot_ = t.rotation();
        e->resetAsked_ = false;
        e->stepBegun_ = true;
    }
}

void RenderInterpolation::afterFixedStep() {
    State& s = state();
    if (!s.active) return;
    for (RenderInterpolation* e : s.entries) {
        const Transform& t = e->transform();
        e->currPos_ = t.position();
        e->currRot_ = t.rotation();
        // Enabled during the step (never saw its start), asked to, or jumped: no blend from before.
        if (!e->stepBegun_ || e->resetAsked_ || isJump(*e, e->prevPos_, e->prevRot_, e->currPos_, e->currRot_)) {
            e->prevPos_ = e->currPos_;
            e->prevRot_ = e->currRot_;
        }
        e->version_ = t.version();
        e->hasHistory_ = true;
        e->resetAsked_ = false;
        e->stepBegun_ = false;
    }
}

void RenderInterpolation::stepsDone(float leftOverStepShare) {
    state().alpha = std::clamp(leftOverStepShare, 0.0f, 1.0f);
}

float RenderInterpolation::alpha() { return state().alpha; }

RenderInterpolation::DrawScope::DrawScope() {
    State& s = state();
    if (!s.active || s.drawing || s.entries.empty()) return;
    s.drawing = open_ = true;
    const float a = s.alpha;

    // Where each object is drawn, from the poses as the logic left them; followers after the
    // objects they follow. Only what moved in its last step is placed: the rest keeps its place
    // under its parent (a limb the animation poses each frame stays on its drawn body).
    s.order.clear();
    for (RenderInterpolation* e : s.entries) e->drawReady_ = false;
    for (int pass = 0; pass < 2; ++pass) {
        for (RenderInterpolation* e : s.entries) {
            GameObject* leader = e->follow.get();
            if ((leader != nullptr) != (pass == 1)) continue;
            const Transform& t = e->transform();
            if (leader) {
                const RenderInterpolation* l = leader->getComponent<RenderInterpolation>();
                if (!l || !l->drawReady_) continue;
                const Transform& lt = l->transform();
                const Quaternion d = l->drawRot_ * Quaternion::inverse(lt.rotation());
                e->drawPos_ = l->drawPos_ + d * (t.position() - lt.position());
                e->drawRot_ = (d * t.rotation()).normalized();
            } else {
                if (!e->hasHistory_ || (e->prevPos_ == e->currPos_ && e->prevRot_ == e->currRot_)) continue;
                const Vector3 ip = Vector3::lerp(e->prevPos_, e->currPos_, a);
                const Quaternion ir = Quaternion::slerp(e->prevRot_, e->currRot_, a);
                if (t.version() == e->version_) {
                    e->drawPos_ = ip;
                    e->drawRot_ = ir;
                } else {
                    const Vector3 p = t.position();
                    const Quaternion r = t.rotation();
                    if (isJump(*e, e->currPos_, e->currRot_, p, r)) continue; // moved away since: as it stands
                    // Nudged since the step (a facing set in update): that nudge, plus the blend.
                    const Quaternion d = ir * Quaternion::inverse(e->currRot_);
                    e->drawPos_ = ip + d * (p - e->currPos_);
                    e->drawRot_ = (d * r).normalized();
                }
            }
            e->drawReady_ = true;
            s.order.push_back(e);
        }
    }
    if (s.order.empty()) {
        s.drawing = open_ = false;
        return;
    }

    for (RenderInterpolation* e : s.order) {
        e->depth_ = 0;
        for (const Transform* p = e->transform().parent(); p; p = p->parent()) ++e->depth_;
    }
    std::sort(s.order.begin(), s.order.end(), [](const RenderInterpolation* x, const RenderInterpolation* y) {
        return x->depth_ != y->depth_ ? x->depth_ < y->depth_ : x->index_ < y->index_;
    });

    s.saved.clear();
    for (RenderInterpolation* e : s.order) saveTree(e->transform());
    // Parents first: a child's absolute pose is then turned into a local one under its parent's
    // drawn pose. Nothing counts as a move: no version is bumped.
    for (RenderInterpolation* e : s.order) placeQuietly(e->transform(), e->drawPos_, e->drawRot_);
}

RenderInterpolation::DrawScope::~DrawScope() {
    if (!open_) return;
    State& s = state();
    // Backwards: a transform saved twice (inside two trees) ends with its first, untouched copy.
    for (size_t i = s.saved.size(); i-- > 0;) {
        const SavedPose& k = s.saved[i];
        k.t->localPosition_ = k.localPos;
        k.t->localRotation_ = k.localRot;
        k.t->worldPosition_ = k.worldPos;
        k.t->worldRotation_ = k.worldRot;
        k.t->worldScale_ = k.worldScale;
        k.t->dirty_ = k.dirty;
    }
    s.saved.clear();
    s.drawing = false;
}

void RenderInterpolation::saveTree(Transform& t) {
    state().saved.push_back({&t, t.localPosition_, t.worldPosition_, t.worldScale_, t.localRotation_, t.worldRotation_,
                             t.dirty_});
    for (Transform* c : t.children_) saveTree(*c);
}

void RenderInterpolation::placeQuietly(Transform& t, Vector3 p, Quaternion r) {
    if (const Transform* parent = t.parent_) {
        parent->updateWorld();
        const Quaternion inv = Quaternion::inverse(parent->worldRotation_);
        t.localRotation_ = (inv * r).normalized();
        t.localPosition_ = divideSafely(inv * (p - parent->worldPosition_), parent->worldScale_);
    } else {
        t.localPosition_ = p;
        t.localRotation_ = r.normalized();
    }
    dirtyQuietly(t);
}

void RenderInterpolation::dirtyQuietly(Transform& t) {
    t.dirty_ = true;
    for (Transform* c : t.children_) dirtyQuietly(*c);
}

} // namespace sky

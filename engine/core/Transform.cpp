/*
 * Keeps each node's local pose as the source and derives its world pose on demand through the
 * parent chain. Setters end in markDirty(), which flags the whole subtree and raises its versions;
 * readers go through updateWorld(), which recomputes flagged nodes only, parents first.
 * World-space setters convert their input to local values with the parent's current world pose.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace sky {

void Transform::markDirty() {
    ++version_;
    if (dirty_) {
        // Descendants of a dirty transform are dirty already; still bump their versions so
        // anyone watching a child sees the move.
        for (auto* c : children_) c->markDirty();
        return;
    }
    dirty_ = true;
    for (auto* c : children_) c->markDirty();
}

void Transform::updateWorld() const {
    // Returning early relies on markDirty() reaching every descendant: a clean node must not sit
    // under a changed parent, or it would return a stale pose.
    if (!dirty_) return;
    if (parent_) {
        parent_->updateWorld();
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
        worldScale_ = Vector3::scale(parent_->worldScale_, localScale_);
        // With the parent at x = 10, unrotated and scaled by 2, a local x of 1 lands at 10 + 2 * 1
        // = 12. Scales multiply per axis, so a turned child of an unevenly scaled parent gets no
        // shear.
        worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * Vector3::scale(parent_->worldScale_, localPosition_);
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    dirty_ = false;
}

void Transform::setLocalPosition(Vector3 p) { localPosition_ = p; markDirty(); }
void Transform::setLocalRotation(Quaternion q) { localRotation_ = q.normalized(); markDirty(); }
void Transform::setLocalScale(Vector3 s) { localScale_ = s; markDirty(); }

Vector3 Transform::position() const { updateWorld(); return worldPosition_; }
Quaternion Transform::rotation() const { updateWorld(); return worldRotation_; }
Vector3 Transform::lossyScale() const { updateWorld(); return worldScale_; }

static Vector3 safeDivide(Vector3 v, Vector3 s) {
    // An axis scaled to zero cannot be inverted; giving 0 keeps infinities and NaN out of the
    // stored local values.
    auto d = [](float a, float b) { return std::fabs(b) < 1e-12f ? 0.0f : a / b; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}

void Transform::setPosition(Vector3 p) {
    if (parent_) {
        // Undoes updateWorld() in reverse order: offset, rotation, then scale. For the parent at x
        // = 10 with scale 2, a world x of 12 gives 2, then a local x of 1.
        Vector3 rel = Quaternion::inverse(parent_->rotation()) * (p - parent_->position());
        localPosition_ = safeDivide(rel, parent_->lossyScale());
    } else {
        localPosition_ = p;
    }
    markDirty();
}

void Transform::setRotation(Quaternion q) {
    localRotation_ = parent_ ? (Quaternion::inverse(parent_->rotation()) * q).normalized() : q.normalized();
    markDirty();
}

// Each part depends on the parent alone, so their order does not matter; the version rises by two.
void Transform::setPositionAndRotation(Vector3 p, Quaternion q) {
    setPosition(p);
    setRotation(q);
}

Vector3 Transform::transformPoint(Vector3 p) const {
    updateWorld();
    return worldPosition_ + worldRotation_ * Vector3::scale(worldScale_, p);
}

Vector3 Transform::inverseTransformPoint(Vector3 p) const {
    updateWorld();
    return safeDivide(Quaternion::inverse(worldRotation_) * (p - worldPosition_), worldScale_);
}

void Transform::translate(Vector3 d, Space space) {
    // Self turns the offset by the world rotation but does not scale it, so its length stays in
    // world units.
    setPosition(position() + (space == Space::Self ? rotation() * d : d));
}

void Transform::rotate(Vector3 e, Space space) {
    Quaternion q = Quaternion::euler(e);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::rotate(Vector3 axis, float degrees, Space space) {
    Quaternion q = Quaternion::angleAxis(degrees, axis);
    if (space == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::rotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::angleAxis(degrees, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(Vector3 target, Vector3 up) {
    Vector3 d = target - position();
    // A target at the object's own position gives no direction, so the rotation is left as it is.
    if (d.sqrMagnitude() > 1e-12f) setRotation(Quaternion::lookRotation(d, up));
}

// A transform counts as a child of itself, which is how setParent() also refuses to parent an
// object to itself.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& c = parent_->children_;
    return int(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::setSiblingIndex(int i) {
    if (!parent_) return;
    auto& c = parent_->children_;
    c.erase(std::find(c.begin(), c.end(), this));
    // Clamped after the erase, when the list is one shorter: among 3 siblings, index 5 becomes 2,
    // the last place.
    i = std::clamp(i, 0, int(c.size()));
    c.insert(c.begin() + i, this);
}

std::string Transform::path() const {
    std::string p = owner_->name();
    for (const Transform* t = parent_; t; t = t->parent_) p = t->owner_->name() + "/" + p;
    return p;
}

// Walks one path segment per level through direct children; the first live match wins, without
// backtracking to a later sibling of the same name. An empty path returns this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : cur->children_) {
            if (c->owner_->name() == part && !c->owner_->isDestroyed()) { next = c; break; }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->isChildOf(*this)) {
        LOG_ERROR("cannot parent '" << owner_->name() << "' under its own descendant '" << parent->owner_->name() << "'");
        return;
    }
    bool wasActive = owner_->activeInHierarchy();
    // The world pose is computed through parent_, so it must be read before the links change.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) {
        auto& c = parent_->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            // A world scale of 2 under a parent scaled by 4 becomes a local 0.5.
            localScale_ = safeDivide(ws, parent_->lossyScale());
        } else {
            localScale_ = ws;
        }
        dirty_ = true;
        setRotation(wr);
        setPosition(wp);
    } else {
        // The local values stay, so the object takes the same offset under its new parent and its
        // world pose may jump.
        markDirty();
    }
    owner_->reparented(wasActive);
}

} // namespace sky

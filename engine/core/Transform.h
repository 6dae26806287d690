#pragma once
// Position, rotation and scale in a parent/child hierarchy. Local values are stored; world
// values are cached and recomputed when an ancestor changes.
#include "engine/math/Math.h"

#include <string_view>
#include <vector>

namespace sky {

class GameObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // ---- hierarchy ---------------------------------------------------------------------
    Transform* parent() const { return parent_; }
    /// Re-parents; with `worldPositionStays` the world pose is kept, else the local one.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    Transform* child(int i) const { return children_[size_t(i)]; }
    const std::vector<Transform*>& children() const { return children_; }
    Transform& root();
    /// Finds a descendant by a slash-separated path of names ("WinLost/Cp/Text"), inactive ones too.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& other) const;
    int siblingIndex() const;
    void setSiblingIndex(int i);
    /// Path of names from the root, "A/B/C".
    std::string path() const;

    // ---- local pose --------------------------------------------------------------------
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void setLocalPosition(Vector3 p);
    void setLocalRotation(Quaternion q);
    void setLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 e) { setLocalRotation(Quaternion::euler(e)); }

    // ---- world pose --------------------------------------------------------------------
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void setPosition(Vector3 p);
    void setRotation(Quaternion q);
    void setPositionAndRotation(Vector3 p, Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 e) { setRotation(Quaternion::euler(e)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void setForward(Vector3 f) { setRotation(Quaternion::lookRotation(f)); }

    Vector3 transformPoint(Vector3 p) const;
    Vector3 inverseTransformPoint(Vector3 p) const;
    Vector3 transformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 inverseTransformDirection(Vector3 d) const { return Quaternion::inverse(rotation()) * d; }
    Vector3 transformVector(Vector3 v) const { return rotation() * Vector3::scale(v, lossyScale()); }

    void translate(Vector3 d, Space space = Space::Self);
    void rotate(Vector3 eulerDeg, Space space = Space::Self);
    void rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void rotateAround(Vector3 point, Vector3 axis, float degrees);
    void lookAt(Vector3 target, Vector3 up = Vector3::up());

    /// Counter bumped whenever this transform's world pose changes (physics sync reads it).
    unsigned version() const { return version_; }

private:
    friend class GameObject;
    friend class RenderInterpolation; // puts the drawn pose in place and back, unseen
    void markDirty();
    void updateWorld() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    mutable bool dirty_ = true;
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable Vector3 worldScale_{1, 1, 1};
    unsigned version_ = 0;
};

} // namespace sky

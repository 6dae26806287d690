#pragma once
// The start barrier's animation controller: named bool parameters ("Open") and a boom that
// swings up while "Open" is true and down while it is false. The boom is the child named "Gate".
#include "engine/core/Component.h"

#include <string>
#include <utility>
#include <vector>

class GateAnimator : public sky::Component {
public:
    float OpenAngle = 85.0f;   // degrees the boom lifts
    float SwingSpeed = 120.0f; // degrees per second

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    /// Current lift of the boom, 0 (closed) to OpenAngle.
    float angle() const { return angle_; }

    void update() override;

private:
    std::vector<std::pair<std::string, bool>> params_;
    float angle_ = 0;
};

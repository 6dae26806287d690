#pragma once
// The animation controller of a figure or a prop: float, bool and trigger parameters (floats may
// be damped), named states that play a clip or a 1D blend of clips along a float parameter,
// transitions on conditions or at an exit time, cross-fades, root motion handed to a handler,
// and clip events that call methods by name on this object (GameObject::sendMessage).
//
// Evaluation runs in lateUpdate with the frame time (or by `evaluate(dt)`), in this order:
//   1. a transition whose conditions hold starts (its triggers are consumed);
//   2. state times advance; events passed over fire, current state first;
//   3. bones are posed (weighted blend of the playing clips), float curves set their parameters;
//   4. root motion goes to `rootMotionHandler`, else to the transform when `applyRootMotion`.
// Unknown parameter or state names log a line and change nothing.
#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;            // state index; -1: from any state
    int to = 0;
    float duration = 0.25f;   // s of cross-fade
    bool hasExitTime = false; // wait until the source state's normalised time reaches exitTime
    float exitTime = 1.0f;
    std::vector<AnimatorCondition> conditions;
};

class Animator : public Component {
public:
    Animator() = default;

    /// Playback speed multiplier of every state.
    float speed = 1.0f;
    /// Without a handler, root motion moves this object when set.
    bool applyRootMotion = false;
    /// Receives each evaluation's root motion: world displacement and turn.
    std::function<void(Vector3 deltaPosition, Quaternion deltaRotation)> rootMotionHandler;

    // ---- set-up -----------------------------------------------------------------------------
    void addParameter(const std::string& name, AnimatorParameterType type, float defaultValue = 0);
    /// A state playing one clip; the first state added is the default one. Returns its index.
    int addState(const std::string& name, std::shared_ptr<const AnimationClip> clip, float stateSpeed = 1.0f);
    /// A state blending clips by `parameter` (thresholds ascending; outside the range the end clip).
    int addBlendState(const std::string& name, const std::string& parameter,
                      std::vector<std::pair<float, std::shared_ptr<const AnimationClip>>> children,
                      float stateSpeed = 1.0f);
    /// `from` empty means any state. Returns false (and logs) for an unknown state.
    bool addTransition(const std::string& from, const std::string& to, float duration,
                       std::vector<AnimatorCondition> conditions, bool hasExitTime = false, float exitTime = 1.0f);
    void setDefaultState(const std::string& name);
    /// Finds the bones again (after the hierarchy changed).
    void rebind();

    // ---- parameters -------------------------------------------------------------------------
    bool hasParameter(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    /// Moves the parameter towards `value` with a critically damped spring of `dampTime` (s).
    void setFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float getFloat(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    /// Stays set until a transition consumes it or resetTrigger.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;

    // ---- states -----------------------------------------------------------------------------
    bool hasState(std::string_view name) const;
    /// Jumps to a state at once (no fade).
    void play(std::string_view state, float normalizedTime = 0);
    /// Fades to a state over `normalizedDuration` × the current state's length.
    void crossFade(std::string_view state, float normalizedDuration);
    void crossFadeInFixedTime(std::string_view state, float seconds);
    const std::string& currentStateName() const;
    /// Time in the current state over its length (past 1 for a state that has played through).
    float normalizedTime() const;
    bool isInTransition() const { return previous_ >= 0; }
    int stateCount() const { return int(states_.size()); }

    // ---- evaluation -------------------------------------------------------------------------
    void evaluate(float dt);
    void lateUpdate() override;

private:
    struct Param {
        std::string name;
        AnimatorParameterType type;
        float value = 0;
        float velocity = 0; // of the damping spring
    };
    struct Child {
        float threshold = 0;
        std::shared_ptr<const AnimationClip> clip;
        std::vector<int> target;     // per track: index into targets_, -1 when the bone is missing
        std::vector<int> curveParam; // per float curve: index into params_, -1 when there is none
    };
    struct State {
        std::string name;
        std::string blendParameter;
        float speed = 1;
        std::vector<Child> children;
        float length() const;
        bool loops() const;
    };
    struct Target {
        Transform* transform = nullptr;
        Vector3 pos;
        Quaternion rot;
        float wPos = 0, wRot = 0;
    };

    Param* param(std::string_view name, bool logMissing);
    const Param* param(std::string_view name) const;
    int stateIndex(std::string_view name) const;
    void startFade(int to, float seconds);
    void bind();
    bool conditionsHold(const AnimatorTransition& t) const;
    void checkTransitions();
    // Weight of each child of a state, into `weights` (size of children).
    void childWeights(const State& s, float* weights) const;
    void fireEvents(const State& s, float from, float to);
    void accumulate(const State& s, float time, float weight);
    void addRootMotion(const State& s, float from, float to, float weight, Vector3& dp, float& dyaw) const;

    std::vector<Param> params_;
    std::vector<State> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<Target> targets_;
    std::vector<float> curveValue_, curveWeight_; // per parameter, float curves being blended
    int default_ = 0;
    int current_ = -1;
    float time_ = 0;        // s in the current state (not wrapped)
    int previous_ = -1;     // state fading out
    float previousTime_ = 0;
    float fade_ = 0, fadeDuration_ = 0; // s
    bool bound_ = false;
    bool entered_ = true; // the current state has not been evaluated yet
};

} // namespace sky

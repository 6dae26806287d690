/*
 * Runs a state machine over animation clips and writes the blended result to bone transforms,
 * float parameters and root motion. Set-up calls fill params_, states_ and transitions_, and
 * bind() later turns bone paths and curve names into indices. In evaluate(), accumulate() and
 * addRootMotion() sum the current and the fading state by weight. The sums in targets_ and the
 * curve arrays are normalised only when written out. Event handlers can switch states or remove
 * the component in the middle of an evaluation, so control is checked again after they run.
 */
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cmath>

namespace sky {

namespace {
// childWeights() fills stack arrays of this size, and addBlendState() enforces the limit when a
// state is built.
constexpr int kMaxChildren = 8; // children of one blend state, so weights need no heap
// currentStateName() returns a reference, so its empty answer needs an object that outlives the
// call.
const std::string kNoState;

// Time inside a clip for a state time `t` (wrapped for loops, held at the end otherwise).
float clipTime(const AnimationClip& c, float t) {
    // For a 2 s clip, a state time of 5 gives 1 when looping and 2 otherwise.
    if (c.loop) return Mathf::repeat(t, c.length);
    return Mathf::clamp(t, 0.0f, c.length);
}
} // namespace

// The first clip's length stands for the whole state, so in a blend the normalised times and exit
// times ignore the lengths of the other children.
float Animator::State::length() const {
    return children.empty() ? 1.0f : children.front().clip->length;
}

bool Animator::State::loops() const { return !children.empty() && children.front().clip->loop; }

// ---- set-up ---------------------------------------------------------------------------------

void Animator::addParameter(const std::string& name, AnimatorParameterType type, float defaultValue) {
    // A repeated name is ignored: the first parameter keeps its type and value.
    if (param(name, false)) return;
    params_.push_back({name, type, type == AnimatorParameterType::Float ? defaultValue : (defaultValue != 0 ? 1.0f : 0.0f), 0});
    // The curve arrays are sized by params_ and curves are matched to it by name, so both have to
    // be rebuilt.
    bound_ = false;
}

int Animator::addState(const std::string& name, std::shared_ptr<const AnimationClip> clip, float stateSpeed) {
    // A single child without a blend parameter gets full weight in childWeights(), so the
    // threshold of 0 plays no part.
    return addBlendState(name, "", {{0.0f, std::move(clip)}}, stateSpeed);
}

int Animator::addBlendState(const std::string& name, const std::string& parameter,
                            std::vector<std::pair<float, std::shared_ptr<const AnimationClip>>> children,
                            float stateSpeed) {
    State s;
    s.name = name;
    s.blendParameter = parameter;
    s.speed = stateSpeed;
    for (auto& [th, clip] : children) {
        // Null clips are dropped here because the rest of the class dereferences child clips
        // without testing them.
        if (!clip) continue;
        if (int(s.children.size()) == kMaxChildren) {
            LOG_WARN("Animator: state " << name << " keeps its first " << kMaxChildren << " clips");
            break;
        }
        s.children.push_back({th, std::move(clip), {}, {}});
    }
    // fireEvents() reads child 0 unconditionally, so a state with no children must not be stored.
    if (s.children.empty()) {
        LOG_WARN("Animator: state " << name << " has no clip and is left out");
        return -1;
    }
    states_.push_back(std::move(s));
    bound_ = false;
    return int(states_.size()) - 1;
}

bool Animator::addTransition(const std::string& from, const std::string& to, float duration,
                             std::vector<AnimatorCondition> conditions, bool hasExitTime, float exitTime) {
    // An index of -1 means any state only when `from` is empty; an unknown name also yields -1 and
    // is rejected below. Both states must therefore exist before the transition is added.
    const int f = from.empty() ? -1 : stateIndex(from);
    const int t = stateIndex(to);
    if ((!from.empty() && f < 0) || t < 0) {
        LOG_WARN("Animator: transition " << from << " -> " << to << " names an unknown state");
        return false;
    }
    transitions_.push_back({f, t, duration, hasExitTime, exitTime, std::move(conditions)});
    return true;
}

void Animator::setDefaultState(const std::string& name) {
    const int i = stateIndex(name);
    if (i < 0) {
        LOG_WARN("Animator: unknown default state " << name);
        return;
    }
    default_ = i;
}

// Only marks the bindings stale. The search runs in the next evaluate(), and until then targets_
// keeps its old Transform pointers.
void Animator::rebind() { bound_ = false; }

void Animator::bind() {
    targets_.clear();
    for (State& s : states_)
        for (Child& c : s.children) {
            c.target.assign(c.clip->tracks.size(), -1);
            for (size_t k = 0; k < c.clip->tracks.size(); ++k) {
                const std::string& path = c.clip->tracks[k].path;
                Transform* t = path.empty() ? &transform() : transform().find(path);
                if (!t) continue;
                // Tracks that drive the same transform share one target, even across clips and
                // states, so their weighted poses add up in one place.
                int idx = -1;
                for (size_t j = 0; j < targets_.size(); ++j)
                    if (targets_[j].transform == t) idx = int(j);
                if (idx < 0) {
                    targets_.push_back({t, {}, {}, 0, 0});
                    idx = int(targets_.size()) - 1;
                }
                c.target[k] = idx;
            }
            c.curveParam.assign(c.clip->floatCurves.size(), -1);
            for (size_t k = 0; k < c.clip->floatCurves.size(); ++k)
                for (size_t j = 0; j < params_.size(); ++j)
                    if (params_[j].name == c.clip->floatCurves[k].first &&
                        params_[j].type == AnimatorParameterType::Float)
                        c.curveParam[k] = int(j);
        }
    curveValue_.assign(params_.size(), 0.0f);
    curveWeight_.assign(params_.size(), 0.0f);
    bound_ = true;
}

// ---- parameters -----------------------------------------------------------------------------

Animator::Param* Animator::param(std::string_view name, bool logMissing) {
    // The returned pointer leads into params_, so it must not be kept across addParameter(), which
    // can move the elements.
    for (Param& p : params_)
        if (p.name == name) return &p;
    if (logMissing) LOG_WARN("Animator on " << gameObject().name() << ": no parameter " << name);
    return nullptr;
}

const Animator::Param* Animator::param(std::string_view name) const {
    for (const Param& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

bool Animator::hasParameter(std::string_view name) const { return param(name) != nullptr; }

void Animator::setFloat(std::string_view name, float value) {
    if (Param* p = param(name, true)) {
        p->value = value;
        // Clearing the velocity makes a later damped call start from rest instead of carrying on
        // an old movement.
        p->velocity = 0;
    }
}

void Animator::setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    Param* p = param(name, true);
    if (!p) return;
    if (dampTime <= 0) {
        p->value = value;
        p->velocity = 0;
        return;
    }
    // The spring's velocity is stored in the parameter between calls, so damping works when this
    // is called repeatedly with the time since the last call.
    p->value = Mathf::smoothDamp(p->value, value, p->velocity, dampTime, deltaTime);
}

float Animator::getFloat(std::string_view name) const {
    const Param* p = param(name);
    return p ? p->value : 0.0f;
}

void Animator::setBool(std::string_view name, bool value) {
    if (Param* p = param(name, true)) p->value = value ? 1.0f : 0.0f;
}

bool Animator::getBool(std::string_view name) const {
    const Param* p = param(name);
    return p && p->value != 0;
}

void Animator::setTrigger(std::string_view name) {
    if (Param* p = param(name, true)) p->value = 1.0f;
}

void Animator::resetTrigger(std::string_view name) {
    if (Param* p = param(name, true)) p->value = 0.0f;
}

bool Animator::isTriggerSet(std::string_view name) const { return getBool(name); }

// ---- states ---------------------------------------------------------------------------------

int Animator::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

bool Animator::hasState(std::string_view name) const { return stateIndex(name) >= 0; }

void Animator::play(std::string_view state, float normalizedTime) {
    const int i = stateIndex(state);
    if (i < 0) {
        LOG_WARN("Animator on " << gameObject().name() << ": no state " << state);
        return;
    }
    current_ = i;
    // The start is a fraction of the state's length: 0.5 in a 2 s state starts at 1 s.
    time_ = normalizedTime * states_[size_t(i)].length();
    entered_ = true;
    // Dropping the previous state ends a running fade, so the new state has full weight in the
    // next evaluation.
    previous_ = -1;
    fade_ = fadeDuration_ = 0;
}

// Makes `to` the current state from time 0 and keeps the old one as previous_. A fade started
// during another fade replaces previous_, so the state that was already fading out stops
// contributing at once.
void Animator::startFade(int to, float seconds) {
    entered_ = true;
    if (current_ < 0) current_ = default_; // nothing played yet: fade from the default state
    if (seconds <= 0) {
        current_ = to;
        time_ = 0;
        previous_ = -1;
        return;
    }
    previous_ = current_;
    previousTime_ = time_;
    current_ = to;
    time_ = 0;
    fade_ = 0;
    fadeDuration_ = seconds;
}

void Animator::crossFade(std::string_view state, float normalizedDuration) {
    const int i = stateIndex(state);
    if (i < 0) {
        LOG_WARN("Animator on " << gameObject().name() << ": no state " << state);
        return;
    }
    // The duration is scaled by the state being left, not the one being entered: 0.25 from a 2 s
    // state fades for 0.5 s. Before anything has played, the default state is the one left.
    const float len = states_[size_t(current_ >= 0 ? current_ : default_)].length();
    startFade(i, normalizedDuration * len);
}

void Animator::crossFadeInFixedTime(std::string_view state, float seconds) {
    const int i = stateIndex(state);
    if (i < 0) {
        LOG_WARN("Animator on " << gameObject().name() << ": no state " << state);
        return;
    }
    startFade(i, seconds);
}

const std::string& Animator::currentStateName() const {
    if (current_ >= 0) return states_[size_t(current_)].name;
    if (default_ < int(states_.size())) return states_[size_t(default_)].name;
    return kNoState;
}

float Animator::normalizedTime() const {
    if (current_ < 0) return 0;
    return time_ / states_[size_t(current_)].length();
}

// ---- evaluation -----------------------------------------------------------------------------

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Param* p = param(c.parameter);
        // A condition on an unknown parameter fails, which blocks the whole transition; an empty
        // condition list passes.
        if (!p) return false;
        switch (c.mode) {
        case AnimatorCondition::Mode::If: if (p->value == 0) return false; break;
        case AnimatorCondition::Mode::IfNot: if (p->value != 0) return false; break;
        case AnimatorCondition::Mode::Greater: if (!(p->value > c.threshold)) return false; break;
        case AnimatorCondition::Mode::Less: if (!(p->value < c.threshold)) return false; break;
        }
    }
    // State time is not wrapped, so an exit time of 2.5 on a looping state waits for two and a
    // half passes. For an any-state transition the time is that of whichever state is current.
    if (t.hasExitTime && current_ >= 0 && normalizedTime() < t.exitTime) return false;
    return true;
}

void Animator::checkTransitions() {
    // Nothing is tested while a fade runs, so a trigger set during it stays set and can start a
    // transition after the fade ends.
    if (isInTransition()) return;
    // The first transition that holds wins, so the order in which they were added is their
    // priority.
    for (const AnimatorTransition& t : transitions_) {
        if (t.from >= 0 && t.from != current_) continue;
        if (t.from < 0 && t.to == current_) continue; // an any-state transition does not restart its target
        if (!conditionsHold(t)) continue;
        // Only the triggers named by the chosen transition are cleared; others stay set for later
        // evaluations.
        for (const AnimatorCondition& c : t.conditions)
            if (Param* p = param(c.parameter, false); p && p->type == AnimatorParameterType::Trigger) p->value = 0;
        startFade(t.to, t.duration);
        return;
    }
}

// Finds the two neighbouring thresholds around the parameter and shares the weight between them.
// `w` needs room for every child, and all its entries are written.
void Animator::childWeights(const State& s, float* w) const {
    const int n = int(s.children.size());
    for (int i = 0; i < n; ++i) w[i] = 0;
    if (n == 1 || s.blendParameter.empty()) {
        w[0] = 1;
        return;
    }
    const float v = getFloat(s.blendParameter);
    if (v <= s.children.front().threshold) { w[0] = 1; return; }
    if (v >= s.children.back().threshold) { w[n - 1] = 1; return; }
    for (int i = 0; i + 1 < n; ++i) {
        const float a = s.children[size_t(i)].threshold, b = s.children[size_t(i + 1)].threshold;
        if (v >= a && v <= b) {
            // With thresholds 0, 2 and 6 and a value of 3, f is (3 - 2) / (6 - 2) = 0.25, giving
            // weights 0, 0.75 and 0.25. Equal thresholds take f = 0, which avoids a division by
            // zero.
            const float f = b > a ? (v - a) / (b - a) : 0.0f;
            w[i] = 1 - f;
            w[i + 1] = f;
            return;
        }
    }
}

void Animator::fireEvents(const State& s, float from, float to) {
    // A blend state raises the events of its heaviest clip only, so a walk-run blend does not
    // call the same moment twice.
    float w[kMaxChildren];
    childWeights(s, w);
    int best = 0;
    for (int i = 1; i < int(s.children.size()); ++i)
        if (w[i] > w[best]) best = i;
    std::shared_ptr<const AnimationClip> clip = s.children[size_t(best)].clip; // kept alive through the calls
    const float len = clip->length;
    for (const AnimationEvent& e : clip->events) {
        // With a 1 s loop, an event at 0.25 and a step from 0.9 to 1.3, k starts at ceil(0.65) = 1
        // and the event fires for 1.25. If the next step began exactly at 1.25, the strict test
        // against `from` would keep it from firing again.
        if (clip->loop) {
            // Every pass of e.time + k × len inside (from, to].
            for (float k = std::ceil((from - e.time) / len); e.time + k * len <= to; k += 1)
                if (e.time + k * len > from) gameObject().sendMessage(e.functionName, e.arg);
        } else if (e.time > from && e.time <= to) {
            if (gameObject().sendMessage(e.functionName, e.arg) == 0)
                LOG_INFO("Animator on " << gameObject().name() << ": event " << e.functionName << " has no receiver");
        }
        if (!gameObject().getComponent<Animator>()) return; // a handler removed us
    }
}

// Adds this state's share to the running sums; evaluate() must clear them first and normalise them
// after the last call.
void Animator::accumulate(const State& s, float time, float weight) {
    float w[kMaxChildren];
    childWeights(s, w);
    for (size_t i = 0; i < s.children.size(); ++i) {
        const float cw = w[i] * weight;
        if (cw <= 0) continue;
        const Child& c = s.children[i];
        const float t = clipTime(*c.clip, time);
        for (size_t k = 0; k < c.clip->tracks.size(); ++k) {
            if (c.target[k] < 0) continue;
            const BoneTrack& tr = c.clip->tracks[k];
            Target& tg = targets_[size_t(c.target[k])];
            if (tr.hasPosition) {
                tg.pos += tr.position(t) * cw;
                tg.wPos += cw;
            }
            if (tr.hasRotation) {
                Quaternion q = tr.rotation(t);
                // q and -q are the same rotation, but summing them with opposite signs would
                // cancel out. Flipping q into the half-space of the sum so far blends along the
                // shorter way; the first rotation has nothing to align with.
                if (tg.wRot > 0 && Quaternion::dot(tg.rot, q) < 0) q = {-q.x, -q.y, -q.z, -q.w};
                tg.rot = {tg.rot.x + q.x * cw, tg.rot.y + q.y * cw, tg.rot.z + q.z * cw, tg.rot.w + q.w * cw};
                tg.wRot += cw;
            }
        }
        for (size_t k = 0; k < c.clip->floatCurves.size(); ++k) {
            const int p = c.curveParam[k];
            if (p < 0) continue;
            curveValue_[size_t(p)] += c.clip->floatCurves[k].second.evaluate(t) * cw;
            curveWeight_[size_t(p)] += cw;
        }
    }
}

void Animator::addRootMotion(const State& s, float from, float to, float weight, Vector3& dp, float& dyaw) const {
    float w[kMaxChildren];
    childWeights(s, w);
    for (size_t i = 0; i < s.children.size(); ++i) {
        const AnimationClip& c = *s.children[i].clip;
        const float cw = w[i] * weight;
        // A step that does not move forward, such as dt = 0 or a negative speed, gives no root
        // motion.
        if (cw <= 0 || !c.hasRootMotion || to <= from) continue;
        Vector3 d;
        float yaw = 0;
        if (c.loop) {
            // Whole cycles passed over add the displacement of one full cycle each.
            const float cyclesFrom = std::floor(from / c.length), cyclesTo = std::floor(to / c.length);
            // For a 1 s loop moving 2 m per cycle, going from 0.9 to 1.2 gives a = 0.9, b = 0.2
            // and one cycle: 0.4 - 1.8 + 2 = 0.6 m, the 0.3 s of travel expected.
            const float a = from - cyclesFrom * c.length, b = to - cyclesTo * c.length;
            const float cycles = cyclesTo - cyclesFrom;
            d = c.rootPosition(b) - c.rootPosition(a) + (c.rootPosition(c.length) - c.rootPosition(0)) * cycles;
            yaw = c.rootTurn(b) - c.rootTurn(a) + (c.rootTurn(c.length) - c.rootTurn(0)) * cycles;
        } else {
            // Both ends are clamped to the clip, so a state held at its end adds no further
            // movement.
            const float a = clipTime(c, from), b = clipTime(c, to);
            d = c.rootPosition(b) - c.rootPosition(a);
            yaw = c.rootTurn(b) - c.rootTurn(a);
        }
        dp += d * cw;
        dyaw += yaw * cw;
    }
}

void Animator::evaluate(float dt) {
    if (states_.empty()) return;
    if (!bound_) bind();
    if (current_ < 0) {
        current_ = default_;
        time_ = 0;
        entered_ = true;
    }
    // Runs before `cur` is taken, so a state entered here is already advanced and posed in this
    // evaluation.
    checkTransitions();
    const Ref<GameObject> self(&gameObject());

    const State& cur = states_[size_t(current_)];
    const float step = dt * speed;
    // Events fire in the half-open range (from, to], which would leave out one exactly at the
    // entry time; the small step back brings it in.
    const float curFrom = entered_ ? time_ - 1e-6f : time_; // a state just entered raises its time-0 events
    entered_ = false;
    time_ += step * cur.speed;
    float prevFrom = 0;
    if (previous_ >= 0) {
        prevFrom = previousTime_;
        previousTime_ += step * states_[size_t(previous_)].speed;
        // The fade runs on plain dt, so neither `speed` nor a state's own speed changes how long
        // it lasts.
        fade_ += dt;
    }
    // Remembered so that a state change made by an event handler can be noticed below.
    const int cIdx = current_, pIdx = previous_;
    fireEvents(cur, curFrom, time_);
    // `self` is tested first because nothing of this object may be touched once it is gone. After
    // a state change the pose is left for the next evaluation.
    if (!self || !gameObject().getComponent<Animator>() || current_ != cIdx) return; // a handler took over
    if (pIdx >= 0 && previous_ == pIdx) fireEvents(states_[size_t(pIdx)], prevFrom, previousTime_);
    if (!self || !gameObject().getComponent<Animator>() || current_ != cIdx) return;

    float wCur = 1;
    if (previous_ >= 0) {
        wCur = fadeDuration_ > 0 ? Mathf::clamp01(fade_ / fadeDuration_) : 1.0f;
        // The fade is complete, so the old state is left out of the pose below, though its events
        // for this step have already fired.
        if (wCur >= 1) previous_ = -1;
    }

    for (Target& t : targets_) {
        t.pos = {};
        t.rot = {0, 0, 0, 0};
        t.wPos = t.wRot = 0;
    }
    for (size_t i = 0; i < curveValue_.size(); ++i) curveValue_[i] = curveWeight_[i] = 0;
    accumulate(cur, time_, wCur);
    Vector3 dp;
    float dyaw = 0;
    // The start is worked out again from the step, since curFrom may carry the small shift meant
    // for events.
    addRootMotion(cur, time_ - step * cur.speed, time_, wCur, dp, dyaw);
    if (previous_ >= 0) {
        const State& prev = states_[size_t(previous_)];
        accumulate(prev, previousTime_, 1 - wCur);
        addRootMotion(prev, prevFrom, previousTime_, 1 - wCur, dp, dyaw);
    }
    for (Target& t : targets_) {
        // Dividing by the gathered weight gives a bone keyed in only one of the blended clips that
        // clip's full pose: 0.3 × p / 0.3 = p. Bones without weight keep their transform.
        if (t.wPos > 0) t.transform->setLocalPosition(t.pos / t.wPos);
        if (t.wRot > 0) t.transform->setLocalRotation(t.rot.normalized());
    }
    // A playing curve overwrites what setFloat() stored under the same name. Transitions were
    // checked earlier, so they see the new value in the next evaluation.
    for (size_t i = 0; i < curveValue_.size(); ++i)
        if (curveWeight_[i] > 0) params_[i].value = curveValue_[i] / curveWeight_[i];

    const bool moved = dp.x != 0 || dp.y != 0 || dp.z != 0 || dyaw != 0;
    if (!moved) return;
    // The displacement is in the figure's own axes and is rotated by its facing before this step's
    // turn is applied.
    const Vector3 worldDelta = transform().rotation() * dp;
    const Quaternion turn = Quaternion::angleAxis(dyaw, Vector3::up());
    if (rootMotionHandler) {
        rootMotionHandler(worldDelta, turn);
    } else if (applyRootMotion) {
        transform().setPosition(transform().position() + worldDelta);
        transform().setRotation(transform().rotation() * turn);
    }
}

void Animator::lateUpdate() { evaluate(Time::deltaTime()); }

} // namespace sky

/*
 * Drives one frame from input to scene loads and keeps the queues that feed it: components,
 * pending starts, timed calls, routines and delayed destruction. Hooks and callbacks run in the
 * middle of these passes and may register, cancel or stop things, so entries are marked dead where
 * they stand and swept out once the pass is over. The passes over components, calls and routines
 * go by index because their vectors may grow meanwhile. Timed calls and destruction are measured
 * in scaled game time, so a time scale of 0 holds back those not yet due.
 */
#include "engine/core/Engine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RenderInterpolation.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace sky {

struct ScheduledCall {
    Ref<Component> owner;
    std::string name;
    float due = 0;
    float repeat = -1; // > 0 for invokeRepeating
    std::function<void()> fn; // empty: call the owner's bound method `name`
    bool cancelled = false;
};

// An empty owner marks the slot as finished; the sweep after the routine pass in runFrame removes
// it.
struct RoutineSlot {
    Ref<Component> owner;
    Routine routine;
};

// Each queueDestroy overload fills just one of the two references; the other stays empty and is
// skipped when the entry falls due.
struct PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    float due = 0;
};

struct Engine::Impl {
    std::vector<Component*> components; // registration order; null where removed
    size_t removedCount = 0;
    std::vector<Ref<Component>> startQueue;
    std::vector<Ref<Component>> startBatch; // reused each frame
    std::vector<ScheduledCall> calls;
    std::vector<RoutineSlot> routines;
    std::vector<PendingDestroy> destroys;
    // Per hook (fixedUpdate, update, lateUpdate): indices into `components`, in registration
    // order, of the components not known to leave that hook idle.
    std::vector<uint32_t> hooks[3];

    // Closes the gaps left by removed components, keeping registration order, and rebuilds the
    // hook lists since their indices shift. With slots A, null, C, the component C moves from
    // index 2 to 1 and its engineIndex_ follows. It must not run during a hook pass, which relies
    // on stable indices.
    void compact() {
        if (removedCount == 0) return;
        size_t w = 0;
        for (auto& h : hooks) h.clear();
        for (size_t r = 0; r < components.size(); ++r) {
            Component* c = components[r];
            if (!c) continue;
            c->engineIndex_ = w;
            for (int k = 0; k < 3; ++k)
                if (!(c->idleHooks_ & (1u << k))) hooks[k].push_back(uint32_t(w));
            components[w++] = c;
        }
        components.resize(w);
        removedCount = 0;
    }

    /// Calls one hook on every started, enabled component in registration order; those found
    /// idle leave the hook's list. Components may register (and grow the lists) during a call.
    template <class Call>
    void runHook(int k, Call call) {
        auto& list = hooks[k];
        const unsigned bit = 1u << k;
        bool idle = false;
        // The size is read anew each round, so components registered by a hook are visited too,
        // but they are skipped until runStarts has set started_.
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = components[list[i]];
            if (!c || !c->started_ || !c->enabledCalled_) continue;
            // The bit is set by the stock hook itself, so a component that does not override it is
            // called once, then found idle on the next pass and dropped from the list.
            if (c->idleHooks_ & bit) {
                idle = true;
                continue;
            }
            call(c);
        }
        if (idle)
            std::erase_if(list, [&](uint32_t ix) { return components[ix] && (components[ix]->idleHooks_ & bit); });
    }
};

Engine::Engine() : impl_(std::make_unique<Impl>()) {
    if (instance_) LOG_WARN("a second Engine replaces the first");
    instance_ = this;
    Time::reset();
    impl_->components.reserve(8192);
    impl_->calls.reserve(256);
    impl_->routines.reserve(64);
}

Engine::~Engine() {
    // Runs while instance_ still points here, so code reached by the teardown can still find the
    // engine.
    SceneManager::reset(true);
    if (instance_ == this) instance_ = nullptr;
}

void Engine::addSystem(FrameSystem* s) {
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void Engine::removeSystem(FrameSystem* s) { systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end()); }

// Enters the component in all three hook lists, as nothing is known yet about which hooks it
// overrides; runHook weeds out the idle ones later.
void Engine::registerComponent(Component* c) {
    c->engineIndex_ = impl_->components.size();
    for (auto& h : impl_->hooks) h.push_back(uint32_t(c->engineIndex_));
    impl_->components.push_back(c);
}

void Engine::unregisterComponent(Component* c) {
    size_t i = c->engineIndex_;
    if (i < impl_->components.size() && impl_->components[i] == c) {
        // The slot is nulled rather than erased, because the hook lists and other components'
        // engineIndex_ refer to positions in this vector. The check above makes a second call
        // harmless to the count, as the index is then out of range.
        impl_->components[i] = nullptr;
        ++impl_->removedCount;
    }
    c->engineIndex_ = size_t(-1);
    cancelCalls(c, nullptr);
    stopRoutines(c);
}

void Engine::queueStart(Component* c) {
    if (c->startQueued_ || c->started_) return;
    c->startQueued_ = true;
    impl_->startQueue.emplace_back(c);
}

// A negative delay counts as 0. Such a call made from update runs in step 4 of the same frame,
// while one made from within a scheduled call waits for the next frame.
void Engine::scheduleCall(Component* owner, std::string name, float delay, float repeat, std::function<void()> fn) {
    impl_->calls.push_back({Ref<Component>(owner), std::move(name), Time::time() + std::max(0.0f, delay), repeat, std::move(fn), false});
}

// Only flags the calls, since this may be reached from a callback while runFrame is walking the
// list. A null name matches all calls of the owner.
void Engine::cancelCalls(Component* owner, const std::string* name) {
    for (auto& c : impl_->calls)
        if (c.owner.get() == owner && (!name || c.name == *name)) c.cancelled = true;
}

bool Engine::hasCall(const Component* owner, const std::string* name) const {
    for (auto& c : impl_->calls)
        if (!c.cancelled && c.owner.get() == owner && (!name || c.name == *name)) return true;
    return false;
}

void Engine::addRoutine(Component* owner, Routine routine) {
    impl_->routines.push_back({Ref<Component>(owner), std::move(routine)});
}

void Engine::stopRoutines(Component* owner) {
    for (auto& r : impl_->routines)
        if (r.owner.get() == owner) r.owner.reset();
}

size_t Engine::routineCount(const Component* owner) const {
    size_t n = 0;
    for (auto& r : impl_->routines)
        if (r.owner.get() == owner && !r.routine.done()) ++n;
    return n;
}

void Engine::queueDestroy(GameObject* obj, float delay) {
    impl_->destroys.push_back({Ref<GameObject>(obj), {}, Time::time() + delay});
}

void Engine::queueDestroy(Component* c) { impl_->destroys.push_back({{}, Ref<Component>(c), Time::time()}); }

void Engine::notifySceneLoaded() {
    RenderInterpolation::resetAll();
    for (auto* s : systems_) s->sceneLoaded();
}

void Engine::applicationPause(bool paused) {
    auto& comps = impl_->components;
    // Disabled components are told as well; only those that have not awoken or are already
    // destroyed are left out.
    for (size_t i = 0; i < comps.size(); ++i)
        if (Component* c = comps[i]; c && c->awoken_ && !c->isDestroyed()) c->onApplicationPause(paused);
}

void Engine::runStarts() {
    Impl& impl = *impl_;
    {
    // A start may enable further components, which queue up in startQueue while the batch is
    // walked; the loop repeats until no more arrive, so they start in this same call.
    while (!impl.startQueue.empty()) {
        impl.startBatch.clear();
        impl.startBatch.swap(impl.startQueue);
        for (auto& r : impl.startBatch) {
            Component* c = r.get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->enabledCalled_) continue; // disabled again before its start
            // Set before the call, so that a component switching itself off and on inside start is
            // not queued a second time.
            c->started_ = true;
            c->start();
        }
    }
    }
}

// Private helpers need access to Component internals; Engine is its friend.
void Engine::runFrame(float dt) {
    Impl& im = *impl_;
    inFrame_ = true;
    Time::unscaledDeltaTime_ = dt;
    Time::unscaledTime_ += dt;
    // The scale is read once here, so changing it during the frame affects deltaTime from the next
    // frame on.
    Time::deltaTime_ = dt * Time::timeScale_;
    Time::time_ += Time::deltaTime_;
    Time::frameCount_++;

    // 1. input
    for (auto* s : systems_) s->sampleInput();

    // 2. fixed steps
    Time::accumulator_ += Time::deltaTime_;
    const float step = Time::fixedDeltaTime_;
    int steps = 0;
    // The small tolerance lets a step run when rounding leaves the accumulator just short of it.
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 stays for the next frame.
    while (Time::accumulator_ + 1e-6f >= step && steps < Time::maxSteps_) {
        // A component's start runs before its first fixedUpdate as well as its first update.
        runStarts();
        RenderInterpolation::beforeFixedStep();
        Time::inFixed_ = true;
        im.runHook(0, [](Component* c) { c->fixedUpdate(); });
        for (auto* s : systems_) s->physicsStep(step);
        RenderInterpolation::afterFixedStep();
        Time::inFixed_ = false;
        Time::accumulator_ -= step;
        Time::fixedTime_ += step;
        ++steps;
    }
    // With a step of 0.02, a limit of 5 and 0.3 accumulated, five steps use 0.1 and the remaining
    // 0.2 is discarded, so one long frame does not burden the following ones. A remainder shorter
    // than a step is kept.
    if (steps == Time::maxSteps_ && Time::accumulator_ >= step) Time::accumulator_ = 0; // drop what we cannot catch up
    // Passes the leftover as a fraction of a step: 0.01 left of 0.02 gives 0.5.
    RenderInterpolation::stepsDone(Time::accumulator_ / step);

    // 3. start, then update
    runStarts();
    im.runHook(1, [](Component* c) { c->update(); });

    // 4. scheduled calls, then routines
    if (!im.calls.empty()) {
        const float now = Time::time_;
        // The count is fixed up front, so calls added by a callback are not considered until the
        // next frame.
        size_t n = im.calls.size();
        for (size_t i = 0; i < n; ++i) {
            ScheduledCall& call = im.calls[i];
            if (call.cancelled || call.due > now) continue;
            Component* owner = call.owner.get();
            if (!owner) { call.cancelled = true; continue; }
            // Updated before the callback, as the reference may dangle once the vector grows. The
            // next time counts from the due time, not from now, so lateness does not add up: due
            // at 1.0 with a repeat of 0.5 gives 1.5 even if now is 1.1. At most one repeat runs
            // per frame.
            if (call.repeat > 0) call.due += call.repeat;
            else call.cancelled = true;
            // The call may schedule more calls (growing the vector), so copy what we need first.
            if (call.fn) {
                auto fn = call.fn;
                fn();
            } else {
                std::string name = call.name;
                owner->receiveMessage(name, {});
            }
        }
        im.calls.erase(std::remove_if(im.calls.begin(), im.calls.end(), [](const ScheduledCall& c) { return c.cancelled; }),
                       im.calls.end());
    }
    if (!im.routines.empty()) {
        size_t n = im.routines.size();
        for (size_t i = 0; i < n; ++i) {
            Component* owner = im.routines[i].owner.get();
            if (!owner) continue;
            // Deactivating the object ends its routines for good; they do not resume when it
            // becomes active again.
            if (!owner->gameObject().activeInHierarchy()) { im.routines[i].owner.reset(); continue; }
            if (!im.routines[i].routine.ready()) continue;
            // resume may start new routines (push_back), so hold the routine by index
            if (!im.routines[i].routine.resume()) im.routines[i].owner.reset();
        }
        im.routines.erase(std::remove_if(im.routines.begin(), im.routines.end(),
                                         [](const RoutineSlot& r) { return !r.owner || r.routine.done(); }),
                          im.routines.end());
    }

    // 5. late update
    im.runHook(2, [](Component* c) { c->lateUpdate(); });
    for (auto* s : systems_) s->afterUpdate();

    // 6. rendering, immediate-mode layer, UI events
    for (auto* s : systems_) s->render();

    // 7. destruction, then scene loads
    if (!im.destroys.empty()) {
        const float now = Time::time_;
        // Due entries are copied out and erased first, so that destruction requests made during
        // the loop can safely extend the queue.
        std::vector<PendingDestroy> due;
        for (auto& d : im.destroys)
            if (d.due <= now) due.push_back(d);
        im.destroys.erase(std::remove_if(im.destroys.begin(), im.destroys.end(), [&](const PendingDestroy& d) { return d.due <= now; }),
                          im.destroys.end());
        inFrame_ = false; // destroy() below acts at once
        for (auto& d : due) {
            if (Component* c = d.component.get()) GameObject::destroy(c);
            if (GameObject* g = d.object.get()) GameObject::destroyImmediate(g);
        }
        inFrame_ = true;
    }
    for (auto* s : systems_) s->endFrame();
    inFrame_ = false;
    SceneManager::processLoads();
    // Comes last, when no hook pass is running and the slots emptied by destruction and scene
    // loads can be closed together.
    im.compact();
}

} // namespace sky

// Component's routine entry points live here, beside the scheduler that runs them.
namespace sky {

void Component::startCoroutine(Routine routine) {
    if (routine.done()) return;
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        LOG_WARN("startCoroutine on inactive object '" << (gameObject_ ? gameObject_->name() : "?") << "' ignored");
        return;
    }
    // The first stretch runs before the routine is handed over, so one that never waits takes no
    // slot in the scheduler.
    if (!routine.resume()) return; // finished without waiting
    if (Engine::instance()) Engine::instance()->addRoutine(this, std::move(routine));
}

void Component::stopAllCoroutines() {
    if (Engine::instance()) Engine::instance()->stopRoutines(this);
}

size_t Component::runningCoroutines() const {
    return Engine::instance() ? Engine::instance()->routineCount(this) : 0;
}

} // namespace sky

/*
 * Turns changes of a component's enabled flag into paired hooks, and keeps a table of handlers by
 * name that timed calls and messages look up. The timing itself belongs to the current Engine;
 * when there is none, requests for timed calls do nothing. A handler has to be bound before invoke
 * asks for it by name alone, since the table is checked at that moment and searched again when the
 * call falls due.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sky {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is already stored, so on an inactive object or a deferred component the change is
    // only recorded and no hook runs here.
    if (deferred_ || isDestroyed() || !gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (on) {
        // awake may itself call setEnabled(false), so enabled_ is read again afterwards; in that
        // case neither onEnable nor the start request follows.
        if (!awoken_) { awoken_ = true; awake(); }
        if (enabled_ && !enabledCalled_) {
            enabledCalled_ = true;
            onEnable();
            if (!started_ && Engine::instance()) Engine::instance()->queueStart(this);
        }
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        onDisable();
    }
}

void Component::bindMethod(std::string name, std::function<void()> fn) {
    for (auto& n : named_)
        if (n.name == name) { n.call = std::move(fn); return; }
    named_.push_back({std::move(name), std::move(fn), {}});
}

void Component::bindMessage(std::string name, std::function<void(const MessageArg&)> fn) {
    for (auto& n : named_)
        if (n.name == name) { n.message = std::move(fn); return; }
    named_.push_back({std::move(name), {}, std::move(fn)});
}

// A message handler wins over a plain method bound under the same name; the plain method is called
// without the argument.
bool Component::receiveMessage(std::string_view name, const MessageArg& arg) {
    for (auto& n : named_) {
        if (n.name != name) continue;
        if (n.message) { n.message(arg); return true; }
        if (n.call) { n.call(); return true; }
    }
    return false;
}

void Component::invoke(const std::string& name, float delay) {
    for (auto& n : named_) {
        if (n.name == name && (n.call || n.message)) {
            if (Engine::instance()) Engine::instance()->scheduleCall(this, name, delay, -1.0f, {});
            return;
        }
    }
    LOG_WARN("invoke: no method '" << name << "' on '" << (gameObject_ ? gameObject_->name() : "?") << "'");
}

void Component::invoke(const std::string& name, float delay, std::function<void()> fn) {
    if (Engine::instance()) Engine::instance()->scheduleCall(this, name, delay, -1.0f, std::move(fn));
}

// A rate of 0 or less becomes 0.0001, because the scheduler treats a repeat that is not above 0 as
// a single call.
void Component::invokeRepeating(const std::string& name, float delay, float rate) {
    if (Engine::instance()) Engine::instance()->scheduleCall(this, name, delay, rate > 0 ? rate : 0.0001f, {});
}

void Component::cancelInvoke(const std::string& name) {
    if (Engine::instance()) Engine::instance()->cancelCalls(this, &name);
}

void Component::cancelInvoke() {
    if (Engine::instance()) Engine::instance()->cancelCalls(this, nullptr);
}

bool Component::isInvoking(const std::string& name) const {
    return Engine::instance() && Engine::instance()->hasCall(this, &name);
}

bool Component::isInvoking() const { return Engine::instance() && Engine::instance()->hasCall(this, nullptr); }

} // namespace sky

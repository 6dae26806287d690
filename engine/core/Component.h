#pragma once
// A behaviour attached to a GameObject. The engine calls the hooks in the frame order:
//   awake      once, when the object is first active (or when its construction scope closes)
//   onEnable   every time the component becomes enabled on an active object
//   start      once, before the component's first update (next frame after it was enabled)
//   fixedUpdate / update / lateUpdate   each physics step / frame, while enabled and active
//   onDisable  when disabled, deactivated or destroyed;  onDestroy  once, when destroyed
// Named methods (`bindMethod`) serve scheduled calls (`invoke`) and messages (`sendMessage`).
#include "engine/core/Handle.h"
#include "engine/core/Message.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // ---- lifecycle hooks -------------------------------------------------------------
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The stock per-frame hooks mark themselves idle, so the frame loop stops calling them.
    virtual void fixedUpdate() { idleHooks_ |= 1; }
    virtual void update() { idleHooks_ |= 2; }
    virtual void lateUpdate() { idleHooks_ |= 4; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}

    // ---- physics events (delivered after each physics step) ----------------------------
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*c*/) {}
    virtual void onCollisionStay(const Collision& /*c*/) {}
    virtual void onCollisionExit(const Collision& /*c*/) {}

    // ---- named methods, scheduled calls and messages ----------------------------------
    /// Makes `fn` callable by `name` through invoke and sendMessage.
    void bindMethod(std::string name, std::function<void()> fn);
    void bindMessage(std::string name, std::function<void(const MessageArg&)> fn);
    /// Calls the bound method `name` after `delay` game seconds. Unknown names log and do nothing.
    void invoke(const std::string& name, float delay);
    /// Calls `fn` after `delay` under `name` (the name serves cancel and isInvoking).
    void invoke(const std::string& name, float delay, std::function<void()> fn);
    void invokeRepeating(const std::string& name, float delay, float rate);
    void cancelInvoke(const std::string& name);
    void cancelInvoke();
    bool isInvoking(const std::string& name) const;
    bool isInvoking() const;
    /// Runs a bound method or message handler now; false when this component has none by that name.
    bool receiveMessage(std::string_view name, const MessageArg& arg);

    // ---- routines ----------------------------------------------------------------------
    /// Starts a routine: it runs at once up to its first wait, then from step 4 of each frame.
    void startCoroutine(Routine routine);
    void stopAllCoroutines();
    size_t runningCoroutines() const;

private:
    friend class GameObject;
    friend class Engine;
    friend class Scene;
    friend void deliverCreation(Component* c);

    struct Named {
        std::string name;
        std::function<void()> call;
        std::function<void(const MessageArg&)> message;
    };

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // onEnable delivered and not yet matched by onDisable
    bool destroyCalled_ = false;
    bool deferred_ = false;      // created inside a construction scope, not yet delivered
    bool startQueued_ = false;
    uint8_t idleHooks_ = 0;      // bit 0 fixedUpdate, 1 update, 2 lateUpdate: not overridden
    size_t engineIndex_ = size_t(-1);
    std::vector<Named> named_;
};

} // namespace sky

#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sky {

bool Routine::ready() const {
    if (done()) return true;
    const RoutineWait& w = h_.promise().wait;
    switch (w.kind) {
    case RoutineWait::Kind::Frame: return Time::frameCount() > long(w.until);
    case RoutineWait::Kind::Seconds: return Time::time() >= w.until;
    case RoutineWait::Kind::RealSeconds: return Time::unscaledTime() >= w.until;
    case RoutineWait::Kind::Until: return !w.condition || w.condition();
    }
    return true;
}

bool Routine::resume() {
    if (done()) return false;
    // While it runs, the routine may start others, which can move this Routine object (it lives in
    // the engine's list); from here on only the local handle is safe to use.
    const Handle h = h_;
    h.resume();
    if (std::exception_ptr error = h.promise().error) {
        h.promise().error = nullptr;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            LOG_ERROR("routine stopped by an error: " << e.what());
        } catch (...) {
            LOG_ERROR("routine stopped by an unknown error");
        }
        return false; // finished at its final suspend; its owner frees the frame
    }
    return !h.done();
}

RoutineAwaiter nextFrame() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Frame;
    w.until = float(Time::frameCount());
    return {std::move(w)};
}

RoutineAwaiter waitSeconds(float seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Seconds;
    w.until = Time::time() + seconds;
    return {std::move(w)};
}

RoutineAwaiter waitRealSeconds(float seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::RealSeconds;
    w.until = Time::unscaledTime() + seconds;
    return {std::move(w)};
}

RoutineAwaiter waitUntil(std::function<bool()> condition) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.condition = std::move(condition);
    return {std::move(w)};
}

} // namespace sky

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
    h_.resume();
    if (h_.promise().error) {
        try {
            std::rethrow_exception(h_.promise().error);
        } catch (const std::exception& e) {
            LOG_ERROR("routine stopped by an error: " << e.what());
        } catch (...) {
            LOG_ERROR("routine stopped by an unknown error");
        }
        destroy();
        return false;
    }
    return !h_.done();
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

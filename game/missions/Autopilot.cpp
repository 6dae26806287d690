#include "game/missions/Autopilot.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Config.h"
#include "game/missions/CheckpointKrank.h"
#include "game/missions/ManageMission.h"
#include "game/missions/MissionKrank.h"
#include "game/missions/RacingLine.h"
#include "game/missions/RunLinks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
Autopilot::Report gReport;
bool gFinished = false;

constexpr float kRespawnDelay = 3.5f;   // the end screen opens 3 s after a loss
constexpr float kLoadingDelay = 1.0f;   // a look at the loading screen before GO
constexpr float kHandOverWait = 8.0f;   // the driver walking to the car
constexpr float kLandingSettle = 0.6f;  // s after a jump's landing without brake
} // namespace

Autopilot* Autopilot::attach(LineSink sink) {
    gReport = {};
    gFinished = false;
    sky::GameObject* go = sky::GameObject::create("Autopilot");
    auto* ap = go->addComponent<Autopilot>();
    ap->sink_ = std::move(sink);
    return ap;
}

bool Autopilot::finished() { return gFinished; }
const Autopilot::Report& Autopilot::report() { return gReport; }
int Autopilot::exitCode() { return gReport.result == Result::Won ? 0 : 1; }

std::string Autopilot::formatClock(float seconds) {
    const float s = std::max(0.0f, seconds);
    const int hundredths = int(std::lround(s * 100));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d.%02d", hundredths / 6000, (hundredths / 100) % 60, hundredths % 100);
    return buf;
}

void Autopilot::emit(const std::string& line) {
    if (sink_) sink_(line);
    else {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
}

void Autopilot::start() {
    line_ = sky::GameObject::findObjectOfType<RacingLine>();
    if (!line_ || line_->points.size() < 2) {
        emit("result: no racing line in this scene");
        finish(Result::GaveUp);
        return;
    }
    along_.assign(line_->points.size(), 0.0f);
    for (size_t i = 1; i < line_->points.size(); ++i)
        along_[i] = along_[i - 1] + (line_->points[i].position - line_->points[i - 1].position).magnitude();
    // Taking over a run under way: report only the checkpoints passed from here on.
    printed_ = passedCheckpoints();
    if (const MissionKrank* run = Config::MyKrank.get()) respawnsBefore_ = run->RS;
}

int Autopilot::passedCheckpoints() const {
    const MissionKrank* run = Config::MyKrank.get();
    if (!run) return 0;
    if (Config::Step == Config::stepWinMission) return run->TotalNumberCP;
    const CheckpointKrank* cur = run->CurrentCheck.get();
    return cur ? cur->CP - 1 : 0;
}

void Autopilot::finish(Result r) {
    if (gFinished) return;
    gFinished = true;
    gReport.result = r;
    if (auto* run = Config::MyKrank.get()) {
        gReport.clock = run->currentTime;
        gReport.respawns = run->RS;
    }
    gReport.coins = Config::COINS;
    if (line_) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "result: %s  time %s  respawns %d  coins %d", r == Result::Won ? "win" : "gave up",
                      formatClock(gReport.clock).c_str(), gReport.respawns, gReport.coins);
        emit(buf);
    }
    if (quitWhenDone)
        if (auto* e = sky::Engine::instance()) e->requestQuit();
}

void Autopilot::reportCheckpoints() {
    auto* run = Config::MyKrank.get();
    if (!run) return;
    const int passed = passedCheckpoints();
    while (printed_ < passed) {
        ++printed_;
        char buf[128];
        std::snprintf(buf, sizeof buf, "checkpoint %d/%d  time %s  coins %d", printed_, run->TotalNumberCP,
                      formatClock(run->timeEndCP).c_str(), Config::COINS);
        emit(buf);
    }
}

int Autopilot::nearestPoint(sky::Vector3 pos) const {
    // The car moves a few metres a frame: search a window around the last point.
    const int n = int(line_->points.size());
    int best = index_;
    float bestD = 1e30f;
    for (int i = std::max(0, index_ - 10); i < std::min(n, index_ + 40); ++i) {
        const float d = (line_->points[size_t(i)].position - pos).sqrMagnitude();
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    if (bestD > 40 * 40) // far off (a respawn): search everything
        for (int i = 0; i < n; ++i) {
            const float d = (line_->points[size_t(i)].position - pos).sqrMagnitude();
            if (d < bestD) {
                bestD = d;
                best = i;
            }
        }
    return best;
}

void Autopilot::update() {
    if (gFinished || !line_) return;
    const float dt = sky::Time::deltaTime();
    gReport.simulated += dt;
    reportCheckpoints();
    if (Config::Step == Config::stepWinMission) {
        finish(Result::Won);
        return;
    }
    auto* run = Config::MyKrank.get();
    if (gReport.simulated > MaxRunSeconds || (run && run->RS - respawnsBefore_ > MaxRespawns)) {
        finish(Result::GaveUp);
        return;
    }
    RunCommands* cmd = RunLinks::commands();
    switch (Config::Step) {
    case Config::stepFinFailed:
    case Config::stepLoadingMission:
        if (nosHeld_) cmd->Breaks(nosHeld_ = false);
        handleEnd(dt);
        return;
    case Config::stepInGameButNotReady:
        if (Config::PlayerControl != Config::PlayerControlEnum::Car) {
            // The driver walks into the car by himself; hand over if he cannot.
            waitControl_ += dt;
            if (waitControl_ < kHandOverWait && Config::MyCharacterGO) return;
            cmd->ChangePlayerControl();
        }
        waitControl_ = 0;
        cmd->CAR_Forward(1); // the first throttle starts play
        return;
    case Config::stepInGame:
        drive(dt);
        return;
    default:
        return;
    }
}

void Autopilot::handleEnd(float dt) {
    waitEnd_ += dt;
    auto* mm = Config::myMissionManager.get();
    auto* run = Config::MyKrank.get();
    if (!mm || !run) return;
    if (Config::Step == Config::stepFinFailed && waitEnd_ > kRespawnDelay) {
        // The end screen's RESPAWN: the current checkpoint, or a plain restart before the first.
        const CheckpointKrank* cur = run->CurrentCheck.get();
        const int cp = cur ? cur->CP : 1;
        emit("fell at checkpoint " + std::to_string(cp) + ": respawn");
        waitEnd_ = 0;
        index_ = 0;
        mm->RetryMission(cp);
    } else if (Config::Step == Config::stepLoadingMission && waitEnd_ > kLoadingDelay) {
        waitEnd_ = 0;
        mm->onClickLaunchMission(); // the loading screen's GO
    }
}

void Autopilot::drive(float dt) {
    RunCar* car = RunLinks::car();
    RunCommands* cmd = RunLinks::commands();
    sky::GameObject* go = car ? car->carObject() : nullptr;
    if (!go) return;
    const sky::Vector3 pos = go->transform().position();
    const sky::Vector3 fwd = go->transform().forward();
    const float v = car->speed();
    index_ = nearestPoint(pos);
    const auto& pts = line_->points;
    const int n = int(pts.size());

    // Steering: aim at a point ahead on the line, further at speed.
    const float look = std::clamp(std::fabs(v) * 0.55f, 7.0f, 30.0f);
    int aim = index_;
    float acc = 0;
    while (aim + 1 < n && acc < look) {
        acc += (pts[size_t(aim + 1)].position - pts[size_t(aim)].position).magnitude();
        ++aim;
    }
    sky::Vector3 to = pts[size_t(aim)].position - pos;
    to.y = 0;
    sky::Vector3 flatFwd{fwd.x, 0, fwd.z};
    float angle = sky::Vector3::signedAngle(flatFwd, to, sky::Vector3::up());
    float steer = std::clamp(angle / 20.0f, -1.0f, 1.0f);
    // In the air (over a gap, or still flying past it) the car keeps its line: no steering, and no
    // brake, which in the air only thickens the drag and shortens the jump.
    const bool flying = pts[size_t(index_)].airborne || !car->isGrounded();
    if (flying) steer = 0;
    // Just down from a jump the tyres have not settled: no brake and only a light hand on the wheel.
    settle_ = flying ? kLandingSettle : std::max(0.0f, settle_ - dt);
    const bool settling = settle_ > 0;
    if (settling) steer = std::clamp(steer, -0.3f, 0.3f);

    // Speed: the lowest speed that still lets us brake for everything in the next 120 m.
    // The start barrier only matters to a car still short of it (a respawn further on leaves
    // it as it was).
    const float along = along_[size_t(index_)];
    bool barrierClosed = Config::MissionStep == Config::mstepNone;
    if (auto* run = Config::MyKrank.get())
        if (auto* block = run->colisionStart.get()) barrierClosed = barrierClosed || block->activeSelf();
    barrierClosed = barrierClosed && along < line_->barrierStop + 10;
    float target = pts[size_t(index_)].speed;
    float ahead = 0;
    for (int i = index_ + 1; i < n && ahead < 120; ++i) {
        ahead += (pts[size_t(i)].position - pts[size_t(i - 1)].position).magnitude();
        target = std::min(target, std::sqrt(pts[size_t(i)].speed * pts[size_t(i)].speed + 2 * Braking * ahead));
    }
    if (barrierClosed) {
        // Cross the start trigger, then wait short of the barrier until it opens.
        const float left = line_->barrierStop - along;
        target = left > 0 ? std::min(target, std::sqrt(2 * Braking * 0.5f * left)) : 0.0f;
    }

    float throttle = 0;
    if (reverse_ > 0) {
        reverse_ -= dt;
        throttle = -1;
        steer = -steer;
    } else if (v < target - 0.5f) throttle = 1;
    else if (v > target + 2.0f && !settling) throttle = -1; // brakes while rolling forward
    else throttle = 0;

    // Stuck against something (not while waiting at the barrier): back off and try again.
    if (!barrierClosed && std::fabs(v) < 1.0f && reverse_ <= 0) {
        stuck_ += dt;
        if (stuck_ > 3.0f) {
            reverse_ = 1.2f;
            stuck_ = 0;
        }
    } else {
        stuck_ = 0;
    }

    const MissionKrank* run = Config::MyKrank.get();
    const bool gauge = run && run->Nos > 0.05f;
    // Nitro only once rolling: a car whose engine is still starting would burn the gauge standing.
    const bool wantNos = !barrierClosed && !flying && reverse_ <= 0 && pts[size_t(index_)].nitro && gauge && v > 5 &&
                         v < target - 3 && std::fabs(angle) < 8;
    if (wantNos != nosHeld_) {
        nosHeld_ = wantNos;
        cmd->Breaks(wantNos);
    }
    cmd->CAR_Forward(nosHeld_ ? 1.0f : throttle);
    cmd->CAR_Turn(steer);
}

#pragma once
// An input method that plays the run like a good player, through the command router only
// (CAR_Forward, CAR_Turn, Breaks): it follows the scene's RacingLine, waits at the start barrier,
// brakes for what is ahead, uses nitro where the line says it pays, and after a fall takes the
// respawn at the current checkpoint as the end screen offers it. It reports one line per
// checkpoint and a last line with the result.
//
//   Autopilot::attach();                    // after the game scene is loaded
//   while (!Autopilot::finished()) host.frame();
//   return Autopilot::exitCode();           // 0 on a win
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <functional>
#include <string>
#include <vector>

class RacingLine;

class Autopilot : public sky::Component {
public:
    enum class Result { Running, Won, GaveUp };
    struct Report {
        Result result = Result::Running;
        float clock = 0;      // run clock at the end (s)
        int respawns = 0;
        int coins = 0;
        float simulated = 0;  // game seconds driven
    };
    using LineSink = std::function<void(const std::string&)>;

    float MaxRunSeconds = 900;  // gives up after this much game time
    int MaxRespawns = 25;
    float Braking = 7.0f;       // m/s² the speed plan counts on
    bool quitWhenDone = true;   // asks the engine to stop once the run is over

    /// Creates the autopilot object in the active scene; lines go to `sink` (stdout by default).
    static Autopilot* attach(LineSink sink = {});
    static bool finished();
    static const Report& report();
    /// 0 after a win, 1 otherwise.
    static int exitCode();
    static std::string formatClock(float seconds);

    void start() override;
    void update() override;

private:
    void drive(float dt);
    void handleEnd(float dt);
    void reportCheckpoints();
    int passedCheckpoints() const;
    int nearestPoint(sky::Vector3 pos) const;
    void emit(const std::string& line);
    void finish(Result r);

    RacingLine* line_ = nullptr;
    std::vector<float> along_; // m along the line at each of its points
    LineSink sink_;
    int index_ = 0;
    int printed_ = 0;
    int respawnsBefore_ = 0; // the run's respawns when the autopilot took over: not its own
    float waitEnd_ = 0;
    float waitControl_ = 0;
    float stuck_ = 0, reverse_ = 0;
    float settle_ = 0; // s left before braking after a landing
    bool nosHeld_ = false;
};

#pragma once
// The automation driver: one JSON command per line in, exactly one JSON line out for each,
// {"ok":true,...} or {"ok":false,"error":"..."}. Bad input gives ok:false and the game goes on.
// Commands: frames, seconds, until, key, axis, button, touch, accel, click, get, find, findText,
// state, prefs, log, autopilot, load, screenshot, quit (see README).
#include <string>
#include <string_view>

namespace sky::app {

class GameHost;

class AutomationDriver {
public:
    explicit AutomationDriver(GameHost& host) : host_(host) {}
    /// Handles one line and returns the answer line (without a newline).
    std::string handle(std::string_view line);
    bool quitRequested() const { return quit_; }
    /// Reads stdin until end of input or quit, answering on stdout. Returns the exit code.
    int runStdio();

private:
    GameHost& host_;
    bool quit_ = false;
};

} // namespace sky::app

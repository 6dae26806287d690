/*
 * Steps and steers a running game from JSON commands. runStdio feeds lines to handle, which parses
 * one, picks the branch for its cmd name, reads the fields through the checking helpers, and
 * either fills an answer or throws CommandError. Frames run only in the frames, seconds and until
 * branches; the other commands act between frames, so scripted input has to be set before the
 * command that steps the game. Between commands the driver itself keeps only the quit flag.
 */
#include "app/Automation.h"

#include "app/GameHost.h"
#include "app/GameProbe.h"
#include "engine/core/Core.h"
#include "game/core/Config.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Preferences.h"

#include <cmath>
#include <iostream>

namespace sky::app {

using nlohmann::json;

namespace {

// Not derived from std::exception, so handle needs a separate catch for it. That keeps a refused
// command, whose message goes out as it is, apart from a library failure, which gets the "command
// failed: " prefix.
struct CommandError {
    std::string message;
};

// The body must be an object, or the default empty one, because "ok" is added as a key beside its
// fields.
json ok(json body = json::object()) {
    body["ok"] = true;
    return body;
}

// The reference points into cmd, so it stays valid only while the parsed command lives.
const json& field(const json& cmd, const char* name) {
    auto it = cmd.find(name);
    if (it == cmd.end()) throw CommandError{std::string("missing field '") + name + "'"};
    return *it;
}

// JSON integers and floats both pass; a quoted number such as "5" does not.
double number(const json& cmd, const char* name) {
    const json& v = field(cmd, name);
    if (!v.is_number()) throw CommandError{std::string("field '") + name + "' must be a number"};
    double d = v.get<double>();
    if (!std::isfinite(d)) throw CommandError{std::string("field '") + name + "' must be finite"};
    return d;
}

std::string text(const json& cmd, const char* name) {
    const json& v = field(cmd, name);
    if (!v.is_string()) throw CommandError{std::string("field '") + name + "' must be a string"};
    return v.get<std::string>();
}

bool flag(const json& cmd, const char* name) {
    const json& v = field(cmd, name);
    if (!v.is_boolean()) throw CommandError{std::string("field '") + name + "' must be true or false"};
    return v.get<bool>();
}

// Frames and seconds are bounded so one command cannot hang the driver for hours.
constexpr double kMaxSeconds = 3600.0;

// Numbers are compared with a tolerance because many state fields start as floats: 0.1f widened to
// double differs from a parsed 0.1 by about 1.5e-9 and would fail an exact test. Other types must
// match exactly, so the string "1" never equals the number 1.
bool valuesEqual(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) < 1e-6;
    return a == b;
}

} // namespace

// Fields are read and checked before a branch touches the game, so a missing or mistyped field
// leaves it as it was. Each branch reports failure by throwing, and the catches at the end turn
// that into the answer line.
std::string AutomationDriver::handle(std::string_view line) {
    json cmd;
    try {
        cmd = json::parse(line);
    } catch (const json::exception& e) { // syntax errors, and numbers beyond a double
        // Indent -1 keeps the answer on a single line, and the replace handler swaps invalid UTF-8
        // for U+FFFD, where the default handler would throw out of this catch. The other dumps use
        // the same arguments for the same reasons.
        return json{{"ok", false}, {"error", std::string("malformed JSON: ") + e.what()}}.dump(-1, ' ', false, json::error_handler_t::replace);
    }
    try {
        if (!cmd.is_object()) throw CommandError{"a command is a JSON object"};
        std::string name = text(cmd, "cmd");
        // Null when the host does not run on scripted input. Branches that use the pointer must
        // call needInput first, which turns null into an error answer.
        ScriptedInput* in = host_.scripted();
        auto needInput = [&] {
            if (!in) throw CommandError{"input is not scripted in this mode"};
        };
        json answer;
        if (name == "frames") {
            double n = number(cmd, "n");
            // Whole numbers only, so the cast to long below drops nothing; 216000 is 3600 seconds
            // at 60 frames each.
            if (n < 0 || n > kMaxSeconds * 60 || n != std::floor(n))
                throw CommandError{"n must be a whole number between 0 and 216000"};
            // A quit stops the stepping early, yet the answer is still ok.
            for (long i = 0; i < long(n) && !host_.quitRequested(); ++i) host_.frame();
            answer = ok();
        } else if (name == "seconds") {
            double s = number(cmd, "s");
            if (s < 0 || s > kMaxSeconds) throw CommandError{"s must be between 0 and 3600"};
            // Rounded, not truncated: frameTime is a float slightly above 1/60, so 0.5 s divides
            // to about 29.999998, which must give 30 frames and not 29.
            long n = std::lround(s / host_.frameTime());
            for (long i = 0; i < n && !host_.quitRequested(); ++i) host_.frame();
            answer = ok();
        } else if (name == "until") {
            std::string f = text(cmd, "field");
            const json& want = field(cmd, "equals");
            double timeout = number(cmd, "timeout");
            if (timeout < 0 || timeout > kMaxSeconds) throw CommandError{"timeout must be between 0 and 3600"};
            // Read before any frame runs, so a condition that already holds succeeds at once, and
            // a misspelt field fails at once instead of waiting for the timeout.
            json st = gameState();
            if (!st.contains(f)) throw CommandError{"unknown state field '" + f + "'"};
            double waited = 0;
            // The value is tested before the time, so a match on the last allowed frame still
            // counts. A timeout of 0 checks once and runs no frame. While the game is paused and
            // its delta is 0, each frame counts as frameTime, so the wait still ends.
            while (!valuesEqual(st[f], want)) {
                if (waited >= timeout || host_.quitRequested())
                    return json{{"ok", false}, {"error", "timeout"}, {"state", st}}.dump(-1, ' ', false, json::error_handler_t::replace);
                host_.frame();
                // Game time, so a pause or slow motion stretches the wait as a player would feel it.
                waited += Time::deltaTime() > 0 ? double(Time::deltaTime()) : double(host_.frameTime());
                st = gameState();
            }
            answer = ok({{"state", st}});
        } else if (name == "key") {
            needInput();
            if (!in->setKey(text(cmd, "name"), flag(cmd, "down"))) throw CommandError{"unknown key '" + text(cmd, "name") + "'"};
            answer = ok();
        } else if (name == "axis") {
            needInput();
            std::string axis = text(cmd, "name");
            if (axis != "Horizontal" && axis != "Vertical") throw CommandError{"axis must be Horizontal or Vertical"};
            // An explicit null releases the axis; leaving the field out is an error.
            if (field(cmd, "value").is_null()) {
                in->clearAxis(axis); // back to the keys (and the pad) behind it
            } else {
                double v = number(cmd, "value");
                if (v < -1 || v > 1) throw CommandError{"axis value must be within -1..1"};
                in->setAxis(axis, float(v));
            }
            answer = ok();
        } else if (name == "button") {
            needInput();
            std::string b = text(cmd, "name");
            if (b != "Brake") throw CommandError{"unknown button '" + b + "'"};
            in->setButton(b, flag(cmd, "down"));
            answer = ok();
        } else if (name == "touch") {
            needInput();
            double id = number(cmd, "id");
            if (id < 0 || id > 9 || id != std::floor(id)) throw CommandError{"id must be a whole number 0..9"};
            std::string phase = text(cmd, "phase");
            // Left unset here because the chain below either assigns it or throws.
            TouchPhase p;
            if (phase == "began") p = TouchPhase::Began;
            else if (phase == "moved") p = TouchPhase::Moved;
            else if (phase == "stationary") p = TouchPhase::Stationary;
            else if (phase == "ended") p = TouchPhase::Ended;
            else throw CommandError{"phase must be began, moved, stationary or ended"};
            in->touch(int(id), float(number(cmd, "x")), float(number(cmd, "y")), p);
            answer = ok();
        } else if (name == "accel") {
            needInput();
            in->setAccel(float(number(cmd, "x")), float(number(cmd, "y")), float(number(cmd, "z")));
            answer = ok();
        } else if (name == "click") {
            std::string path = text(cmd, "path");
            GameObject* obj = objectAtPath(path);
            if (!obj) throw CommandError{"no object at path '" + path + "'"};
            std::string why;
            if (!clickObject(*obj, why)) throw CommandError{why};
            answer = ok();
        } else if (name == "get") {
            std::string path = text(cmd, "path");
            GameObject* obj = objectAtPath(path);
            if (!obj) throw CommandError{"no object at path '" + path + "'"};
            answer = ok(describeObject(*obj));
        } else if (name == "find") {
            answer = ok({{"paths", findByName(text(cmd, "name"))}});
        } else if (name == "findText") {
            answer = ok({{"paths", findByText(text(cmd, "text"))}});
        } else if (name == "state") {
            // The state fields sit at the top level beside "ok", while until nests them under
            // "state".
            answer = ok(gameState());
        } else if (name == "prefs") {
            std::string key = text(cmd, "key");
            // Stays null for a key with no stored value, so asking for an unknown key is an ok
            // answer and not an error. The stored type picks the getter.
            json value = nullptr;
            switch (Preferences::typeOf(key)) {
            case Preferences::Type::Int: value = Preferences::getInt(key); break;
            case Preferences::Type::Float: value = Preferences::getFloat(key); break;
            case Preferences::Type::String: value = Preferences::getString(key); break;
            case Preferences::Type::None: break;
            }
            answer = ok({{"key", key}, {"value", value}});
        } else if (name == "log") {
            answer = ok({{"lines", Log::takeCaptured()}});
        } else if (name == "autopilot") {
            bool on = flag(cmd, "on");
            std::string why;
            if (!host_.setAutopilot(on, why)) throw CommandError{why};
            answer = ok({{"autopilot", on}});
        } else if (name == "load") {
            std::string scene = text(cmd, "scene");
            // Checked before time and sound are changed, so a wrong name does not disturb a paused
            // run.
            if (!SceneManager::hasScene(scene)) throw CommandError{"unknown scene '" + scene + "'"};
            // As the game's own ways out of a paused run do: time and sound run again first.
            Time::setTimeScale(1);
            AudioListener::pause = Config::muteAll;
            SceneManager::loadScene(scene);
            answer = ok({{"scene", scene}});
        } else if (name == "screenshot") {
            std::string file = text(cmd, "file");
            // Each side has its own default: a command with only a width of 640 asks for 640x720.
            int w = cmd.contains("width") ? int(number(cmd, "width")) : 1280;
            int h = cmd.contains("height") ? int(number(cmd, "height")) : 720;
            if (w < 16 || h < 16 || w > 8192 || h > 8192) throw CommandError{"width and height must be within 16..8192"};
            std::string why;
            if (!host_.screenshot(file, w, h, why)) throw CommandError{why};
            answer = ok({{"file", file}});
        } else if (name == "quit") {
            // Only raises the flag; the answer is still written, and runStdio stops when it next
            // tests its loop condition.
            quit_ = true;
            answer = ok();
        } else {
            throw CommandError{"unknown command '" + name + "'"};
        }
        return answer.dump(-1, ' ', false, json::error_handler_t::replace);
    } catch (const CommandError& e) {
        return json{{"ok", false}, {"error", e.message}}.dump(-1, ' ', false, json::error_handler_t::replace);
    } catch (const std::exception& e) {
        return json{{"ok", false}, {"error", std::string("command failed: ") + e.what()}}.dump(-1, ' ', false, json::error_handler_t::replace);
    }
}

// The exit code is 0 even after failed commands, so a caller must read "ok" in each answer.
int AutomationDriver::runStdio() {
    std::string line;
    while (!quit_ && std::getline(std::cin, line)) {
        // Blank lines get no answer. The \r lets an empty line with a Windows line ending count as
        // blank.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string answer = handle(line);
        // Flushed each time because a caller on a pipe may wait for this answer before it sends
        // the next command.
        std::cout << answer << '\n' << std::flush;
        // Tested after the answer is out, so the command during which the game quit still gets its
        // line.
        if (host_.quitRequested()) break;
    }
    return 0;
}

} // namespace sky::app

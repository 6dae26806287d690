/*
 * Turns the argument list into an Options value and holds the text that --help shows. The parser
 * walks the arguments once, sends each through a single if chain, and fetches values through two
 * lambdas that share the loop index, so a value taken from the following argument is not read
 * again as a flag. The first bad flag or value ends the parse: the caller gets nullopt and a
 * message in `error`, and the half-filled Options is dropped.
 */
#include "app/Options.h"

#include <charconv>

namespace sky::app {

namespace {
// from_chars accepts no leading space or plus sign, and the end-pointer test rejects trailing
// text: "12" passes, "12px" and "" fail. After "12px" `out` already holds 12, so only the return
// value tells whether the number counts.
bool toLong(const std::string& s, long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
} // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    // The untouched list, program name included, stays available for flags whose values are not
    // stored in a field here.
    o.raw = args;
    for (size_t i = 1; i < args.size(); ++i) {
        std::string a = args[i];
        std::string value;
        bool hasInline = false;
        // Only the first '=' splits, so "--data-dir=/a=b" yields the value "/a=b". Cutting `a`
        // down to the flag's name lets the chain below match both spellings, "--frames=5" and
        // "--frames 5".
        if (auto eq = a.find('='); a.starts_with("--") && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            hasInline = true;
        }
        // An inline value wins, even an empty one. Otherwise the next argument is consumed by
        // advancing the outer `i`; a flag at the very end of the list fails here.
        auto next = [&](std::string& out) {
            if (hasInline) { out = value; return true; }
            if (i + 1 >= args.size()) { error = a + " needs a value"; return false; }
            out = args[++i];
            return true;
        };
        // Both bounds are inclusive. `out` may be written before the range test fails, which is
        // harmless because callers then return nullopt.
        auto nextLong = [&](long& out, long lo, long hi) {
            std::string v;
            if (!next(v)) return false;
            if (!toLong(v, out) || out < lo || out > hi) {
                error = a + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got '" + v + "'";
                return false;
            }
            return true;
        };
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--window") o.window = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--mute") o.mute = true;
        else if (a == "--touch") o.touch = true;
        else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--automation") o.automation = true;
        else if (a == "--scene") { if (!next(o.scene)) return std::nullopt; }
        else if (a == "--data-dir") {
            if (!next(o.dataDir)) return std::nullopt;
            // An empty value (an unset variable in a script) must not fall back to the player's store.
            if (o.dataDir.empty()) { error = "--data-dir needs a folder"; return std::nullopt; }
        }
        else if (a == "--screenshot") { if (!next(o.screenshot)) return std::nullopt; }
        else if (a == "--renderer") {
            if (!next(o.renderer)) return std::nullopt;
            // An omitted flag leaves the field empty, but "--renderer=" is refused, since the
            // empty string is not one of the four names.
            if (o.renderer != "auto" && o.renderer != "window" && o.renderer != "offscreen" && o.renderer != "null") {
                error = "--renderer must be auto, window, offscreen or null";
                return std::nullopt;
            }
        }
        else if (a == "--frames") { if (!nextLong(o.frames, 0, 100'000'000)) return std::nullopt; }
        // The sizes a framebuffer and a screenshot can take (as the automation screenshot allows).
        else if (a == "--width") { long v; if (!nextLong(v, 16, 8192)) return std::nullopt; o.width = int(v); }
        else if (a == "--height") { long v; if (!nextLong(v, 16, 8192)) return std::nullopt; o.height = int(v); }
        else if (a == "--leaderboard-url" || a == "--leaderboard-key" || a == "--advert-channel") {
            // The value must still be consumed, or the loop would take it for a flag and report it
            // as unknown.
            std::string ignored;
            if (!next(ignored)) return std::nullopt; // read by Application::setting
        }
        else { error = "unknown flag '" + args[i] + "' (see --help)"; return std::nullopt; }
    }
    return o;
}

// A raw string, so its line breaks and spacing are printed as typed. Flags and defaults are
// repeated here by hand: a change in parseOptions or in Options, such as the 1280 x 720 size,
// needs the same change here.
std::string helpText() {
    return R"(skyrun - a stunt-driving game above the water

Usage: skyrun [flags]

Flags:
  --help                 show this text
  --scene NAME           start in scene NAME (FreeFlight, Garage, Menu)
  --headless             no window, no sound, fixed frame time of 1/60 s
  --frames N             run N frames, then quit
  --screenshot FILE      after the last frame, save a PNG (off-screen when there is no display)
  --width W --height H   window or off-screen size (default 1280 x 720)
  --fullscreen           start in full screen
  --renderer KIND        auto, window, offscreen or null
  --mute                 no sound
  --touch                play with the on-screen pads, the mouse acting as a finger
                         (of the keys, only Escape counts then)
  --autopilot            let the autopilot drive the run
  --automation           read JSON commands on standard input, one per line (headless unless --window)
  --window               with --automation: show the window
  --data-dir DIR         where progress is stored (else $SKYRUN_DATA_DIR, else ~/.local/share/skyrun)
  --leaderboard-url URL  leaderboard base address (else $SKYRUN_LEADERBOARD_URL; off when unset)
  --leaderboard-key KEY  leaderboard key (else $SKYRUN_LEADERBOARD_KEY)

Keys:
  Up/W      accelerate (the first press starts the run)
  Down/S    brake, then reverse
  Left/A  Right/D   steer (walk and turn when on foot)
  Space, N or Left Shift   nitro (hold)
  E  get in the car       R  get out         C  control back to the car     K  ragdoll
  Escape    pause, back   mouse drag   look around
  Gamepad: left stick or d-pad steers, right trigger accelerates, left trigger brakes and
  reverses, A, B or the right shoulder nitro, Y get in, X get out, Start or Back pause
)";
}

} // namespace sky::app

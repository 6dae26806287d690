/*
 * Carries one game session from the command line to an exit code. Options are parsed, a host is
 * built and given its first scene, then either the automation driver takes over or frames run here
 * until a limit, a quit or the end of an autopilot run. Setup failures return 2 and a failed
 * screenshot 1.
 */
#include "app/App.h"

#include "app/Automation.h"
#include "app/GameHost.h"
#include "app/Options.h"
#include "engine/core/Core.h"

#include <cstdio>

namespace sky::app {

int run(const std::vector<std::string>& args) {
    std::string error;
    auto parsed = parseOptions(args, error);
    if (!parsed) {
        std::fprintf(stderr, "skyrun: %s\n", error.c_str());
        return 2;
    }
    Options opt = *parsed;
    if (opt.help) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    GameHost host(opt);
    std::string scene = opt.scene.empty() ? "FreeFlight" : opt.scene;
    if (!host.start(scene, error)) {
        std::fprintf(stderr, "skyrun: %s\n", error.c_str());
        return 2;
    }
    if (opt.automation) {
        AutomationDriver driver(host);
        return driver.runStdio();
    }
    if (opt.autopilot) {
        if (!host.setAutopilot(true, error)) {
            std::fprintf(stderr, "skyrun: %s\n", error.c_str());
            return 2;
        }
    }
    // A negative frame count means no limit, while 0 skips the loop and goes straight to the
    // screenshot and exit code.
    for (long f = 0; opt.frames < 0 || f < opt.frames; ++f) {
        host.frame();
        if (host.quitRequested()) break;
        if (opt.autopilot && host.runFinished() && !host.showsWindow()) break;
    }
    if (!opt.screenshot.empty()) {
        if (!host.screenshot(opt.screenshot, opt.width, opt.height, error)) {
            std::fprintf(stderr, "skyrun: %s\n", error.c_str());
            return 1;
        }
        std::fprintf(stderr, "skyrun: screenshot saved to %s\n", opt.screenshot.c_str());
    }
    return opt.autopilot ? host.autopilotExitCode() : 0;
}

} // namespace sky::app

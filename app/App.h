#pragma once
// The program: parses the command line, starts the engine systems and runs the main loop in
// one of its modes (window, headless, autopilot, automation).
#include <string>
#include <vector>

namespace sky::app {
int run(const std::vector<std::string>& args);
}

#pragma once
// The command line of `skyrun`.
#include <optional>
#include <string>
#include <vector>

namespace sky::app {

struct Options {
    bool help = false;
    bool headless = false;
    bool window = false;      // with --automation: show a window anyway
    bool fullscreen = false;
    bool mute = false;
    bool touch = false;
    bool autopilot = false;
    bool automation = false;
    std::string scene;        // empty: the default first scene
    std::string dataDir;
    std::string screenshot;
    std::string renderer;     // auto | window | offscreen | null
    long frames = -1;         // -1: run until quit
    int width = 1280, height = 720;
    std::vector<std::string> raw;
};

/// Parses argv; on a bad flag returns nullopt and fills `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string helpText();

} // namespace sky::app

/*
 * Writes log lines to stderr and keeps them in one shared state for the capture functions. The
 * echo switch and minimum level affect stderr only; lines of all levels are captured. The taken
 * counter marks how many captured lines takeCaptured has already returned, so trimming and
 * clearing must adjust it together with lines.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace sky {
namespace {
struct LogState {
    std::vector<std::string> lines;
    size_t taken = 0;
    bool echo = true;
    LogLevel minEcho = LogLevel::Info;
};
LogState& state() {
    static LogState s;
    return s;
}
const char* levelName(LogLevel l) {
    switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}
constexpr size_t kMaxCaptured = 20000; // keeps a long headless run from growing without bound
} // namespace

void Log::write(LogLevel level, std::string_view text) {
    auto& s = state();
    if (s.echo && level >= s.minEcho)
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(text.size()), text.data());
    if (s.lines.size() >= kMaxCaptured) {
        size_t drop = kMaxCaptured / 2;
        s.lines.erase(s.lines.begin(), s.lines.begin() + long(drop));
        s.taken = s.taken > drop ? s.taken - drop : 0;
    }
    s.lines.emplace_back(text);
}

std::vector<std::string> Log::takeCaptured() {
    auto& s = state();
    std::vector<std::string> out(s.lines.begin() + long(s.taken), s.lines.end());
    s.taken = s.lines.size();
    return out;
}

const std::vector<std::string>& Log::captured() { return state().lines; }

void Log::clearCaptured() {
    state().lines.clear();
    state().taken = 0;
}

void Log::setEcho(bool echo) { state().echo = echo; }
void Log::setMinimumEchoLevel(LogLevel level) { state().minEcho = level; }

bool Log::contains(std::string_view needle) {
    for (auto& l : state().lines)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

} // namespace sky

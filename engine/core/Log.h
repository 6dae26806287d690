#pragma once
// Logging: free-text lines with a level. Lines go to stderr and to an in-memory capture that
// tests and the automation driver read (`Log::takeCaptured`).
#include <string>
#include <string_view>
#include <vector>
#include <functional>
#include <sstream>

namespace sky {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    static void write(LogLevel level, std::string_view text);
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warn(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void debug(std::string_view text) { write(LogLevel::Debug, text); }

    /// Lines written since the last call (all levels), oldest first.
    static std::vector<std::string> takeCaptured();
    /// Every line captured so far, without clearing (tests use this with `clearCaptured`).
    static const std::vector<std::string>& captured();
    static void clearCaptured();
    /// Echo to stderr (on by default; tests that expect errors may silence it).
    static void setEcho(bool echo);
    static void setMinimumEchoLevel(LogLevel level);
    /// True when some captured line contains `needle`.
    static bool contains(std::string_view needle);
};

/// Builds a log line with stream syntax: `LOG_INFO("loaded " << n << " objects")`.
#define SKY_LOG(level, expr) do { std::ostringstream sky_log_os_; sky_log_os_ << expr; ::sky::Log::write(level, sky_log_os_.str()); } while (0)
#define LOG_INFO(expr) SKY_LOG(::sky::LogLevel::Info, expr)
#define LOG_WARN(expr) SKY_LOG(::sky::LogLevel::Warning, expr)
#define LOG_ERROR(expr) SKY_LOG(::sky::LogLevel::Error, expr)

} // namespace sky

#pragma once
// HTTP GET without blocking the frame (libcurl multi). A request runs in the background and is
// advanced once per frame by `Http::poll` (the engine calls it through the Http frame system;
// tests call it by hand). Only http and https; no retries; bodies are capped at 1 MiB.
//
// Use, inside a routine:
//     auto request = Http::get(url);
//     co_await Http::waitFor(request);
//     if (request->error().empty()) parse(request->body());
//     else LOG_INFO("leaderboard: " << request->error());
// An HTTP status of 400 or more counts as an error (the body is still kept).
// Main thread only.
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace sky {

class HttpRequest {
public:
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}
    bool done() const { return done_; }
    /// The HTTP status code; 0 when no response arrived.
    int status() const { return status_; }
    const std::string& body() const { return body_; }
    /// What went wrong; empty on success (and while the request runs).
    const std::string& error() const { return error_; }
    const std::string& url() const { return url_; }

private:
    friend class HttpAccess; // Http.cpp fills in the result
    std::string url_;
    bool done_ = false;
    int status_ = 0;
    std::string body_;
    std::string error_;
};

class Http : public FrameSystem {
public:
    static constexpr size_t MaxBodyBytes = 1024 * 1024;

    /// Starts a GET. `timeoutSeconds` bounds the whole transfer; 0 or less means none.
    /// A request that cannot even start comes back already done, with an error.
    static std::shared_ptr<HttpRequest> get(const std::string& url, float timeoutSeconds = 10);
    /// Advances every running request and finishes the completed ones. Never waits.
    static void poll();
    /// Requests still running.
    static size_t pending();
    /// Stops every running request (they finish with an error) and frees libcurl.
    static void shutdown();

    /// For `co_await` in a routine: resumes once the request is done.
    static RoutineAwaiter waitFor(std::shared_ptr<HttpRequest> request) {
        return waitUntil([request = std::move(request)] { return !request || request->done(); });
    }

    void afterUpdate() override { poll(); }
};

} // namespace sky

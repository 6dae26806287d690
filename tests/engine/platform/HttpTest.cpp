/*
 * Drives the HTTP client against a small server that runs on threads of the same process. Requests
 * start with Http::get() and move forward only while the test polls, either directly, through
 * pollUntilDone() or through an engine frame, and the results are then read from the shared
 * request object. Each test has its own server on its own port. TearDown shuts the client down
 * first, and the server is destroyed after that, when no request needs it any more.
 */
#include "engine/platform/Http.h"
#include "UnusedPort.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using sky::Http;
using sky::HttpRequest;

// A one-file HTTP/1.0 server on 127.0.0.1 with a few fixed answers. "/slow" answers only once
// the test calls `release()`, so "still running" is decided by the test, not by a clock.
class TinyServer {
public:
    // The port is left at 0 so the kernel picks a free one, and getsockname() reads it back for
    // url(). Parallel test runs therefore do not fight over a fixed port.
    TinyServer() {
        listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int on = 1;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listen_, 16);
        socklen_t len = sizeof addr;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, once the socket listens and the port is known. A client that connects
        // before the first accept waits in the listen queue.
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    // The order matters: stop_ ends the accept loop, release() wakes workers held at "/slow", and
    // the acceptor is joined before workers_ is walked because it may still add to it. The socket
    // is closed only when the acceptor no longer polls it.
    ~TinyServer() {
        stop_ = true;
        release();
        acceptor_.join();
        for (auto& t : workers_) t.join();
        close(listen_);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    void release() {
        // Setting the flag under the mutex keeps a worker from checking it, missing the notify and
        // then going to sleep. The flag stays set, so later "/slow" requests are answered at once.
        std::lock_guard lock(mutex_);
        released_ = true;
        gate_.notify_all();
    }

private:
    void acceptLoop() {
        while (!stop_) {
            pollfd p {listen_, POLLIN, 0};
            // The 20 ms limit lets the loop notice stop_ when nobody connects; a timeout and an
            // error both just go round again.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0) workers_.emplace_back([this, c] { serve(c); });
        }
    }
    // Loops because send() may take only part of a large body. MSG_NOSIGNAL turns a closed
    // connection into an error return, where SIGPIPE would end the whole test process.
    static void sendAll(int c, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            ssize_t n = send(c, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return; // the client hung up (as it should past the size cap)
            sent += size_t(n);
        }
    }
    // Without a length, the end of the body is marked only by closing the connection, so the
    // client cannot know its size in advance. Text passed as extra has to bring its own "\r\n", as
    // the Location line does.
    static std::string reply(int status, const std::string& body, bool withLength = true,
                             const std::string& extra = "") {
        std::string head = "HTTP/1.0 " + std::to_string(status) + " X\r\nConnection: close\r\n" + extra;
        if (withLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        return head + "\r\n" + body;
    }
    void serve(int c) {
        std::string request;
        char buf[1024];
        // The request may arrive in pieces; the blank line marks the end of its headers.
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, size_t(n));
        }
        if (request.rfind("GET ", 0) != 0) { // the client gave up before asking
            close(c);
            return;
        }
        // Takes the text between "GET " and the next space. In "GET /hello HTTP/1.1" that space is
        // at index 10, so 10 - 4 = 6 characters are copied: "/hello".
        std::string path = request.substr(4, request.find(' ', 4) - 4);
        if (path == "/hello") {
            sendAll(c, reply(200, "12|345"));
        } else if (path == "/slow") {
            std::unique_lock lock(mutex_);
            // The fallback only keeps a broken test from hanging; a released gate is the normal way.
            gate_.wait_for(lock, std::chrono::seconds(30), [this] { return released_; });
            // Unlocked before sending, so a slow client cannot hold up release() or another
            // waiting worker.
            lock.unlock();
            sendAll(c, reply(200, "late"));
        } else if (path == "/exactly-1MiB") {
            sendAll(c, reply(200, std::string(Http::MaxBodyBytes, 'a')));
        } else if (path == "/big") {
            sendAll(c, reply(200, std::string(Http::MaxBodyBytes + 1, 'b')));
        } else if (path == "/big-unannounced") {
            sendAll(c, reply(200, std::string(Http::MaxBodyBytes + 4096, 'c'), false));
        } else if (path == "/to-ftp") {
            sendAll(c, reply(302, "", true, "Location: ftp://127.0.0.1/x\r\n"));
        } else {
            sendAll(c, reply(404, "not here"));
        }
        // For "/big-unannounced" this close is also what ends the body.
        close(c);
    }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_ {false};
    std::thread acceptor_;
    std::vector<std::thread> workers_; // only the acceptor thread adds, before join
    std::mutex mutex_;
    std::condition_variable gate_;
    bool released_ = false;
};

// Polls the way the frame loop does; bounded so a broken client fails instead of hanging.
bool pollUntilDone(const std::shared_ptr<HttpRequest>& r) {
    // With a sleep of 1 ms per round, the limit comes to at least 20 seconds.
    for (int i = 0; i < 20000 && !r->done(); ++i) {
        Http::poll();
        if (!r->done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return r->done();
}

using sky::test::unusedPort;

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override { sky::Log::setEcho(false); }
    // Cancels whatever a failed test left running, so it neither reaches the next test nor keeps a
    // server worker waiting for its client.
    void TearDown() override {
        Http::shutdown();
        sky::Log::setEcho(true);
    }
    TinyServer server_;
};

TEST_F(HttpTest, ResponsesAndFailures) {
    struct Case {
        const char* what;
        std::string url;
        int status;
        bool ok;
        size_t bodySize; // checked when ok
    };
    // The status and the error are separate results. A body over the limit fails yet keeps its
    // 200, and the refused redirect keeps its 302, while a request that got no HTTP answer has
    // status 0. The limit itself is allowed: MaxBodyBytes passes and MaxBodyBytes + 1 fails.
    const Case cases[] = {
        {"success with body", server_.url("/hello"), 200, true, 6},
        {"not found is an error with its status", server_.url("/nothing"), 404, false, 0},
        {"a body of exactly 1 MiB is fine", server_.url("/exactly-1MiB"), 200, true, Http::MaxBodyBytes},
        {"an announced body over 1 MiB", server_.url("/big"), 200, false, 0},
        {"an unannounced body over 1 MiB", server_.url("/big-unannounced"), 200, false, 0},
        {"connection refused", "http://127.0.0.1:" + std::to_string(unusedPort()) + "/", 0, false, 0},
        {"ftp is not allowed", "ftp://127.0.0.1:" + std::to_string(unusedPort()) + "/", 0, false, 0},
        {"file is not allowed", "file:///etc/hostname", 0, false, 0},
        {"no redirect to another protocol", server_.url("/to-ftp"), 302, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = Http::get(c.url);
        EXPECT_EQ(r->url(), c.url);
        ASSERT_TRUE(pollUntilDone(r));
        EXPECT_EQ(r->status(), c.status);
        EXPECT_EQ(r->error().empty(), c.ok) << r->error();
        if (c.ok) {
            EXPECT_EQ(r->body().size(), c.bodySize);
        }
    }
    auto hello = Http::get(server_.url("/hello"));
    ASSERT_TRUE(pollUntilDone(hello));
    EXPECT_EQ(hello->body(), "12|345");
    auto missing = Http::get(server_.url("/nothing"));
    ASSERT_TRUE(pollUntilDone(missing));
    EXPECT_EQ(missing->body(), "not here") << "an error status still keeps its body";
    auto big = Http::get(server_.url("/big-unannounced"));
    ASSERT_TRUE(pollUntilDone(big));
    EXPECT_NE(big->error().find("larger than"), std::string::npos) << big->error();
    EXPECT_TRUE(big->body().empty()) << "no partial body";
    // Finished requests no longer count, even though the test still holds pointers to some of
    // them.
    EXPECT_EQ(Http::pending(), 0u);
}

TEST_F(HttpTest, PollNeverWaitsForASlowServer) {
    auto r = Http::get(server_.url("/slow"));
    // The server holds its answer until release(); if poll waited for it, these would hang
    // until the server's fallback and then see the request done.
    for (int i = 0; i < 20; ++i) {
        Http::poll();
        ASSERT_FALSE(r->done());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(Http::pending(), 1u);
    server_.release();
    ASSERT_TRUE(pollUntilDone(r));
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->body(), "late");
    EXPECT_TRUE(r->error().empty());
}

TEST_F(HttpTest, TimeoutEndsTheRequestWithAnError) {
    // The gate stays shut until the request is done, so the timeout is what ends it, long before
    // the server's fallback of 30 seconds.
    auto r = Http::get(server_.url("/slow"), 0.2f);
    ASSERT_TRUE(pollUntilDone(r));
    EXPECT_EQ(r->status(), 0);
    EXPECT_FALSE(r->error().empty());
    server_.release();
}

TEST_F(HttpTest, ShutdownCancelsRunningRequests) {
    auto r = Http::get(server_.url("/slow"));
    // Gives the request a chance to get going, so the shutdown meets a transfer under way.
    Http::poll();
    Http::shutdown();
    // No poll comes in between: shutdown() itself has to finish the request, or code waiting on it
    // would wait forever.
    EXPECT_TRUE(r->done());
    EXPECT_EQ(r->error(), "cancelled");
    server_.release();
    auto again = Http::get(server_.url("/hello")); // the client starts again after a shutdown
    ASSERT_TRUE(pollUntilDone(again));
    EXPECT_EQ(again->status(), 200);
}

TEST_F(HttpTest, WaitForResumesOnceTheRequestIsDone) {
    auto r = Http::get(server_.url("/hello"));
    auto wait = Http::waitFor(r);
    ASSERT_TRUE(wait.wait.condition);
    // Nothing has polled since get(), so the request cannot be done yet. The same condition is
    // asked again below and must then see the change.
    EXPECT_FALSE(wait.wait.condition());
    ASSERT_TRUE(pollUntilDone(r));
    EXPECT_TRUE(wait.wait.condition());
}

TEST_F(HttpTest, TheEngineFramePollsRequests) {
    sky::Engine engine;
    Http http;
    engine.addSystem(&http);
    auto r = Http::get(server_.url("/hello"));
    // Leaves out pollUntilDone(), which polls by itself and would hide an engine that does not.
    for (int i = 0; i < 20000 && !r->done(); ++i) {
        engine.runFrame(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // EXPECT instead of ASSERT, so a failure still reaches removeSystem(). The engine was given a
    // pointer to the local http, which is destroyed before the engine is.
    EXPECT_EQ(r->status(), 200);
    engine.removeSystem(&http);
}

} // namespace

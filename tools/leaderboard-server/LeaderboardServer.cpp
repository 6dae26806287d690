#include "LeaderboardServer.h"

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <charconv>

namespace leaderboard {

namespace {
constexpr const char* kAddPath = "/krank/leaderboard/addfinished.php";
constexpr const char* kGetPath = "/krank/leaderboard/getfinished.php";
constexpr size_t kMaxTrackedAddresses = 100000;

// The size of a request as it came in: request line, headers and the body it announces (the
// body itself is read only after this check, and never past the same limit).
size_t requestBytes(const httplib::Request& req) {
    size_t n = req.method.size() + req.target.size() + req.version.size() + 4;
    for (auto& [k, v] : req.headers) n += k.size() + v.size() + 4;
    auto length = req.headers.find("Content-Length");
    if (length != req.headers.end()) {
        size_t body = 0;
        const std::string& s = length->second;
        auto r = std::from_chars(s.data(), s.data() + s.size(), body);
        if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return SIZE_MAX;
        n += body;
    }
    return n;
}

bool constantTimeEquals(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

void answer(httplib::Response& res, int status, const char* text) {
    res.status = status;
    res.set_content(text, "text/plain");
}
} // namespace

std::string LeaderboardServer::md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &len, EVP_md5(), nullptr) != 1) return "";
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < len; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

LeaderboardServer::LeaderboardServer(ServerConfig config)
    : config_(std::move(config)), store_(std::make_unique<LeaderboardStore>(config_.dbPath)),
      http_(std::make_unique<httplib::Server>()) {
    http_->set_payload_max_length(config_.maxRequestBytes);
    http_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (requestBytes(req) > config_.maxRequestBytes) {
            answer(res, 413, "request too large");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http_->Get(kAddPath, [this](const httplib::Request& req, httplib::Response& res) {
        // Bad reports count against the rate too, so nobody can try hashes at speed.
        if (!allow(req.remote_addr)) return answer(res, 429, "too many reports");
        std::string type = req.has_param("type") ? req.get_param_value("type") : "";
        std::string hash = req.has_param("hash") ? req.get_param_value("hash") : "";
        if ((type != "0" && type != "1") || config_.key.empty() ||
            !constantTimeEquals(hash, md5Hex(type + config_.key)))
            return answer(res, 400, "bad report");
        if (!store_->add(type == "0" ? LeaderboardStore::Kind::Finished : LeaderboardStore::Kind::Player))
            return answer(res, 500, "not stored");
        answer(res, 200, "OK");
    });
    http_->Get(kGetPath, [this](const httplib::Request&, httplib::Response& res) {
        auto counts = store_->counts();
        if (!counts) return answer(res, 500, "no counts");
        res.set_content(std::to_string(counts->finished) + "|" + std::to_string(counts->players), "text/plain");
    });
}

LeaderboardServer::~LeaderboardServer() { stop(); }

bool LeaderboardServer::allow(const std::string& address) {
    std::lock_guard lock(rateMutex_);
    auto now = std::chrono::steady_clock::now();
    auto expired = [&](const Window& w) { return now - w.start >= std::chrono::minutes(1); };
    if (windows_.size() >= kMaxTrackedAddresses) {
        // Forget the addresses whose minute is over; only a flood of fresh ones empties it all.
        std::erase_if(windows_, [&](const auto& kv) { return expired(kv.second); });
        if (windows_.size() >= kMaxTrackedAddresses) windows_.clear();
    }
    Window& w = windows_[address];
    if (w.count == 0 || expired(w)) {
        w.start = now;
        w.count = 0;
    }
    return ++w.count <= config_.reportsPerMinute;
}

int LeaderboardServer::bind(const std::string& host, int port) {
    if (port == 0) return http_->bind_to_any_port(host);
    return http_->bind_to_port(host, port) ? port : -1;
}

bool LeaderboardServer::start() {
    if (thread_.joinable()) return running();
    ended_ = false;
    thread_ = std::thread([this] {
        // Returns at once when nothing is bound; otherwise only after stop().
        http_->listen_after_bind();
        ended_ = true;
    });
    // Wait until requests are answered (or listening gave up), so a stop() right after this
    // cannot come before the server runs and be missed.
    while (!ended_ && !http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !ended_;
}

bool LeaderboardServer::running() const { return http_->is_running(); }

void LeaderboardServer::stop() {
    if (http_) http_->stop();
    if (thread_.joinable()) thread_.join();
}

} // namespace leaderboard

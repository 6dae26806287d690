/*
 * Builds the two request addresses from settings at creation, then sends reports and fetches
 * counts in coroutines that wait for the HTTP reply. Both kinds of request pass through canSend,
 * which stops them when no address is set or the object is inactive. Saved flags mark the
 * new-player and finished reports as done before their requests go out. A fetched reply ends in
 * applyCounts, which fills the two public counters.
 */
#include "game/missions/FinishedLD.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Http.h"
#include "engine/platform/Md5.h"
#include "game/core/Config.h"
#include "game/core/PrefKeys.h"

#include <charconv>
#include <string_view>

namespace {
// A decimal count; spaces or a line end around it are fine, anything else counts as 0.
int parseCount(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    // from_chars accepts a minus sign but not a plus, so a leading plus is removed here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up: "12a" stops at the letter and gives 0, and a number too
    // large for int gives 0 through r.ec.
    return (!s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size()) ? v : 0;
}
} // namespace

void FinishedLD::awake() {
    Config::MyFinishedLD = this;
    auto url = sky::Application::setting(kUrlFlag, kUrlEnv);
    auto key = sky::Application::setting(kKeyFlag, kKeyEnv);
    configure(url.value_or(""), key.value_or(""));
    if (!enabled()) {
        LOG_INFO("leaderboard is off (no " << kUrlEnv << " or --" << kUrlFlag << ")");
        offLogged_ = true;
    } else if (secretKey.empty())
        LOG_WARN("leaderboard key not set (" << kKeyEnv << " or --" << kKeyFlag << "); the server will refuse reports");
}

void FinishedLD::start() {
    // A first launch counts as a new player (once per installation, like the finished report).
    if (enabled() && PrefKeys::leaderboardNewPlayer.get() == 0) {
        PrefKeys::leaderboardNewPlayer.save(1);
        SetNewPlayer();
    }
}

void FinishedLD::onDestroy() {
    // Clears the shared reference only while it still points here, so a newer instance that took
    // it over in awake stays registered.
    if (Config::MyFinishedLD.get() == this) Config::MyFinishedLD.reset();
}

void FinishedLD::configure(const std::string& baseUrl, const std::string& key) {
    secretKey = key;
    if (baseUrl.empty()) {
        // enabled() looks only at getFinishedURL, so both addresses are cleared or set together.
        addFinisehdURL.clear();
        getFinishedURL.clear();
        return;
    }
    std::string base = baseUrl.back() == '/' ? baseUrl : baseUrl + "/";
    addFinisehdURL = base + "krank/leaderboard/addfinished.php?";
    getFinishedURL = base + "krank/leaderboard/getfinished.php";
}

std::string FinishedLD::Md5Sum(const std::string& text) {
    std::string h = sky::md5Hex(text);
    while (h.size() < 32) h.insert(h.begin(), '0');
    return h;
}

void FinishedLD::SetNewFinished() {
    if (PrefKeys::finishedInOneGo.get() != 0) return;
    // Stored before sending, so a failed request is never repeated.
    PrefKeys::finishedInOneGo.save(1);
    AddFinisehd(0);
}

void FinishedLD::SetNewPlayer() { AddFinisehd(1); }

void FinishedLD::RefreshFinished() { GetFinished(); }

bool FinishedLD::canSend() {
    if (!enabled()) {
        // offLogged_ limits this message to one per instance, counting the one awake may have
        // written.
        if (!offLogged_) LOG_INFO("leaderboard is off (no " << kUrlEnv << " or --" << kUrlFlag << ")");
        offLogged_ = true;
        return false;
    }
    return gameObject().activeInHierarchy(); // routines run only on active objects
}

void FinishedLD::AddFinisehd(int type) {
    if (canSend()) startCoroutine(report(type));
}

void FinishedLD::GetFinished() {
    if (canSend()) startCoroutine(fetch());
}

sky::Routine FinishedLD::report(int type) {
    // The hash covers the type followed by the key. The type is also sent in plain, while the key
    // itself stays out of the address.
    std::string hash = Md5Sum(std::to_string(type) + secretKey);
    auto request = sky::Http::get(addFinisehdURL + "type=" + std::to_string(type) + "&hash=" + hash, 0);
    co_await sky::Http::waitFor(request);
    // The HTTP layer has already logged what went wrong.
    if (!request->error().empty()) LOG_INFO("Error when posting FINISHED LEADERBOARD type:" << type);
}

sky::Routine FinishedLD::fetch() {
    auto request = sky::Http::get(getFinishedURL, 0);
    co_await sky::Http::waitFor(request);
    if (!request->error().empty()) {
        LOG_INFO("Error when getting FINISHED LEADERBOARD");
        // Leaving here keeps the counts of the last successful fetch.
        co_return;
    }
    applyCounts(request->body());
}

void FinishedLD::applyCounts(const std::string& body) {
    size_t bar = body.find('|');
    if (bar == std::string::npos || body.find('|', bar + 1) != std::string::npos) return;
    finishedLD_Finished = parseCount(body.substr(0, bar));
    finishedLD_Player = parseCount(body.substr(bar + 1));
}

/*
 * Runs HTTP GETs on one libcurl multi handle that is created on demand and driven from poll.
 * Starting a request registers a transfer, and the network work happens in later polls, where body
 * bytes are appended to the shared request and its status, error and done flag are set at the end.
 * Callers hold the request while the list of running transfers holds the libcurl side, so either
 * may be dropped first. State is unlocked, so all calls belong on one thread.
 */
#include "engine/platform/Http.h"

#include "engine/core/Log.h"

#include <curl/curl.h>

#include <vector>

namespace sky {
namespace {

// libcurl keeps raw pointers to this object and to errorText, so its address must not change while
// the transfer runs. That is why the running list stores unique_ptrs: growing the vector moves the
// pointers, not the transfers.
struct Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<HttpRequest> request;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

struct HttpState {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> running;
    ~HttpState() { Http::shutdown(); }
};
HttpState& state() {
    static HttpState s;
    return s;
}

// Global initialisation is attempted once per process, while the multi handle can be made again: a
// get after shutdown builds a new one.
bool ensureMulti() {
    auto& s = state();
    if (s.multi) return true;
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (initialised) s.multi = curl_multi_init();
    return s.multi != nullptr;
}

// The query may carry tokens; the log needs only where the request went.
std::string withoutQuery(const std::string& url) { return url.substr(0, url.find('?')); }

} // namespace

// Declared outside the unnamed namespace because HttpRequest befriends sky::HttpAccess; a class of
// that name inside it would be a different type without access.
class HttpAccess {
public:
    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        std::string& body = body_(*t->request);
        // Counts what actually arrives, which also covers replies that announce no length. With
        // 1,048,000 bytes held, a chunk of 1,000 would pass the limit of 1,048,576 and is refused
        // whole; reaching the limit exactly is allowed.
        if (body.size() + n > Http::MaxBodyBytes) {
            // Returning a short count shows up in libcurl as a general write error, so this flag
            // lets finish report the real cause.
            t->tooLarge = true;
            return 0; // aborts the transfer
        }
        body.append(data, n);
        return n;
    }
    static std::string& body_(HttpRequest& r) { return r.body_; }
    static void finish(HttpRequest& r, int status, std::string error) {
        r.status_ = status;
        r.error_ = std::move(error);
        r.done_ = true;
    }
};

namespace {

void finish(Transfer& t, CURLcode result) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    HttpRequest& r = *t.request;
    std::string error;
    // Size comes first because an aborted body also arrives as a failed result. Only this case
    // clears the body. A 404 is CURLE_OK to libcurl, so it is recognised by its status further
    // down.
    if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        error = "response body larger than " + std::to_string(Http::MaxBodyBytes) + " bytes";
        HttpAccess::body_(r).clear();
    } else if (result != CURLE_OK) {
        error = t.errorText[0] ? t.errorText : curl_easy_strerror(result);
    } else if (status >= 400) {
        error = "HTTP " + std::to_string(status);
    }
    if (!error.empty()) LOG_INFO("http: GET " << withoutQuery(r.url()) << " failed: " << error);
    HttpAccess::finish(r, int(status), std::move(error));
}

CURL* makeEasy(Transfer& t, float timeoutSeconds) {
    CURL* e = curl_easy_init();
    if (!e) return nullptr;
    curl_easy_setopt(e, CURLOPT_URL, t.request->url().c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have their own protocol list, so a reply cannot lead the client to another scheme
    // such as file.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    // Keeps libcurl from using signals for timeouts, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Skyrun");
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(Http::MaxBodyBytes));
    if (timeoutSeconds > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(timeoutSeconds * 1000.0f));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpAccess::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    return e;
}

} // namespace

std::shared_ptr<HttpRequest> Http::get(const std::string& url, float timeoutSeconds) {
    auto request = std::make_shared<HttpRequest>(url);
    auto t = std::make_unique<Transfer>();
    t->request = request;
    if (!ensureMulti() || !(t->easy = makeEasy(*t, timeoutSeconds))) {
        HttpAccess::finish(*request, 0, "cannot start the HTTP client");
        LOG_ERROR("http: " << request->error());
        return request;
    }
    if (curl_multi_add_handle(state().multi, t->easy) != CURLM_OK) {
        curl_easy_cleanup(t->easy);
        HttpAccess::finish(*request, 0, "cannot queue the request");
        return request;
    }
    // Added only once the multi handle has accepted it, so each listed transfer has an attached
    // easy handle. poll and shutdown depend on that, and a non-empty list also implies that the
    // multi handle exists.
    state().running.push_back(std::move(t));
    return request;
}

void Http::poll() {
    auto& s = state();
    if (s.running.empty()) return;
    int still = 0;
    // curl_multi_perform only does what the sockets allow right now; it never waits.
    curl_multi_perform(s.multi, &still);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        // Copied before the handle is removed, because removal invalidates the message.
        CURLcode result = msg->data.result;
        finish(*t, result);
        curl_multi_remove_handle(s.multi, t->easy);
        curl_easy_cleanup(t->easy);
        // A null handle marks the transfer as finished; erasing waits until the message loop is
        // over.
        t->easy = nullptr;
    }
    std::erase_if(s.running, [](const std::unique_ptr<Transfer>& t) { return t->easy == nullptr; });
}

size_t Http::pending() { return state().running.size(); }

// Easy handles are detached and freed before the multi handle, as libcurl requires. Cancelled
// requests are marked done, so a routine waiting on one can resume. A second call finds an empty
// list and a null handle and does nothing.
void Http::shutdown() {
    auto& s = state();
    for (auto& t : s.running) {
        curl_multi_remove_handle(s.multi, t->easy);
        curl_easy_cleanup(t->easy);
        HttpAccess::finish(*t->request, 0, "cancelled");
    }
    s.running.clear();
    if (s.multi) curl_multi_cleanup(s.multi);
    s.multi = nullptr;
}

} // namespace sky

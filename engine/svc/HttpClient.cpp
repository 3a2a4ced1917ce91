/*
 * Sends POST requests one at a time on a worker thread and delivers the answers on whichever
 * thread calls dispatchPending. post queues a request under mutex_ and wakes workerLoop, which
 * transfers it with the lock released and then queues an answer. The mutex guards both queues, the
 * transfer count and the settings. shutdown aborts the running transfer, joins the worker and
 * discards what is queued; a later post starts a new worker.
 */
#include "engine/svc/HttpClient.h"

#include <curl/curl.h>

#include <chrono>

#include "engine/svc/Log.h"

namespace engine {

struct HttpClient::Request {
    std::string url;
    std::string body;
    std::string tag;
    Callback callback;
    std::weak_ptr<void> owner;
    // expired() is true both for an owner that is gone and for one that was never given; this flag
    // tells them apart.
    bool hasOwner = false;
    // Limits and CA file are copied when the request is posted, so later setting changes affect
    // only later posts.
    long connectMillis = 0;
    long totalMillis = 0;
    std::string caFile;
};

struct HttpClient::Answer {
    HttpResponse response;
    Callback callback;
    std::weak_ptr<void> owner;
    bool hasOwner = false;
};

namespace {

size_t appendBody(char* data, size_t size, size_t count, void* target) {
    // The body arrives in pieces, so each is appended. Returning any other count than was offered
    // would make libcurl abort the transfer.
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string trimmed(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// One header line; a status line starts the fields of a new answer (after a redirect or a 100).
size_t collectHeader(char* data, size_t size, size_t count, void* target) {
    auto& headers = *static_cast<std::map<std::string, std::string>*>(target);
    // The data is not null-terminated, so the length must be given.
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        headers.clear();
    } else if (size_t colon = line.find(':'); colon != std::string::npos) {
        // Splits at the first colon, so a value such as "10:30" stays whole. Names are stored in
        // lower case to match header(), and a repeated name keeps its last value.
        headers[lowerCase(trimmed(line.substr(0, colon)))] = trimmed(line.substr(colon + 1));
    }
    return size * count;
}

int abortWhenStopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero result makes curl_easy_perform return early, so shutdown need not wait for the
    // time limit.
    return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

// A weak handle that was never bound to any object, as opposed to one whose object is gone.
bool isUnbound(const std::weak_ptr<void>& owner) {
    std::weak_ptr<void> none;
    // owner_before compares control blocks: an expired handle still has one, while an unbound
    // handle is equivalent to an empty one.
    return !owner.owner_before(none) && !none.owner_before(owner);
}

}  // namespace

std::string HttpResponse::header(const std::string& name) const {
    auto it = headers.find(lowerCase(name));
    return it == headers.end() ? std::string() : it->second;
}

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpClient::~HttpClient() {
    // The worker must be joined before libcurl's global state is torn down.
    shutdown();
    curl_global_cleanup();
}

void HttpClient::post(const std::string& url, const std::string& body, const std::string& tag, Callback cb,
                      std::weak_ptr<void> owner) {
    auto request = std::make_shared<Request>();
    request->url = url;
    request->body = body;
    request->tag = tag;
    request->callback = std::move(cb);
    // Must come before the move below, which leaves owner unbound.
    request->hasOwner = !isUnbound(owner);
    request->owner = std::move(owner);
    std::lock_guard lock(mutex_);
    // Converted to whole milliseconds: 2.5 seconds become 2500.
    request->connectMillis = static_cast<long>(connectSeconds_ * 1000);
    request->totalMillis = static_cast<long>(totalSeconds_ * 1000);
    request->caFile = caFile_;
    queue_.push_back(std::move(request));
    // Called under the lock, so two posts cannot both start a thread.
    ensureWorker();
    wake_.notify_one();
}

void HttpClient::ensureWorker() {
    if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
}

bool HttpClient::dispatchPending() {
    std::deque<std::shared_ptr<Answer>> ready;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so that callbacks run without the lock: one may call post, which takes it.
        // Answers arriving meanwhile wait for the next call.
        ready.swap(answers_);
    }
    for (auto& answer : ready) {
        // Checked right before each callback, since an earlier callback in this batch may have
        // released the owner.
        if (answer->hasOwner && answer->owner.expired()) {
            log("http [%s]: the requester is gone, answer dropped", answer->response.tag.c_str());
            continue;
        }
        if (answer->callback) answer->callback(answer->response);
    }
    return !ready.empty();
}

bool HttpClient::hasInFlight() const {
    std::lock_guard lock(mutex_);
    // Answers waiting for dispatchPending no longer count as in flight.
    return !queue_.empty() || transferring_ > 0;
}

bool HttpClient::waitForInFlight(double maxRealSeconds) {
    std::unique_lock lock(mutex_);
    // False means the time ran out. After true, the callbacks still need a dispatchPending call.
    return idle_.wait_for(lock, std::chrono::duration<double>(maxRealSeconds),
                          [this] { return queue_.empty() && transferring_ == 0; });
}

void HttpClient::setTimeouts(double connectSeconds, double totalSeconds) {
    std::lock_guard lock(mutex_);
    connectSeconds_ = connectSeconds;
    totalSeconds_ = totalSeconds;
}

void HttpClient::setCertificateAuthority(const std::string& pemPath) {
    std::lock_guard lock(mutex_);
    caFile_ = pemPath;
}

void HttpClient::shutdown() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        stopping_ = true;
        queue_.clear();
        wake_.notify_all();
    }
    // Joined without the lock, which the worker needs in order to finish.
    if (worker_.joinable()) worker_.join();
    std::lock_guard lock(mutex_);
    // Only after the join is the worker's last answer in the queue; its callback is destroyed on
    // the calling thread.
    answers_.clear();
    stopping_ = false;
    idle_.notify_all();
}

void HttpClient::workerLoop() {
    // One handle serves all requests, so libcurl can reuse connections. If it is null, each
    // request is answered with CURLE_FAILED_INIT.
    CURL* curl = curl_easy_init();
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) break;
        auto request = queue_.front();
        queue_.pop_front();
        // Raised under the same lock as the pop, so hasInFlight sees no gap between queued and
        // transferring.
        ++transferring_;
        lock.unlock();

        auto answer = std::make_shared<Answer>();
        answer->response.tag = request->tag;
        // Moved, not copied: the request is destroyed on this thread and must not hold the
        // callback any more.
        answer->callback = std::move(request->callback);
        answer->owner = request->owner;
        answer->hasOwner = request->hasOwner;
        HttpResponse& response = answer->response;
        CURLcode result = CURLE_FAILED_INIT;
        if (curl) {
            // Clears the previous request's options but keeps open connections.
            curl_easy_reset(curl);
            curl_easy_setopt(curl, CURLOPT_URL, request->url.c_str());
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request->body.size()));
            // libcurl does not copy these bytes, so request must outlive the transfer. The
            // explicit size allows zero bytes in the body.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request->body.c_str());
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
            curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collectHeader);
            curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response.headers);
            // Keeps libcurl from using signals for timeouts, which does not suit a threaded
            // process.
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request->connectMillis);
            curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request->totalMillis);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
            if (!request->caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request->caFile.c_str());
            // The abort callback is called only when progress reporting is on.
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);
            result = curl_easy_perform(curl);
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        }
        // Redirects are not followed, so a 302 ends here as a completed transfer that did not
        // succeed.
        response.succeeded = result == CURLE_OK && response.status >= 200 && response.status < 300;
        if (result != CURLE_OK)
            logWarning("http [%s] %s: %s", request->tag.c_str(), request->url.c_str(),
                       curl_easy_strerror(result));
        else if (!response.succeeded)
            logWarning("http [%s] %s: status %ld", request->tag.c_str(), request->url.c_str(),
                       response.status);

        // The count drops and the answer is queued under one lock, so once waitForInFlight returns
        // true the answer is there to dispatch.
        lock.lock();
        --transferring_;
        // Even an answer that shutdown() will discard goes back to the main thread: its callback may
        // hold the last reference to a node, which must not die on this thread.
        answers_.push_back(std::move(answer));
        idle_.notify_all();
    }
    // Leaving the loop happens with the lock held; the handle's cleanup does not need it.
    lock.unlock();
    if (curl) curl_easy_cleanup(curl);
}

}  // namespace engine

#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

struct HttpResponse {
    // The transfer completed and the status is 2xx.
    bool succeeded = false;
    // HTTP status; 0 when no answer arrived.
    long status = 0;
    std::string body;
    std::string tag;
    // Header fields of the final answer, names in lower case; a repeated name keeps its last value.
    std::map<std::string, std::string> headers;

    // The value of a header field (name in any case), "" when absent.
    std::string header(const std::string& name) const;
};

// POST requests transferred one after another on a worker thread; answers are queued and handed to
// their callbacks on the main thread by dispatchPending(). No retries. All methods: main thread.
class HttpClient {
public:
    static HttpClient& instance();
    ~HttpClient();

    using Callback = std::function<void(const HttpResponse&)>;

    // When an owner is given and has expired by delivery time, the answer is dropped.
    void post(const std::string& url, const std::string& body, const std::string& tag, Callback cb,
              std::weak_ptr<void> owner = {});
    // Delivers every answer that has arrived; the Director calls it once per frame.
    // True when an answer was delivered.
    bool dispatchPending();

    // A request is queued or transferring (its answer has not arrived yet).
    bool hasInFlight() const;
    // Waits (real time) until no request is in flight; false when the time ran out first.
    bool waitForInFlight(double maxRealSeconds);

    // Applies to requests posted afterwards.
    void setTimeouts(double connectSeconds = 15, double totalSeconds = 60);
    // PEM file of the authorities https peers are checked against; "" is the system's store.
    void setCertificateAuthority(const std::string& pemPath);

    // Aborts the running transfer, drops the queue and joins the worker. post() starts it again.
    void shutdown();

private:
    struct Request;
    struct Answer;

    HttpClient();
    void ensureWorker();
    void workerLoop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::shared_ptr<Request>> queue_;
    std::deque<std::shared_ptr<Answer>> answers_;
    int transferring_ = 0;
    // Read by the transfer's progress callback, so a shutdown aborts a transfer at once.
    std::atomic<bool> stopping_{false};
    std::thread worker_;
    double connectSeconds_ = 15;
    double totalSeconds_ = 60;
    std::string caFile_;
};

}  // namespace engine

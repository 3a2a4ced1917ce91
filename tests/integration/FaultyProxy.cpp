/*
 * Listens on a loopback port, sends each POST on to the upstream server and edits the answer
 * before returning it. A request is counted, forwarded, rewritten, spoiled and shown to the
 * observer, in that order. Tests change the tables while handler threads read them, so both sides
 * take `mutex_`; the upstream port is atomic instead. It starts at 0, so forwardTo() has to come
 * before the first request.
 */
#include "FaultyProxy.h"

#include <chrono>

FaultyProxy::FaultyProxy() {
    // One request for each connection, so that stop() has no idle connection to wait for.
    server_.set_keep_alive_max_count(1);
    server_.Post(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
        std::string path = req.path.substr(1);
        Fault fault, change;
        Observer observer;
        {
            // The callbacks are copied here and run after the lock is released, so they may call
            // the proxy's own methods without a deadlock.
            std::lock_guard<std::mutex> lock(mutex_);
            ++counts_[path];
            if (auto it = faults_.find(path); it != faults_.end()) fault = it->second;
            if (auto it = rewrites_.find(path); it != rewrites_.end()) change = it->second;
            observer = observer_;
        }
        std::string target = req.path;
        if (!req.params.empty()) {
            target += "?";
            for (const auto& [key, value] : req.params) target += key + (value.empty() ? "" : "=" + value);
        }
        httplib::Client upstream("127.0.0.1", upstreamPort_.load());
        Answer answer;
        auto got = upstream.Post(target, req.body, req.get_header_value("Content-Type"));
        if (got) {
            answer.status = got->status;
            answer.body = got->body;
            answer.contentType = got->get_header_value("Content-Type");
            for (const auto& [name, value] : got->headers)
                if (name.rfind("X-", 0) == 0 || name.rfind("x-", 0) == 0) answer.headers.emplace(name, value);
        } else {
            answer.status = 502;
        }
        // A rewrite sees good answers, while a fault also gets refusals and the 502 set when the
        // upstream gave no answer.
        if (change && answer.status == 200) change(answer);
        if (fault) fault(answer);
        if (observer) observer(path, req.body, answer);
        res.status = answer.status;
        for (const auto& [name, value] : answer.headers) res.set_header(name, value);
        res.set_content(answer.body, answer.contentType.empty() ? "text/plain" : answer.contentType);
    });
    // Binding before the thread starts fixes the port, so url() is right once the constructor
    // returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FaultyProxy::~FaultyProxy() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

void FaultyProxy::forwardTo(const std::string& upstreamUrl) {
    upstreamPort_ = std::atoi(upstreamUrl.substr(upstreamUrl.rfind(':') + 1).c_str());
}

std::string FaultyProxy::url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

void FaultyProxy::spoil(const std::string& path, Fault fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_[path] = std::move(fault);
}

void FaultyProxy::heal(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.erase(path);
}

void FaultyProxy::rewrite(const std::string& path, Fault change) {
    std::lock_guard<std::mutex> lock(mutex_);
    rewrites_[path] = std::move(change);
}

void FaultyProxy::healAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The counts stay, so count() covers the proxy's whole life.
    faults_.clear();
}

int FaultyProxy::count(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

void FaultyProxy::observe(Observer observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    observer_ = std::move(observer);
}

/*
 * Runs an HTTP server on its own thread that logs each POST and answers it from a table of replies
 * keyed by path. The test thread fills the table and reads the log while the handler reads the
 * table and fills the log, so both are touched only under the one mutex.
 */
#include "ScriptedServer.h"

#include <gtest/gtest.h>

#include <chrono>

ScriptedServer::ScriptedServer() {
    // One request per connection, so stopping never waits for an idle keep-alive connection.
    server_.set_keep_alive_max_count(1);
    server_.Post(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
        Reply reply;
        bool known = false;
        {
            // The reply is copied out under the lock and used after it, so neither a stall nor a
            // body maker blocks a test thread calling answer() or requests().
            std::lock_guard<std::mutex> lock(mutex_);
            std::string path = req.path.substr(1);
            log_.push_back({path, req.body});
            auto it = replies_.find(path);
            if (it != replies_.end()) {
                reply = it->second;
                known = true;
            }
        }
        if (reply.stallSeconds > 0)
            std::this_thread::sleep_for(
                std::chrono::milliseconds(static_cast<int>(reply.stallSeconds * 1000)));
        if (reply.makeBody) reply.body = reply.makeBody();
        res.status = known ? reply.status : 404;
        res.set_content(reply.body, "text/plain");
    });
    // Binding comes before the thread starts, so the port is known to url() once the constructor
    // is done.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A server that never comes up fails the test instead of hanging it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_.is_running() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!server_.is_running()) ADD_FAILURE() << "the scripted server did not start";
}

ScriptedServer::~ScriptedServer() {
    // stop() makes listen_after_bind() return; without it join() would not end. The join has to
    // come before the members go, since the thread uses them.
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

std::string ScriptedServer::url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

void ScriptedServer::answer(const std::string& path, const std::string& body, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A new reply replaces the whole old one for the path, including its stall or body maker.
    replies_[path] = Reply{status, body, 0, {}};
}

void ScriptedServer::stall(const std::string& path, double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[path] = Reply{200, "", seconds, {}};
}

void ScriptedServer::answerWith(const std::string& path, std::function<std::string()> makeBody) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[path] = Reply{200, "", 0, std::move(makeBody)};
}

std::vector<ScriptedServer::Request> ScriptedServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
}

std::vector<std::string> ScriptedServer::bodiesOf(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const auto& r : log_)
        if (r.path == path) out.push_back(r.body);
    return out;
}

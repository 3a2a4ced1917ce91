#include "server/HttpFrontend.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "server/GameCalendar.h"
#include "server/WebPages.h"

namespace {

// Requests bigger than this are cut off by the HTTP layer; smaller ones over the configured body limit
// still get the game's refusal.
constexpr size_t kHardPayloadLimit = 65536;

const char* contentTypeFor(const std::string& name) {
    auto endsWith = [&](const char* ext) {
        std::string e(ext);
        return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    if (endsWith(".png")) return "image/png";
    if (endsWith(".plist")) return "application/xml";
    if (endsWith(".csv")) return "text/csv; charset=utf-8";
    return "application/octet-stream";
}

bool isContentPath(const std::string& path) {
    return path.rfind("/dl/", 0) == 0;
}

}  // namespace

HttpFrontend::HttpFrontend(const ServerConfig& config, const GameService& service,
                           const ContentCatalog& content, RateLimiter& limiter)
    : config_(config), service_(service), content_(content), limiter_(limiter) {
    const size_t threads = static_cast<size_t>(config_.threads);
    server_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server_.set_payload_max_length(kHardPayloadLimit);
    // Headers and body go out in separate writes; without this each answer waits for a delayed ACK.
    server_.set_tcp_nodelay(true);
    server_.set_keep_alive_timeout(config_.keepAliveSeconds);
    server_.set_keep_alive_max_count(10000);
    server_.set_read_timeout(config_.readTimeoutSeconds, 0);
    server_.set_write_timeout(config_.readTimeoutSeconds, 0);

    server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (limiter_.allow(req.remote_addr)) return httplib::Server::HandlerResponse::Unhandled;
        // A refusal body would be stored as the file by the client, so content gets a plain 429.
        if (isContentPath(req.path))
            res.status = 429;
        else
            res.set_content(GameService::kRefusal, "text/plain; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
    });

    const char* phpPattern = R"(/([A-Za-z0-9_]+\.php))";
    server_.Post(phpPattern, [this](const httplib::Request& req, httplib::Response& res) {
        auto reply = service_.answer(req.matches[1], req.body);
        if (!reply) {
            res.status = 404;
            return;
        }
        res.status = reply->status;
        res.set_content(reply->body, reply->contentType.c_str());
    });
    server_.Get(phpPattern, [](const httplib::Request& req, httplib::Response& res) {
        auto page = WebPages::page(req.matches[1]);
        if (!page) {
            res.status = 404;
            return;
        }
        res.set_content(*page, "text/html; charset=utf-8");
    });
    auto file = [this](const httplib::Request& req, httplib::Response& res) { serveFile(req, res); };
    server_.Get(R"(/dl/(.*))", file);
    server_.Post(R"(/dl/(.*))", file);
    server_.set_logger([](const httplib::Request& req, const httplib::Response& res) { log(req, res); });
}

void HttpFrontend::serveFile(const httplib::Request& req, httplib::Response& res) const {
    if (config_.maintenance) {
        res.status = 503;
        return;
    }
    std::string rest = req.matches[1];
    bool hd = rest.rfind("hd/", 0) == 0;
    std::string name = hd ? rest.substr(3) : rest;
    // The name must be one plain base name; "..", slashes and backslashes never reach the file system.
    if (!ContentCatalog::isSafeName(name)) {
        res.status = 403;
        return;
    }
    auto path = content_.filePath(hd, name);
    std::ifstream in;
    if (path) in.open(*path, std::ios::binary);
    if (!path || !in.is_open()) {
        res.status = 404;
        return;
    }
    std::ostringstream data;
    data << in.rdbuf();
    res.set_content(data.str(), contentTypeFor(name));
}

void HttpFrontend::log(const httplib::Request& req, const httplib::Response& res) {
    // The time text changes once a second; formatting it takes a process-wide time zone lock.
    thread_local std::time_t shown = -1;
    thread_local std::string when;
    std::time_t now = std::time(nullptr);
    if (now != shown) {
        when = GameCalendar::utcText(now);
        shown = now;
    }
    std::string path = req.path.substr(0, 200);
    // Decoded paths may hold line breaks; keep one request on one line.
    for (char& c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    // Only the path: bodies carry owner keys and the query string carries nothing of use. One printf is
    // one line: stdio locks the stream for the call.
    std::printf("%s %s %s %s %d %zu\n", when.c_str(), req.remote_addr.c_str(), req.method.c_str(),
                path.c_str(), res.status, res.body.size());
}

int HttpFrontend::bind(const std::string& host, int port) {
    if (port == 0) return server_.bind_to_any_port(host);
    return server_.bind_to_port(host, port) ? port : -1;
}

bool HttpFrontend::run() {
    return server_.listen_after_bind();
}

void HttpFrontend::stop() {
    server_.stop();
}

#pragma once

#include <httplib.h>

#include <string>

#include "server/ContentCatalog.h"
#include "server/GameService.h"
#include "server/RateLimiter.h"
#include "server/ServerConfig.h"

// HTTP/1.1 with keep-alive in front of the game service: routes, the rate limit, content files and one
// log line per request on standard output.
class HttpFrontend {
public:
    HttpFrontend(const ServerConfig& config, const GameService& service, const ContentCatalog& content,
                 RateLimiter& limiter);

    // The bound port (a free one when `port` is 0), or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); requests in progress are finished first.
    bool run();
    // Any thread may call it.
    void stop();

private:
    void serveFile(const httplib::Request& req, httplib::Response& res) const;
    static void log(const httplib::Request& req, const httplib::Response& res);

    const ServerConfig& config_;
    const GameService& service_;
    const ContentCatalog& content_;
    RateLimiter& limiter_;
    httplib::Server server_;
};

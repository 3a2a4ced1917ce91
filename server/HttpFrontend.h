#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/ConnectionSettings.h"
#include "server/ContentCatalog.h"
#include "server/EventLoop.h"
#include "server/GameService.h"
#include "server/HttpHandler.h"
#include "server/Metrics.h"
#include "server/OperatorEndpoints.h"
#include "server/RateLimiter.h"
#include "server/ServerConfig.h"
#include "server/UniqueFd.h"

// HTTP/1.1 with keep-alive in front of the game service: routes, the rate limit, content files and one
// log line per request on standard output. Connections are served by a few event loops; game requests,
// which touch the database, run on the configured number of worker threads.
class HttpFrontend : public HttpHandler {
public:
    HttpFrontend(const ServerConfig& config, const GameService& service, const ContentCatalog& content,
                 RateLimiter& limiter, Metrics& metrics, const OperatorEndpoints& operatorEndpoints);

    // The bound port (a free one when `port` is 0), or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); requests in progress are finished first, within the grace time.
    bool run();
    // Any thread may call it.
    void stop();

    std::optional<HttpResponse> answerAtOnce(const HttpRequest& request, const std::string& peer) override;
    bool answerLater(const HttpRequest& request, const std::string& peer,
                     std::function<void(HttpResponse)> done) override;
    HttpResponse answer(const HttpRequest& request, const std::string& peer) override;
    void refused(const HttpRequest& partial, const std::string& peer, int status) override;

private:
    using Clock = std::chrono::steady_clock;
    bool blocks(const HttpRequest& request) const;
    // The rate limit's answer to a request over it, with its log line written.
    HttpResponse limited(const HttpRequest& request, const std::string& peer);
    HttpResponse logged(const HttpRequest& request, const std::string& peer, HttpResponse response,
                        Clock::time_point started);
    HttpResponse route(const HttpRequest& request) const;
    HttpResponse serveFile(const std::string& rest) const;
    void count(const HttpRequest& request, const HttpResponse& response, double seconds);

    const ServerConfig& config_;
    const GameService& service_;
    const ContentCatalog& content_;
    RateLimiter& limiter_;
    Metrics& metrics_;
    const OperatorEndpoints& operatorEndpoints_;
    ConnectionSettings settings_;
    UniqueFd listen_;
    std::atomic<int> open_{0};
    std::mutex loopsMutex_;
    bool stopRequested_ = false;
    std::vector<std::unique_ptr<EventLoop>> loops_;
    // Answers being made in the background: the loops they go to must outlive them.
    std::mutex laterMutex_;
    std::condition_variable laterDone_;
    int later_ = 0;
};

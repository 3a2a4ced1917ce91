#pragma once

#include <string>

#include "server/HttpRequest.h"
#include "server/HttpResponse.h"
#include "server/Metrics.h"
#include "server/Storage.h"

// /metrics for the operator's scraper and /healthz for the balancer's health check: answers that
// players never need, so a balancer's public side does not pass them on. /healthz asks the database.
class OperatorEndpoints {
public:
    OperatorEndpoints(const Metrics& metrics, Storage& storage) : metrics_(metrics), storage_(storage) {}

    static bool handles(const std::string& path);
    // The endpoint's name for the request counts ("metrics", "healthz").
    static std::string name(const std::string& path) { return path.substr(1); }
    HttpResponse answer(const HttpRequest& request) const;

private:
    const Metrics& metrics_;
    Storage& storage_;
};

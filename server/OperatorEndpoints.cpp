/*
 * Answers the two operator paths from the metrics and the storage. Callers should ask handles()
 * first, since answer() treats every path other than /metrics as the health check.
 */
#include "server/OperatorEndpoints.h"

#include "server/StorageErrors.h"

namespace {

constexpr const char* kMetricsPath = "/metrics";
constexpr const char* kHealthPath = "/healthz";

}  // namespace

bool OperatorEndpoints::handles(const std::string& path) {
    return path == kMetricsPath || path == kHealthPath;
}

HttpResponse OperatorEndpoints::answer(const HttpRequest& request) const {
    HttpResponse response;
    // Like every other path, only the methods it serves are found.
    if (request.method != "GET" && request.method != "HEAD") {
        response.status = 404;
        return response;
    }
    // HEAD gets the same body as GET here, so both announce the same length.
    response.contentType = "text/plain; charset=utf-8";
    if (request.path == kMetricsPath) {
        response.contentType = "text/plain; version=0.0.4; charset=utf-8";
        response.body = metrics_.text(storage_.load(), StorageErrors::total());
    } else if (storage_.reachable()) {
        response.body = "ok\n";
    } else {
        response.status = 503;
        response.body = "database unreachable\n";
    }
    return response;
}

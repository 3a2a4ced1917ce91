/*
 * Builds the status line and header lines of a response as one string; the body or file is not
 * included and has to be sent after it.
 */
#include "server/HttpResponse.h"

namespace {

const char* reasonFor(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 413:
            return "Payload Too Large";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 503:
            return "Service Unavailable";
        // Any status without a case keeps its number but reads "Internal Server Error", so a new
        // status needs its own case.
        default:
            return "Internal Server Error";
    }
}

}  // namespace

std::string HttpResponse::head(bool keepAlive, int keepAliveSeconds) const {
    // Header lines in name order, as the clients have always seen them.
    std::string out = "HTTP/1.1 " + std::to_string(status) + " " + reasonFor(status) + "\r\n";
    if (!keepAlive) out += "Connection: close\r\n";
    // With a file set, this is fileBytes and the size of body is ignored.
    out += "Content-Length: " + std::to_string(bodyBytes()) + "\r\n";
    if (!contentType.empty()) out += "Content-Type: " + contentType + "\r\n";
    if (keepAlive) out += "Keep-Alive: timeout=" + std::to_string(keepAliveSeconds) + ", max=10000\r\n";
    for (const auto& [name, value] : fields) out += name + ": " + value + "\r\n";
    out += "\r\n";
    return out;
}

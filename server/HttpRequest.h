#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One parsed HTTP/1.x request with its whole body.
struct HttpRequest {
    std::string method;
    std::string target;  // as sent
    std::string path;    // percent-decoded, without the query
    int minorVersion = 1;
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    std::string body;
    bool keepAlive = true;
    bool expectsContinue = false;

    const std::string* header(std::string_view lowerName) const {
        for (const auto& h : headers)
            if (h.first == lowerName) return &h.second;
        return nullptr;
    }
};

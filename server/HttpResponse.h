#pragma once

#include <string>
#include <utility>
#include <vector>

#include "server/UniqueFd.h"

// An answer: a body in memory, or a file streamed from disk.
struct HttpResponse {
    int status = 200;
    std::string contentType;  // empty: no Content-Type line
    std::string body;
    UniqueFd file;
    size_t fileBytes = 0;
    // Further header lines (names that sort after the standard ones), in order.
    std::vector<std::pair<std::string, std::string>> fields;

    size_t bodyBytes() const { return file ? fileBytes : body.size(); }
    // Status line and header lines up to the blank line.
    std::string head(bool keepAlive, int keepAliveSeconds) const;
};

#pragma once

#include <cstddef>

#include "server/HttpRequestParser.h"

// The limits every connection runs under.
struct ConnectionSettings {
    HttpRequestParser::Limits limits;
    int headerTimeoutSeconds = 5;   // the whole header, from its first byte
    int readTimeoutSeconds = 5;     // body: this plus one second per KiB; answers: without progress
    int keepAliveSeconds = 5;       // idle between requests
    int shutdownGraceSeconds = 10;  // after SIGTERM, for requests still coming in or going out
    int maxConnections = 4096;      // beyond this new connections are closed at once
    int maxRequestsPerConnection = 10000;
};

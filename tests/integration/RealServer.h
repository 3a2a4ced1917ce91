#pragma once

#include <string>
#include <vector>

#include "tests/support/BirdsServer.h"

// birds-server with the generated content and a database in `folder` that outlives restarts of the
// server (start() again after stop() with other settings).
class RealServer {
public:
    explicit RealServer(const std::string& folder) : folder_(folder) {}

    // Starts with these settings ("key = value" lines); false when it did not report its address.
    bool start(const std::string& configText = "");
    void stop() { process_.stop(); }
    // "http://127.0.0.1:PORT/".
    std::string url() const { return process_.url(); }
    std::vector<std::string> logLines() const { return process_.logLines(); }

private:
    std::string folder_;
    BirdsServer process_;
};

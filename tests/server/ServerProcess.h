#pragma once

#include <httplib.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/BirdsServer.h"
#include "tests/support/TempDir.h"

// The server tests' birds-server: its own database (see TestDatabase), the fixture content and the
// given settings, started on construction.
class ServerProcess {
public:
    // `prepare` gets the --db argument before the server starts on it (to lay down an older database).
    explicit ServerProcess(const std::string& configText,
                           const std::function<void(const std::string& db)>& prepare = {});

    bool started() const { return process_.started(); }
    int port() const { return process_.port(); }
    long memoryKiB(const std::string& field) const { return process_.memoryKiB(field); }
    const std::string& dbPath() const { return dbPath_; }
    // The --db argument the server runs on.
    const std::string& db() const { return db_; }
    // A keep-alive client for this server; one per thread.
    httplib::Client client() const;
    // POSTs a body; returns the answer body, or "<status NNN>" when the status is not 200.
    std::string post(const std::string& path, const std::string& body) const;
    int stop() { return process_.stop(); }
    // SIGKILL, as a crash would end it.
    void crash() { process_.crash(); }
    std::vector<std::string> logLines() const { return process_.logLines(); }

    // The key every fixture owner registers with (128 bits of hex).
    static std::string keyFor(int n);

private:
    TempDir dir_{"birds-server-test"};
    std::string dbPath_;
    std::string db_;
    BirdsServer process_;
};

// Writes the small content folder the server tests run on; returns the bytes of the binary picture.
std::string writeFixtureContent(const std::string& dir);

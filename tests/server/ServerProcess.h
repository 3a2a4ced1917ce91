#pragma once

#include <httplib.h>
#include <sys/types.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A scratch folder removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    void write(const std::string& relative, const std::string& data) const;

private:
    std::string path_;
};

// The real birds-server binary on a free loopback port, with its own database, the fixture content and
// the given settings. Its standard output is collected so tests can read the log.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& configText);
    ~ServerProcess();

    bool started() const { return port_ > 0; }
    int port() const { return port_; }
    // A field of /proc/<pid>/status in KiB ("VmHWM", "VmRSS"), or -1.
    long memoryKiB(const std::string& field) const;
    const std::string& dbPath() const { return dbPath_; }
    // The --db argument the server runs on (see TestDatabase).
    const std::string& db() const { return db_; }
    // A keep-alive client for this server; one per thread.
    httplib::Client client() const;
    // POSTs a body; returns the answer body, or "<status NNN>" when the status is not 200.
    std::string post(const std::string& path, const std::string& body) const;
    // SIGTERM, then the exit code (or -1 when it did not end on its own within a few seconds).
    int stop();
    std::vector<std::string> logLines() const;

    // The key every fixture owner registers with (128 bits of hex).
    static std::string keyFor(int n);

private:
    bool readLine(std::string& line);

    TempDir dir_;
    std::string dbPath_;
    std::string db_;
    pid_t pid_ = -1;
    int port_ = 0;
    int outFd_ = -1;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::string pending_;
};

// Writes the small content folder the server tests run on; returns the bytes of the binary picture.
std::string writeFixtureContent(const std::string& dir);

#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// A loopback peer between the game and the real server that passes every POST on and can spoil the
// answers of chosen paths (cut bodies with a matching length, wrong types, refusals), as a faulty
// network or a broken cache would.
class FaultyProxy {
public:
    struct Answer {
        int status = 0;
        std::string body;
        std::string contentType;
        // Headers of the server's answer, passed on unless a fault removes them.
        std::multimap<std::string, std::string> headers;
    };
    using Fault = std::function<void(Answer&)>;
    // Sees each request's body and the answer given for it, faults applied (on the proxy's threads).
    using Observer =
        std::function<void(const std::string& path, const std::string& body, const Answer& given)>;

    FaultyProxy();
    ~FaultyProxy();

    // "http://127.0.0.1:PORT/".
    std::string url() const;
    // The server every request goes on to ("http://127.0.0.1:PORT/").
    void forwardTo(const std::string& upstreamUrl);
    // Spoils every answer of the path (below the base address, without the query).
    void spoil(const std::string& path, Fault fault);
    void heal(const std::string& path);
    void healAll();
    // Changes every answer of the path before any fault spoils it; healing keeps it.
    void rewrite(const std::string& path, Fault change);
    // Requests that arrived for the path.
    int count(const std::string& path) const;
    void observe(Observer observer);

    // Common faults.
    static void cutInHalf(Answer& a) { a.body.resize(a.body.size() / 2); }
    static void refuse(Answer& a) {
        a.status = 503;
        a.body.clear();
    }

private:
    httplib::Server server_;
    std::thread thread_;
    std::atomic<int> upstreamPort_{0};
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Fault> faults_;
    std::map<std::string, Fault> rewrites_;
    std::map<std::string, int> counts_;
    Observer observer_;
};

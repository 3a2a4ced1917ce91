#pragma once

#include <httplib.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A stand-in peer on a loopback port for answers the real game server never gives (error pages,
// broken fields, a silent peer). Every POST is logged; unknown paths answer 404.
class ScriptedServer {
public:
    struct Request {
        std::string path;
        std::string body;
    };

    ScriptedServer();
    ~ScriptedServer();

    // "http://127.0.0.1:PORT/".
    std::string url() const;
    void answer(const std::string& path, const std::string& body, int status = 200);
    // The body is made when the request arrives (on the server's thread, while the driver waits for it).
    void answerWith(const std::string& path, std::function<std::string()> makeBody);
    // The path gets no answer for `seconds` (real time), then an empty one.
    void stall(const std::string& path, double seconds);
    std::vector<Request> requests() const;
    // Requests to one path, in order.
    std::vector<std::string> bodiesOf(const std::string& path) const;

private:
    struct Reply {
        int status = 200;
        std::string body;
        double stallSeconds = 0;
        std::function<std::string()> makeBody;
    };

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<Request> log_;
};

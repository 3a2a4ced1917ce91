// Clients that misbehave the way an attacker's would, for run.sh:
//   hold PORT SLOW IDLE SECONDS   SLOW connections sending a header byte a second (reopened when cut) and
//                                 IDLE connections sending nothing, for SECONDS
//   flood PORT chunked|unframed|header MEGABYTES   one endless request; prints the status and bytes sent
//   ranges PORT PATH COUNT        one GET with COUNT byte ranges; prints the answer's size
//   burst PORT COUNT              COUNT new connections at once, one request each; prints how many answered
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/server/Loopback.h"

namespace {

using Clock = std::chrono::steady_clock;

bool sendAll(int fd, const std::string& data) {
    size_t at = 0;
    while (at < data.size()) {
        ssize_t n = send(fd, data.data() + at, data.size() - at, MSG_NOSIGNAL);
        if (n <= 0) return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

// Everything the server sends until it closes or `seconds` of silence pass.
std::string readAnswer(int fd, int seconds) {
    std::string got;
    char buffer[65536];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, seconds * 1000) <= 0) return got;
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return got;
        got.append(buffer, static_cast<size_t>(n));
    }
}

bool isClosed(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return false;
    char buffer[4096];
    return recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0;
}

int hold(int port, int slow, int idle, int seconds) {
    const std::string header = "POST /stage_ranking.php HTTP/1.1\r\nHost: bench\r\nX-Slow: ";
    std::vector<int> slowFds(static_cast<size_t>(slow), -1), idleFds;
    std::vector<size_t> sentBytes(slowFds.size(), 0);
    for (int i = 0; i < idle; ++i) idleFds.push_back(connectToLoopback(port));
    long reopened = 0;
    auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        for (size_t i = 0; i < slowFds.size(); ++i) {
            if (slowFds[i] >= 0 && isClosed(slowFds[i])) {
                close(slowFds[i]);
                slowFds[i] = -1;
                ++reopened;
            }
            if (slowFds[i] < 0) {
                slowFds[i] = connectToLoopback(port);
                sentBytes[i] = 0;
            }
            size_t at = sentBytes[i]++;
            if (slowFds[i] >= 0) send(slowFds[i], at < header.size() ? &header[at] : "a", 1, MSG_NOSIGNAL);
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    int idleOpen = 0;
    for (int fd : idleFds) idleOpen += fd >= 0 && !isClosed(fd) ? 1 : 0;
    std::printf("held slow %d (reopened %ld times) idle %d (%d still open)\n", slow, reopened, idle,
                idleOpen);
    return 0;
}

int flood(int port, const std::string& kind, long megabytes) {
    int fd = connectToLoopback(port);
    if (fd < 0) return 1;
    std::string head = "POST /reg_record.php HTTP/1.1\r\nHost: bench\r\n";
    std::string piece;
    if (kind == "chunked") {
        head += "Transfer-Encoding: chunked\r\n\r\n";
        piece = "10000\r\n" + std::string(0x10000, 'a') + "\r\n";
    } else if (kind == "unframed") {
        head += "\r\n";
        piece = std::string(0x10000, 'a');
    } else {
        piece = "X-Flood: " + std::string(8000, 'h') + "\r\n";
    }
    sendAll(fd, head);
    const long total = megabytes << 20;
    long sent = 0;
    std::string answer;
    char buffer[65536];
    // Sends until the server closes; what it answers meanwhile is kept.
    while (sent < total) {
        pollfd p{fd, POLLIN | POLLOUT, 0};
        if (poll(&p, 1, 10000) <= 0) break;
        if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
            ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0) break;
            answer.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (!sendAll(fd, piece)) break;
        sent += static_cast<long>(piece.size());
    }
    answer += readAnswer(fd, 10);
    close(fd);
    std::string statuses;
    for (size_t at = answer.find("HTTP/1.1 "); at != std::string::npos; at = answer.find("HTTP/1.1 ", at + 1))
        statuses.append(statuses.empty() ? "" : "+").append(answer, at + 9, 3);
    std::printf("flood %s sent %ld bytes answered %s\n", kind.c_str(), sent,
                statuses.empty() ? "nothing" : statuses.c_str());
    return 0;
}

int ranges(int port, const std::string& path, int count) {
    int fd = connectToLoopback(port);
    if (fd < 0) return 1;
    std::string list = "bytes=0-";
    for (int i = 1; i < count; ++i) list += ",0-";
    sendAll(fd,
            "GET " + path + " HTTP/1.1\r\nHost: bench\r\nRange: " + list + "\r\nConnection: close\r\n\r\n");
    std::string answer = readAnswer(fd, 30);
    close(fd);
    std::printf("ranges %d request %zu bytes answer %zu bytes status %s\n", count, list.size() + 64,
                answer.size(), answer.size() > 12 ? answer.substr(9, 3).c_str() : "none");
    return 0;
}

int burst(int port, int count) {
    std::vector<int> fds;
    for (int i = 0; i < count; ++i) fds.push_back(connectToLoopback(port));
    const std::string request =
        "POST /datadl.php HTTP/1.1\r\nHost: bench\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    for (int fd : fds)
        if (fd >= 0) sendAll(fd, request);
    int answered = 0;
    for (int fd : fds) {
        if (fd < 0) continue;
        answered += readAnswer(fd, 10).rfind("HTTP/1.1 200", 0) == 0 ? 1 : 0;
        close(fd);
    }
    std::printf("burst %d answered %d\n", count, answered);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "hold" && argc == 6)
        return hold(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    if (mode == "flood" && argc == 5) return flood(std::atoi(argv[2]), argv[3], std::atol(argv[4]));
    if (mode == "ranges" && argc == 5) return ranges(std::atoi(argv[2]), argv[3], std::atoi(argv[4]));
    if (mode == "burst" && argc == 4) return burst(std::atoi(argv[2]), std::atoi(argv[3]));
    std::fprintf(stderr, "usage: bench_server_abuse hold|flood|ranges|burst ... (see the source)\n");
    return 2;
}

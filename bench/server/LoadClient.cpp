// Keep-alive load on one loopback port, for the benchmark scripts:
//   PORT SECONDS CONNECTIONS THREADS get PATH   GETs of PATH
//   PORT SECONDS CONNECTIONS THREADS upload     record uploads of random owners 1..$BENCH_OWNERS
// Unlike a load tool that stops at the deadline with requests in flight, each connection sends nothing
// new after SECONDS and waits for the answer it is owed, so every upload sent is counted: acknowledged
// (200 and a bare number), refused (any other answer) or unanswered (the connection broke first).
// Prints wrk's "Requests/sec:" (answers within SECONDS) and "99%" latency lines, then the counts.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/server/Loopback.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kLongestWait = std::chrono::seconds(30);

struct Options {
    int port = 0;
    double seconds = 0;
    int connections = 0;
    int threads = 0;
    bool upload = false;
    std::string path;
    long owners = 100000;
};

struct Counts {
    long inTime = 0;  // answers that came before the deadline
    long acknowledged = 0;
    long refused = 0;
    long unanswered = 0;
    std::vector<uint32_t> latencyUs;
};

class Requests {
public:
    Requests(const Options& options, unsigned seed) : options_(options), random_(seed) {}

    std::string next() {
        if (!options_.upload) return "GET " + options_.path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        long owner = pick(1, options_.owners);
        long shipment = pick(0, 7);
        long point = shipment * pick(10, 99);
        char body[256];
        int length = std::snprintf(body, sizeof body,
                                   "&area_no=%ld&stage_no=%ld&point=%ld&shipment=%ld&point_record=%ld"
                                   "&shipment_record=%ld&status_info=2&ownerNo=%ld&key=%032lx",
                                   pick(1, 6), pick(1, 10), point, shipment, point, shipment, owner, owner);
        char head[160];
        std::snprintf(head, sizeof head,
                      "POST /reg_record.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                      "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: %d\r\n\r\n",
                      length);
        return std::string(head) + body;
    }

private:
    long pick(long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(random_); }
    const Options& options_;
    std::mt19937_64 random_;
};

struct Connection {
    int fd = -1;
    std::string out;
    size_t sent = 0;
    std::string in;
    Clock::time_point started;
    bool waiting = false;  // a request is out and its answer is owed
};

int connectTo(int port) {
    int fd = connectToLoopback(port);
    int one = 1;
    if (fd >= 0) setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// The length of the whole answer at the start of `in` (head and body), or 0 while it is incomplete.
size_t answerLength(const std::string& in, size_t& bodyAt, bool& closes) {
    size_t headEnd = in.find("\r\n\r\n");
    if (headEnd == std::string::npos) return 0;
    bodyAt = headEnd + 4;
    std::string head = in.substr(0, headEnd);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char ch) { return std::tolower(ch); });
    closes = head.find("\r\nconnection: close") != std::string::npos;
    size_t field = head.find("\r\ncontent-length:");
    size_t bodyBytes = field == std::string::npos ? 0 : std::strtoul(head.c_str() + field + 17, nullptr, 10);
    return in.size() >= bodyAt + bodyBytes ? bodyAt + bodyBytes : 0;
}

bool acknowledged(const std::string& in, size_t bodyAt, size_t length) {
    if (in.compare(0, 12, "HTTP/1.1 200") != 0 || length == bodyAt) return false;
    for (size_t i = bodyAt; i < length; ++i)
        if (in[i] < '0' || in[i] > '9') return false;
    return true;
}

class LoadThread {
public:
    LoadThread(const Options& options, int connections, unsigned seed, Clock::time_point deadline)
        : options_(options), requests_(options, seed), deadline_(deadline), connections_(connections) {}

    void run() {
        epoll_ = epoll_create1(EPOLL_CLOEXEC);
        for (auto& c : connections_) open(c);
        std::vector<epoll_event> events(connections_.size());
        while (live_ > 0) {
            int n = epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), 100);
            for (int i = 0; i < n; ++i) onEvent(connections_[events[static_cast<size_t>(i)].data.u32]);
            // A server that hangs must not hang the benchmark: what it still owes then counts as unanswered.
            if (Clock::now() > deadline_ + kLongestWait)
                for (auto& c : connections_)
                    if (c.fd >= 0) drop(c);
        }
        close(epoll_);
    }

    Counts counts;

private:
    void open(Connection& c) {
        c.fd = Clock::now() < deadline_ ? connectTo(options_.port) : -1;
        if (c.fd < 0) return;
        ++live_;
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u32 = static_cast<uint32_t>(&c - connections_.data());
        epoll_ctl(epoll_, EPOLL_CTL_ADD, c.fd, &ev);
        c.in.clear();
        sendNext(c);
    }

    void drop(Connection& c) {
        if (c.waiting) ++counts.unanswered;
        c.waiting = false;
        close(c.fd);
        c.fd = -1;
        --live_;
    }

    void sendNext(Connection& c) {
        if (Clock::now() >= deadline_) return drop(c);
        c.out = requests_.next();
        c.sent = 0;
        c.started = Clock::now();
        c.waiting = true;
        while (c.sent < c.out.size()) {
            ssize_t n = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
            if (n <= 0) return drop(c);
            c.sent += static_cast<size_t>(n);
        }
    }

    void onEvent(Connection& c) {
        char buffer[16384];
        ssize_t n = recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (n <= 0) return drop(c);
        c.in.append(buffer, static_cast<size_t>(n));
        size_t bodyAt = 0;
        bool closes = false;
        size_t length = answerLength(c.in, bodyAt, closes);
        if (length == 0) return;
        auto now = Clock::now();
        c.waiting = false;
        if (now < deadline_) {
            ++counts.inTime;
            counts.latencyUs.push_back(static_cast<uint32_t>(
                std::chrono::duration_cast<std::chrono::microseconds>(now - c.started).count()));
        }
        if (options_.upload) ++(acknowledged(c.in, bodyAt, length) ? counts.acknowledged : counts.refused);
        c.in.erase(0, length);
        if (!closes) return sendNext(c);
        // The server ends a connection after so many requests: go on with a new one.
        drop(c);
        open(c);
    }

    const Options& options_;
    Requests requests_;
    Clock::time_point deadline_;
    std::vector<Connection> connections_;
    int epoll_ = -1;
    int live_ = 0;
};

bool parse(int argc, char** argv, Options& o) {
    if (argc < 6) return false;
    o.port = std::atoi(argv[1]);
    o.seconds = std::atof(argv[2]);
    o.connections = std::atoi(argv[3]);
    o.threads = std::atoi(argv[4]);
    std::string kind = argv[5];
    o.upload = kind == "upload";
    if (kind == "get" && argc == 7) o.path = argv[6];
    if (const char* owners = std::getenv("BENCH_OWNERS")) o.owners = std::atol(owners);
    return o.port > 0 && o.seconds > 0 && o.connections > 0 && o.threads > 0 && o.owners > 0 &&
           (o.upload || !o.path.empty());
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s PORT SECONDS CONNECTIONS THREADS get PATH | upload\n", argv[0]);
        return 2;
    }
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(options.seconds));
    std::vector<std::unique_ptr<LoadThread>> loads;
    for (int t = 0; t < options.threads; ++t) {
        int share =
            options.connections / options.threads + (t < options.connections % options.threads ? 1 : 0);
        loads.push_back(
            std::make_unique<LoadThread>(options, share, 7919u * static_cast<unsigned>(t + 1), deadline));
    }
    std::vector<std::thread> threads;
    for (auto& load : loads) threads.emplace_back([&load] { load->run(); });
    for (auto& t : threads) t.join();

    Counts all;
    for (auto& load : loads) {
        all.inTime += load->counts.inTime;
        all.acknowledged += load->counts.acknowledged;
        all.refused += load->counts.refused;
        all.unanswered += load->counts.unanswered;
        all.latencyUs.insert(all.latencyUs.end(), load->counts.latencyUs.begin(),
                             load->counts.latencyUs.end());
    }
    std::sort(all.latencyUs.begin(), all.latencyUs.end());
    double p99 = all.latencyUs.empty() ? 0 : all.latencyUs[all.latencyUs.size() * 99 / 100] / 1000.0;
    std::printf("Requests/sec: %.2f\n", static_cast<double>(all.inTime) / options.seconds);
    std::printf("     99%% %.3fms\n", p99);
    if (options.upload)
        std::printf("acknowledged %ld\nrefused %ld\nunanswered %ld\n", all.acknowledged, all.refused,
                    all.unanswered);
    return 0;
}

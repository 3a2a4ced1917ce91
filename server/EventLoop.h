#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/ConnectionSettings.h"
#include "server/HttpHandler.h"
#include "server/HttpRequestParser.h"
#include "server/UniqueFd.h"
#include "server/WorkerPool.h"

// One thread's share of the connections: non-blocking sockets on epoll, so an open connection costs its
// buffers, never a thread. Requests that may block go to the worker pool; their connection waits
// unwatched meanwhile, and so does one whose answer the handler makes in the background (an upload the
// store writes). The thread that has the answer sends it itself when the socket takes it whole and
// watches the connection again, so the loop is not woken for it; otherwise the loop writes what is left.
class EventLoop {
public:
    EventLoop(int listenFd, const ConnectionSettings& settings, HttpHandler& handler, WorkerPool& workers,
              std::atomic<int>& openConnections);
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // Serves until stop() and the connections it leaves are done or cut at the grace deadline.
    void run();
    // Any thread may call it.
    void stop();

private:
    using Clock = std::chrono::steady_clock;
    struct Connection;
    // An answer made on a worker, with what the worker could send of it.
    struct Finished {
        Connection* connection;
        std::string out;
        size_t sent = 0;
        UniqueFd file;
        size_t fileBytes = 0;
        bool closeAfter = false;
        bool watchedAgain = false;
    };

    void acceptNew();
    void onEvent(Connection& c, uint32_t events);
    bool pump(Connection& c);
    void noteProgress(Connection& c);
    bool dispatch(Connection& c);
    bool refuse(Connection& c, int status);
    bool respond(Connection& c, HttpResponse response, bool headOnly);
    bool startWriting(Connection& c, std::string out, size_t sent, UniqueFd file, size_t fileBytes);
    // Hands an answer made on another thread to the loop; with `sendHere`, after sending what the socket
    // takes of it at once. Background answers are sent by the loop: the thread that made them (the
    // store's single writer) has better things to do than system calls.
    void deliver(Connection& c, HttpResponse response, bool headOnly, bool sendHere);
    bool writeOut(Connection& c);
    void linger(Connection& c);
    void close(Connection& c);
    void watch(Connection& c, uint32_t events);
    void takeFinished();
    void beginStop();
    void sweep();
    void wake();

    int listenFd_;
    const ConnectionSettings& settings_;
    HttpHandler& handler_;
    WorkerPool& workers_;
    std::atomic<int>& open_;
    UniqueFd epoll_;
    UniqueFd wake_;
    std::unordered_map<uint64_t, std::unique_ptr<Connection>> connections_;
    uint64_t nextId_ = 2;
    Clock::time_point now_;
    Clock::time_point lastSweep_;
    bool listening_ = false;
    Clock::time_point acceptPausedUntil_;
    long refusedConnections_ = 0;
    std::atomic<bool> stopRequested_{false};
    bool stopping_ = false;
    size_t working_ = 0;  // connections whose request is on a worker
    Clock::time_point graceEnd_;
    std::mutex finishedMutex_;
    std::vector<Finished> finished_;
    bool wakeQueued_ = false;  // the loop has been woken for news it has not taken yet
    std::array<char, 65536> buffer_;
};

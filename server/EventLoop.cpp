/*
 * Serves HTTP connections with epoll on the thread that calls run(), and leaves longer work to
 * other threads. pump() reads and parses; dispatch() then answers at once or parks the connection
 * in Working while the answer is made elsewhere. deliver() brings that answer back through
 * finished_, which takeFinished() empties on the loop thread. deliver() only reads the connection;
 * its state changes on the loop thread. When pump(), dispatch() or the writing functions return
 * false, the connection may be gone and the caller must not touch it.
 */
#include "server/EventLoop.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/sendfile.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>

namespace {

// Connection ids travel in the same epoll field, so nextId_ must not hand out these two values.
constexpr uint64_t kListenTag = 0;
constexpr uint64_t kWakeTag = 1;
constexpr auto kTick = std::chrono::milliseconds(100);
// After a refusal or a last answer the rest of what the client sends is read and dropped for a while:
// closing with unread bytes would reset the connection and could take the answer with it.
constexpr auto kLinger = std::chrono::seconds(2);
constexpr size_t kSendfileBytes = 1 << 20;
constexpr size_t kKeptBufferBytes = 65536;
const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";

std::string peerText(const sockaddr_storage& addr) {
    char text[INET6_ADDRSTRLEN] = "";
    if (addr.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(addr).sin_addr, text, sizeof text);
    else if (addr.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(addr).sin6_addr, text, sizeof text);
    return text;
}

// Reads errno, so it has to come right after the failed call.
bool wouldBlock() {
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

}  // namespace

// Held by unique_ptr, so its address stays put while tasks on other threads keep a reference to
// it.
struct EventLoop::Connection {
    Connection(uint64_t id_, int fd_, std::string peer_, const HttpRequestParser::Limits& limits)
        : id(id_), fd(fd_), peer(std::move(peer_)), parser(limits) {}

    enum class Phase { Reading, Working, Writing, Lingering };

    uint64_t id;
    UniqueFd fd;
    std::string peer;
    HttpRequestParser parser;
    std::string pending;  // read but not yet parsed: the start of a pipelined request
    size_t pendingAt = 0;
    Phase phase = Phase::Reading;
    bool requestStarted = false;
    bool headerSeen = false;
    bool peerClosed = false;
    bool closeAfter = false;
    int requests = 0;
    std::string out;
    size_t outAt = 0;
    UniqueFd file;
    off_t fileAt = 0;
    size_t fileLeft = 0;
    // What it limits changes with the phase: idle time, header, body, write progress or lingering.
    // Working ignores it.
    Clock::time_point deadline;
    uint32_t watched = 0;  // 0: not in the epoll set
};

EventLoop::EventLoop(int listenFd, const ConnectionSettings& settings, HttpHandler& handler,
                     WorkerPool& workers, std::atomic<int>& openConnections)
    : listenFd_(listenFd),
      settings_(settings),
      handler_(handler),
      workers_(workers),
      open_(openConnections),
      epoll_(epoll_create1(EPOLL_CLOEXEC)),
      wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = kWakeTag;
    epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, wake_.get(), &ev);
}

// Connections still on a worker at the grace deadline are left in the map; their share of the
// common count is given back here.
EventLoop::~EventLoop() {
    open_.fetch_sub(static_cast<int>(connections_.size()));
}

void EventLoop::stop() {
    // Set before the wake-up, so that the woken loop finds it.
    stopRequested_ = true;
    wake();
}

void EventLoop::wake() {
    uint64_t one = 1;
    ssize_t n = write(wake_.get(), &one, sizeof one);
    (void)n;
}

void EventLoop::run() {
    now_ = Clock::now();
    lastSweep_ = now_;
    std::array<epoll_event, 256> events;
    for (;;) {
        // This is also the way back after acceptNew() paused. An add that fails is tried again in
        // the next round.
        if (!listening_ && !stopping_ && now_ >= acceptPausedUntil_) {
            epoll_event ev{};
            // Only one loop wakes for each new connection.
            ev.events = EPOLLIN | EPOLLEXCLUSIVE;
            ev.data.u64 = kListenTag;
            listening_ = epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, listenFd_, &ev) == 0;
        }
        // The timeout keeps deadlines, the accept pause and news queued without a wake-up moving
        // when no event comes.
        int n = epoll_wait(epoll_.get(), events.data(), static_cast<int>(events.size()),
                           static_cast<int>(kTick.count()));
        now_ = Clock::now();
        for (int i = 0; i < n; ++i) {
            // Events carry an id, not a pointer: if an earlier event of the batch closed the
            // connection, the lookup finds nothing.
            uint64_t tag = events[static_cast<size_t>(i)].data.u64;
            if (tag == kListenTag) {
                acceptNew();
            } else if (tag == kWakeTag) {
                uint64_t count = 0;
                // Reading resets the eventfd; otherwise it would stay readable and epoll_wait
                // would return at once from then on.
                ssize_t r = read(wake_.get(), &count, sizeof count);
                (void)r;
            } else if (auto it = connections_.find(tag); it != connections_.end()) {
                onEvent(*it->second, events[static_cast<size_t>(i)].events);
            }
        }
        takeFinished();
        if (stopRequested_ && !stopping_) beginStop();
        if (now_ - lastSweep_ >= kTick) sweep();
        // What is still on a worker at the grace deadline is closed when the loop goes, after the workers.
        if (stopping_ && (connections_.empty() || (now_ >= graceEnd_ && connections_.size() == working_)))
            return;
    }
}

void EventLoop::acceptNew() {
    // A few at a time, so that a burst of new connections does not starve the open ones.
    for (int i = 0; i < 64; ++i) {
        sockaddr_storage addr{};
        socklen_t length = sizeof addr;
        int fd =
            accept4(listenFd_, reinterpret_cast<sockaddr*>(&addr), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (wouldBlock()) return;
            // Out of descriptors or memory: the listening socket would stay readable and spin the loop.
            epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, listenFd_, nullptr);
            // run() adds the socket back after the pause; until then new clients wait in the
            // listen queue.
            listening_ = false;
            acceptPausedUntil_ = now_ + kTick;
            return;
        }
        // Counted first and compared after, so loops sharing the counter cannot pass the limit
        // together. With a limit of 4096, an old value of 4095 gets in as the last and 4096 is
        // turned away.
        if (open_.fetch_add(1) >= settings_.maxConnections) {
            open_.fetch_sub(1);
            ::close(fd);
            ++refusedConnections_;
            continue;
        }
        int one = 1;
        // Small answers leave without waiting for earlier data to be acknowledged. writeOut()
        // joins head and file itself with MSG_MORE.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto c = std::make_unique<Connection>(nextId_++, fd, peerText(addr), settings_.limits);
        c->deadline = now_ + std::chrono::seconds(settings_.keepAliveSeconds);
        Connection& added = *c;
        connections_.emplace(added.id, std::move(c));
        watch(added, EPOLLIN);
    }
}

void EventLoop::onEvent(Connection& c, uint32_t events) {
    switch (c.phase) {
        case Connection::Phase::Reading:
            pump(c);
            return;
        case Connection::Phase::Writing:
            // True can also mean that the socket is full, hence the look at the phase. Once the
            // answer is out, a pipelined request may already sit in pending, and epoll reports
            // nothing for that.
            if (writeOut(c) && c.phase == Connection::Phase::Reading) pump(c);
            return;
        case Connection::Phase::Lingering:
            linger(c);
            return;
        case Connection::Phase::Working:
            // Its worker has answered and watched it again; the news is queued but not yet taken.
            takeFinished();
            if (c.phase == Connection::Phase::Reading && (events & (EPOLLIN | EPOLLHUP | EPOLLERR))) pump(c);
            return;
    }
}

bool EventLoop::pump(Connection& c) {
    while (c.phase == Connection::Phase::Reading) {
        if (c.pendingAt < c.pending.size()) {
            // feed() may stop at the end of a request; pendingAt marks where the next one begins.
            c.pendingAt += c.parser.feed(c.pending.data() + c.pendingAt, c.pending.size() - c.pendingAt);
            if (c.pendingAt == c.pending.size()) {
                std::string().swap(c.pending);
                c.pendingAt = 0;
            }
        }
        noteProgress(c);
        auto status = c.parser.status();
        if (status == HttpRequestParser::Status::Failed) return refuse(c, c.parser.errorStatus());
        if (status == HttpRequestParser::Status::Complete) {
            if (!dispatch(c)) return false;
            continue;
        }
        // Comes after the check for Complete, so a client that sent its requests and then shut its
        // sending side still gets the answers.
        if (c.peerClosed) {
            close(c);
            return false;
        }
        ssize_t n = recv(c.fd.get(), buffer_.data(), buffer_.size(), 0);
        if (n > 0) {
            size_t got = static_cast<size_t>(n);
            size_t used = c.parser.feed(buffer_.data(), got);
            if (used < got) {
                // The rest belongs to a following request and waits until this one is answered.
                c.pending.assign(buffer_.data() + used, got - used);
                c.pendingAt = 0;
            }
        } else if (n == 0) {
            c.peerClosed = true;
        } else if (wouldBlock()) {
            return true;
        } else if (errno != EINTR) {
            close(c);
            return false;
        }
    }
    return true;
}

void EventLoop::noteProgress(Connection& c) {
    if (!c.requestStarted && c.parser.started()) {
        c.requestStarted = true;
        // Set once, at the first byte, and not renewed, so a header sent drop by drop gains no
        // time.
        c.deadline = now_ + std::chrono::seconds(settings_.headerTimeoutSeconds);
    }
    if (!c.headerSeen && c.parser.headerDone()) {
        c.headerSeen = true;
        // Example with the default of 5 seconds: 2048 expected bytes give 5 + 2 = 7 seconds, again
        // fixed once.
        c.deadline = now_ + std::chrono::seconds(settings_.readTimeoutSeconds) +
                     std::chrono::milliseconds(c.parser.expectedBodyBytes() * 1000 / 1024);
        // A body that already came in whole with the header needs no invitation.
        if (c.parser.request().expectsContinue && c.parser.status() == HttpRequestParser::Status::Incomplete)
            send(c.fd.get(), kContinue, sizeof kContinue - 1, MSG_NOSIGNAL);
    }
}

bool EventLoop::dispatch(Connection& c) {
    HttpRequest request = c.parser.take();
    c.requestStarted = false;
    c.headerSeen = false;
    // With a limit of 10000 the 10000th answer is the last. The count is skipped when the
    // connection closes for another reason anyway.
    c.closeAfter = !request.keepAlive || stopping_ || ++c.requests >= settings_.maxRequestsPerConnection;
    bool headOnly = request.method == "HEAD";
    if (auto now = handler_.answerAtOnce(request, c.peer)) return respond(c, std::move(*now), headOnly);
    c.phase = Connection::Phase::Working;
    ++working_;
    // Has to happen before the request is handed over: deliver() may run at once on another
    // thread, and its EPOLL_CTL_ADD needs the descriptor out of the set.
    watch(c, 0);
    // While its request is on a worker (or its answer is being made in the background) a connection is
    // never closed, not even at the grace deadline: the answer is sent on it from another thread, and
    // its descriptor must not be reused under it.
    if (handler_.answerLater(request, c.peer, [this, &c, headOnly](HttpResponse response) {
            // This thread does not send; the loop writes the answer. The callback must run exactly
            // once, because takeFinished() lowers working_ for each delivery.
            deliver(c, std::move(response), headOnly, false);
        }))
        return true;
    workers_.post([this, &c, request = std::move(request), headOnly] {
        deliver(c, handler_.answer(request, c.peer), headOnly, true);
    });
    return true;
}

// Runs off the loop thread. The loop leaves these fields alone while the phase is Working, and the
// outcome goes into Finished instead of into c.
void EventLoop::deliver(Connection& c, HttpResponse response, bool headOnly, bool sendHere) {
    Finished f;
    f.connection = &c;
    f.closeAfter = c.closeAfter || stopRequested_;
    f.out = response.head(!f.closeAfter, settings_.keepAliveSeconds);
    if (!headOnly && response.file) {
        f.file = std::move(response.file);
        f.fileBytes = response.fileBytes;
    } else if (!headOnly) {
        f.out += response.body;
    }
    // Spares the loop a round when the socket takes the whole answer. A file is left to the loop,
    // and so is a failed send, which the loop meets again when it writes the rest.
    while (sendHere && !f.file && f.sent < f.out.size()) {
        ssize_t n =
            send(c.fd.get(), f.out.data() + f.sent, f.out.size() - f.sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
            f.sent += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    // Pipelined bytes the loop holds, a close or an unsent rest need the loop; else the next request
    // comes straight to it.
    f.watchedAgain = !f.file && f.sent == f.out.size() && !f.closeAfter && c.pending.empty();
    // Copied because f is moved into the queue below.
    bool watchedAgain = f.watchedAgain;
    bool wakeLoop = false;
    {
        // Both under the lock: an event on the connection finds the news queued, and the loop never
        // takes the news before the connection is watched.
        std::lock_guard<std::mutex> lock(finishedMutex_);
        finished_.push_back(std::move(f));
        if (watchedAgain) {
            epoll_event ev{};
            ev.events = EPOLLIN;
            ev.data.u64 = c.id;
            epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, c.fd.get(), &ev);
        }
        // One wake-up takes all the news queued before the loop looks.
        wakeLoop = !watchedAgain && !wakeQueued_;
        wakeQueued_ = wakeQueued_ || wakeLoop;
    }
    // Once the lock is released the loop may have taken the news and closed c, so nothing here
    // uses it any more.
    if (wakeLoop) wake();
}

bool EventLoop::refuse(Connection& c, int status) {
    // Has to come before take(), which hands the request out of the parser.
    handler_.refused(c.parser.request(), c.peer, status);
    c.parser.take();
    // After a parse error there is no telling where the next request starts, so the unparsed rest
    // is dropped.
    std::string().swap(c.pending);
    c.pendingAt = 0;
    c.closeAfter = true;
    HttpResponse response;
    response.status = status;
    return respond(c, std::move(response), false);
}

bool EventLoop::respond(Connection& c, HttpResponse response, bool headOnly) {
    c.closeAfter = c.closeAfter || stopping_;
    std::string out = response.head(!c.closeAfter, settings_.keepAliveSeconds);
    if (headOnly) return startWriting(c, std::move(out), 0, UniqueFd(), 0);
    if (response.file)
        return startWriting(c, std::move(out), 0, std::move(response.file), response.fileBytes);
    out += response.body;
    return startWriting(c, std::move(out), 0, UniqueFd(), 0);
}

bool EventLoop::startWriting(Connection& c, std::string out, size_t sent, UniqueFd file, size_t fileBytes) {
    c.out = std::move(out);
    // A worker may have sent the first bytes already; writing goes on behind them.
    c.outAt = sent;
    c.file = std::move(file);
    c.fileAt = 0;
    c.fileLeft = fileBytes;
    c.phase = Connection::Phase::Writing;
    c.deadline = now_ + std::chrono::seconds(settings_.readTimeoutSeconds);
    return writeOut(c);
}

bool EventLoop::writeOut(Connection& c) {
    const int fd = c.fd.get();
    // The head and small bodies from memory, then the file straight from disk.
    while (c.outAt < c.out.size() || c.fileLeft > 0) {
        bool fromMemory = c.outAt < c.out.size();
        // MSG_MORE holds back the end of the head so that it can share a packet with the start of
        // the file. sendfile advances fileAt itself, so only fileLeft is counted down below.
        ssize_t n = fromMemory ? send(fd, c.out.data() + c.outAt, c.out.size() - c.outAt,
                                      MSG_NOSIGNAL | (c.fileLeft > 0 ? MSG_MORE : 0))
                               : sendfile(fd, c.file.get(), &c.fileAt, std::min(c.fileLeft, kSendfileBytes));
        if (n > 0) {
            if (fromMemory)
                c.outAt += static_cast<size_t>(n);
            else
                c.fileLeft -= static_cast<size_t>(n);
            // Renewed by each piece that gets through: a slow client may take long, a stalled one
            // is dropped.
            c.deadline = now_ + std::chrono::seconds(settings_.readTimeoutSeconds);
        } else if (n < 0 && wouldBlock()) {
            // Replaces EPOLLIN, so no further request is read until this answer is out.
            watch(c, EPOLLOUT);
            return true;
        } else if (n == 0 || errno != EINTR) {
            // The client went, or the file shrank under us and the length sent can no longer be kept.
            close(c);
            return false;
        }
    }
    c.file.reset();
    if (c.out.capacity() > kKeptBufferBytes)
        std::string().swap(c.out);
    else
        c.out.clear();
    if (c.closeAfter) {
        // Ends the stream towards the client after the answer, while reading stays possible for
        // linger().
        shutdown(fd, SHUT_WR);
        c.phase = Connection::Phase::Lingering;
        c.deadline = now_ + kLinger;
        watch(c, EPOLLIN);
        linger(c);
        return false;
    }
    c.phase = Connection::Phase::Reading;
    c.deadline = now_ + std::chrono::seconds(settings_.keepAliveSeconds);
    watch(c, EPOLLIN);
    // Parsing what is pending is left to the caller; doing it here would nest the calls deeper
    // with each pipelined request.
    return true;
}

void EventLoop::linger(Connection& c) {
    for (;;) {
        ssize_t n = recv(c.fd.get(), buffer_.data(), buffer_.size(), 0);
        if (n > 0) continue;
        // The deadline stays as writeOut() set it, so sweep() closes a client that does not hang
        // up in time.
        if (n < 0 && wouldBlock()) return;
        if (n < 0 && errno == EINTR) continue;
        close(c);
        return;
    }
}

// Destroys c. It must not be called for a Working connection, which another thread may still be
// using.
void EventLoop::close(Connection& c) {
    open_.fetch_sub(1);
    // Closing the descriptor takes it out of the epoll set.
    connections_.erase(c.id);
}

void EventLoop::watch(Connection& c, uint32_t events) {
    if (events == c.watched) return;
    epoll_event ev{};
    ev.events = events;
    ev.data.u64 = c.id;
    // Leaving the set matters when nothing is to be watched: epoll reports errors and hang-ups
    // even for an empty mask.
    int op = c.watched == 0 ? EPOLL_CTL_ADD : events == 0 ? EPOLL_CTL_DEL : EPOLL_CTL_MOD;
    epoll_ctl(epoll_.get(), op, c.fd.get(), &ev);
    c.watched = events;
}

void EventLoop::takeFinished() {
    std::vector<Finished> done;
    {
        std::lock_guard<std::mutex> lock(finishedMutex_);
        // Swapped out so that the lock is not held while writing. wakeQueued_ is cleared under the
        // same lock, so the next answer that needs the loop wakes it again.
        done.swap(finished_);
        wakeQueued_ = false;
    }
    for (auto& f : done) {
        Connection& c = *f.connection;
        --working_;
        c.closeAfter = f.closeAfter;
        if (f.watchedAgain) {
            // deliver() has already added the descriptor; without this line watch() would take it
            // for unwatched. Bytes that are waiting raise an event of their own.
            c.watched = EPOLLIN;
            c.phase = Connection::Phase::Reading;
            c.deadline = now_ + std::chrono::seconds(settings_.keepAliveSeconds);
            continue;
        }
        if (startWriting(c, std::move(f.out), f.sent, std::move(f.file), f.fileBytes) &&
            c.phase == Connection::Phase::Reading)
            pump(c);
    }
}

void EventLoop::beginStop() {
    stopping_ = true;
    graceEnd_ = now_ + std::chrono::seconds(settings_.shutdownGraceSeconds);
    if (listening_) epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, listenFd_, nullptr);
    listening_ = false;
    for (auto it = connections_.begin(); it != connections_.end();) {
        Connection& c = *it->second;
        // Moves on first, because close() erases the element the iterator stood on.
        ++it;
        // Idle connections go now; those with a request under way have until graceEnd_.
        if (c.phase == Connection::Phase::Reading && !c.requestStarted && c.pending.empty()) close(c);
    }
}

void EventLoop::sweep() {
    lastSweep_ = now_;
    bool graceOver = stopping_ && now_ >= graceEnd_;
    for (auto it = connections_.begin(); it != connections_.end();) {
        Connection& c = *it->second;
        ++it;
        if (c.phase != Connection::Phase::Working && (graceOver || now_ >= c.deadline)) close(c);
    }
    // One line per sweep with the count since the last, so a flood of refusals does not flood the
    // log.
    if (refusedConnections_ > 0) {
        std::printf("connections refused: %ld over the limit of %d\n", refusedConnections_,
                    settings_.maxConnections);
        refusedConnections_ = 0;
    }
}

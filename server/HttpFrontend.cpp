/*
 * Connects the event loops to the game service: it opens the listening socket, runs up to 16 loops
 * over it and turns each parsed request into a response. A request is answered in one of three
 * ways: answerAtOnce() from memory or files, answerLater() for an upload stored in the background,
 * or answer(), which may block. Whichever way produces the response asks the rate limiter once and
 * ends in limited() or logged(), so its log line is written before it leaves. bind() has to
 * succeed before run(), and run() returns only after loops, workers and background uploads are
 * finished.
 */
#include "server/HttpFrontend.h"

#include <fcntl.h>
#include <netdb.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "server/RequestLog.h"
#include "server/WebPages.h"

namespace {

// Bodies up to this size reach the game, which refuses those over max_body_bytes with its own answer;
// longer ones are cut off while they are read.
constexpr size_t kHardPayloadLimit = 65536;

// The match is case-sensitive, so "a.PNG" is sent as application/octet-stream.
const char* contentTypeFor(const std::string& name) {
    auto endsWith = [&](const char* ext) {
        std::string e(ext);
        // The size test comes first because the subtraction would wrap around for a name shorter
        // than the extension.
        return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    if (endsWith(".png")) return "image/png";
    if (endsWith(".plist")) return "application/xml";
    if (endsWith(".csv")) return "text/csv; charset=utf-8";
    return "application/octet-stream";
}

// "owners.php" for "/owners.php": one name of [A-Za-z0-9_] before ".php", or nothing.
std::optional<std::string> phpEndpoint(const std::string& path) {
    constexpr size_t kSuffix = 4;
    // The shortest path accepted is six characters, such as "/a.php"; "/.php" has no name and is
    // turned down here.
    if (path.size() < 1 + 1 + kSuffix || path[0] != '/' ||
        path.compare(path.size() - kSuffix, kSuffix, ".php") != 0)
        return std::nullopt;
    for (size_t i = 1; i < path.size() - kSuffix; ++i) {
        char c = path[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return std::nullopt;
    }
    // Only the slash is dropped; the ".php" stays because the service's endpoint names include it.
    return path.substr(1);
}

bool isContentPath(const std::string& path) {
    // rfind with position 0 can match only at the start, which makes this a prefix test; "/dl"
    // without the second slash does not pass.
    return path.rfind("/dl/", 0) == 0;
}

HttpResponse withStatus(int status) {
    HttpResponse response;
    response.status = status;
    return response;
}

HttpResponse fromReply(GameService::Reply reply) {
    HttpResponse response = withStatus(reply.status);
    response.body = std::move(reply.body);
    response.contentType = reply.contentType;
    return response;
}

// Many idle connections need many descriptors; the soft limit is often far below the hard one.
void raiseDescriptorLimit() {
    rlimit limit{};
    // Failure is ignored at both calls: the server then simply runs with the limit it already had.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

HttpFrontend::HttpFrontend(const ServerConfig& config, const GameService& service,
                           const ContentCatalog& content, RateLimiter& limiter, Metrics& metrics,
                           const OperatorEndpoints& operatorEndpoints)
    : config_(config),
      service_(service),
      content_(content),
      limiter_(limiter),
      metrics_(metrics),
      operatorEndpoints_(operatorEndpoints) {
    // The larger value wins: with maxBodyBytes at 4096 the connection layer still reads up to
    // 65536 bytes, so the game can give its own refusal; at 100000 the limit becomes 100000.
    settings_.limits.bodyBytes = std::max(kHardPayloadLimit, config_.maxBodyBytes);
    settings_.headerTimeoutSeconds = config_.headerTimeoutSeconds;
    settings_.readTimeoutSeconds = config_.readTimeoutSeconds;
    settings_.keepAliveSeconds = config_.keepAliveSeconds;
    settings_.shutdownGraceSeconds = config_.shutdownGraceSeconds;
    settings_.maxConnections = config_.maxConnections;
}

// Tries the resolved addresses in order and keeps the first that can be bound and listened on, so
// a host with several addresses still gets one socket. If a socket is already held, the loop is
// skipped and that socket's port is returned.
int HttpFrontend::bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
    for (addrinfo* a = found; a && !listen_; a = a->ai_next) {
        // The socket is non-blocking because several event loops share it: a loop woken for a
        // connection that another has already accepted must not get stuck in accept.
        UniqueFd fd(socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        int one = 1;
        if (!fd || setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
            ::bind(fd.get(), a->ai_addr, a->ai_addrlen) != 0 || listen(fd.get(), config_.listenBacklog) != 0)
            continue;
        listen_ = std::move(fd);
    }
    freeaddrinfo(found);
    if (!listen_) return -1;
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    // The port is read back from the socket because with port 0 the system chose it. It sits in a
    // different structure for IPv6 and IPv4, hence the two casts below.
    getsockname(listen_.get(), reinterpret_cast<sockaddr*>(&bound), &length);
    if (bound.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6&>(bound).sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in&>(bound).sin_port);
}

// Blocks its caller until stop() has ended the loops. The shutdown order matters: first the loop
// threads, then the workers, then the background uploads, and only then are the loops destroyed.
bool HttpFrontend::run() {
    if (!listen_) return false;
    raiseDescriptorLimit();
    WorkerPool workers(config_.threads);
    // hardware_concurrency() may return 0 when the count is unknown, which gives one loop; 64
    // cores give 16.
    unsigned cores = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    {
        std::lock_guard<std::mutex> lock(loopsMutex_);
        for (unsigned i = 0; i < cores; ++i)
            loops_.push_back(std::make_unique<EventLoop>(listen_.get(), settings_, *this, workers, open_));
        // stop() may have been called before any loop existed. Flag and list share one mutex, so
        // either stop() finds the loops or this test finds the flag, and no stop is lost.
        if (stopRequested_)
            for (auto& loop : loops_) loop->stop();
    }
    std::vector<std::thread> threads;
    // Each thread holds a reference to its element of loops_, so the vector must not change until
    // all threads are joined; stop() only walks through it.
    for (auto& loop : loops_) threads.emplace_back([&loop] { loop->run(); });
    for (auto& t : threads) t.join();
    // The loops are gone; answers still being made are dropped but their work (a stored record) is not.
    workers.finish();
    {
        std::unique_lock<std::mutex> lock(laterMutex_);
        // Each pending upload's callback uses this object and may hand its response to a loop, so
        // the loops must stay until the count is zero.
        laterDone_.wait(lock, [this] { return later_ == 0; });
    }
    // stop() may still be walking the list on another thread, so clearing it needs the lock too.
    std::lock_guard<std::mutex> lock(loopsMutex_);
    loops_.clear();
    return true;
}

void HttpFrontend::stop() {
    std::lock_guard<std::mutex> lock(loopsMutex_);
    stopRequested_ = true;
    for (auto& loop : loops_) loop->stop();
}

// Picks out the requests answerAtOnce() must not route itself. Content files and GET requests for
// .php pages are not among them, so they are answered on the calling thread.
bool HttpFrontend::blocks(const HttpRequest& request) const {
    // The health check asks the database.
    return (request.method == "POST" && phpEndpoint(request.path)) ||
           OperatorEndpoints::handles(request.path);
}

std::optional<HttpResponse> HttpFrontend::answerAtOnce(const HttpRequest& request, const std::string& peer) {
    if (!blocks(request)) return answer(request, peer);
    const auto started = Clock::now();
    auto endpoint = phpEndpoint(request.path);
    auto reply = endpoint ? service_.answerFromMemory(*endpoint, request.body) : std::nullopt;
    // Leaves before the limiter is asked: the request comes back through another method, which
    // asks it then, and asking here as well would charge the peer twice.
    if (!reply) return std::nullopt;
    if (!limiter_.allow(peer)) return limited(request, peer);
    return logged(request, peer, fromReply(std::move(*reply)), started);
}

// Takes only uploads that can be checked from memory; for anything else it returns false without
// touching limiter, log or metrics, so the caller can still use answer(). A rate-limited upload
// counts as handled: `done` gets the refusal before this returns.
bool HttpFrontend::answerLater(const HttpRequest& request, const std::string& peer,
                               std::function<void(HttpResponse)> done) {
    const auto started = Clock::now();
    auto endpoint = request.method == "POST" ? phpEndpoint(request.path) : std::nullopt;
    auto upload = endpoint ? service_.uploadFromMemory(*endpoint, request.body) : std::nullopt;
    if (!upload) return false;
    if (!limiter_.allow(peer)) {
        done(limited(request, peer));
        return true;
    }
    {
        // Counted before storeLater(), which may run the callback at once when the store is
        // stopping. The lock ends with this block because the callback takes the same mutex and
        // would otherwise deadlock on it.
        std::lock_guard<std::mutex> lock(laterMutex_);
        ++later_;
    }
    // What the log line and the metrics need of the request, not its body.
    HttpRequest said;
    said.method = request.method;
    said.path = request.path;
    service_.storeLater(*upload,
                        [this, said, peer, started, done = std::move(done)](GameService::Reply reply) {
                            // The response is delivered before the count drops, as run() may
                            // destroy the loops once it reads zero. Notifying under the lock keeps
                            // run() from returning while the condition variable is still in use.
                            done(logged(said, peer, fromReply(std::move(reply)), started));
                            std::lock_guard<std::mutex> lock(laterMutex_);
                            if (--later_ == 0) laterDone_.notify_all();
                        });
    return true;
}

HttpResponse HttpFrontend::answer(const HttpRequest& request, const std::string& peer) {
    const auto started = Clock::now();
    if (!limiter_.allow(peer)) return limited(request, peer);
    return logged(request, peer, route(request), started);
}

// Does not go through count(), so refused requests add to the refusal counter but not to the
// endpoint timings.
HttpResponse HttpFrontend::limited(const HttpRequest& request, const std::string& peer) {
    metrics_.refused(Metrics::Refusal::RateLimit);
    // A refusal body would be stored as the file by the client, and would pass a health check that
    // looks at the status only, so those get a plain 429.
    bool plain = isContentPath(request.path) || OperatorEndpoints::handles(request.path);
    HttpResponse refusal = withStatus(plain ? 429 : 200);
    if (refusal.status == 200) {
        refusal.body = GameService::kRefusal;
        refusal.contentType = "text/plain; charset=utf-8";
    }
    RequestLog::write(peer, request.method, request.path, refusal.status, refusal.bodyBytes(),
                      "rate-limited");
    return refusal;
}

HttpResponse HttpFrontend::logged(const HttpRequest& request, const std::string& peer, HttpResponse response,
                                  Clock::time_point started) {
    count(request, response, std::chrono::duration<double>(Clock::now() - started).count());
    RequestLog::write(peer, request.method, request.path, response.status, response.bodyBytes());
    return response;
}

// Chooses the metrics label from path, method and status. A POST to an unknown .php name was
// answered 404 and lands in "other", as does a GET for any .php page.
void HttpFrontend::count(const HttpRequest& request, const HttpResponse& response, double seconds) {
    // Only names the server knows become labels, so a scanner's paths cannot grow the metrics.
    std::string endpoint = "other";
    auto php = phpEndpoint(request.path);
    if (php && request.method == "POST" && response.status != 404) {
        endpoint = *php;
        // A game refusal has status 200 like any other answer, so it can be recognised only by its
        // body.
        if (response.body == GameService::kRefusal) metrics_.refused(Metrics::Refusal::Game);
    } else if (isContentPath(request.path)) {
        endpoint = "dl";
    } else if (OperatorEndpoints::handles(request.path)) {
        endpoint = OperatorEndpoints::name(request.path);
    }
    metrics_.observe(endpoint, seconds);
}

// The request may have failed before its first line was parsed, so an empty method or path is
// logged as "-".
void HttpFrontend::refused(const HttpRequest& partial, const std::string& peer, int status) {
    metrics_.refused(Metrics::Refusal::Framing);
    RequestLog::write(peer, partial.method.empty() ? "-" : partial.method,
                      partial.path.empty() ? "-" : partial.path, status, 0, "refused");
}

// The .php test comes first, so a path of that form never reaches the content or operator
// branches: it gets a game answer, a page or 404.
HttpResponse HttpFrontend::route(const HttpRequest& request) const {
    bool get = request.method == "GET" || request.method == "HEAD";
    if (auto endpoint = phpEndpoint(request.path)) {
        if (request.method == "POST") {
            auto reply = service_.answer(*endpoint, request.body);
            return reply ? fromReply(std::move(*reply)) : withStatus(404);
        }
        auto page = get ? WebPages::page(*endpoint) : std::nullopt;
        if (!page) return withStatus(404);
        HttpResponse response;
        response.body = std::move(*page);
        response.contentType = "text/html; charset=utf-8";
        return response;
    }
    if (isContentPath(request.path) && (get || request.method == "POST"))
        return serveFile(request.path.substr(4));
    if (OperatorEndpoints::handles(request.path)) return operatorEndpoints_.answer(request);
    return withStatus(404);
}

HttpResponse HttpFrontend::serveFile(const std::string& rest) const {
    if (config_.maintenance) return withStatus(503);
    bool hd = rest.rfind("hd/", 0) == 0;
    std::string name = hd ? rest.substr(3) : rest;
    // The name must be one plain base name; "..", slashes and backslashes never reach the file system.
    if (!ContentCatalog::isSafeName(name)) return withStatus(403);
    auto path = content_.listedFilePath(hd, name);
    // A name the catalog does not list gives no path, hence descriptor -1 and the same 404 as a
    // file that cannot be opened. Past the next test `path` therefore holds a value.
    UniqueFd file(path ? open(path->c_str(), O_RDONLY | O_CLOEXEC) : -1);
    struct stat st {};
    if (!file || fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return withStatus(404);
    // Ranges are not served: the client never asks for them, and many of them made huge answers.
    HttpResponse response;
    response.contentType = contentTypeFor(name);
    response.fields = content_.integrityHeaders(*path, file.get());
    response.file = std::move(file);
    // The size comes from fstat on the open descriptor, so it belongs to the very file being sent
    // even if the path is replaced meanwhile.
    response.fileBytes = static_cast<size_t>(st.st_size);
    return response;
}

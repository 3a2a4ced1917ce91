/*
 * Tests the shared HTTP client against real servers on the loopback address. A post starts a
 * transfer in the background, waitForInFlight waits until transfers have ended, and
 * dispatchPending then runs the callbacks on the calling thread; the tests keep these steps apart
 * to check what happens between them. Local servers echo bodies, return a requested status, stay
 * silent or speak HTTPS. Timeouts, certificate authority and open connections belong to the
 * singleton, so they are reset after each test.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/svc/HttpClient.h"
#include "tests/engine/svc/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::HttpClient;
using engine::HttpResponse;

namespace {

// Runs a server on a free loopback port until destroyed.
template <typename Server>
class Running {
public:
    // Passes its arguments on to the server, since the HTTPS one needs its certificate and key
    // files at construction.
    template <typename... Args>
    explicit Running(Args&&... args) : server(std::forward<Args>(args)...) {}
    void start() {
        // Binding before the thread starts means the port is known, and url() usable, as soon as
        // start returns.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // A stop before the listening loop runs is lost, and the loop would then wait for ever.
        for (int i = 0; i < 10000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The stop ends the listening loop so that the join can return; destroying a thread that is
    // still joinable would end the program. A server that was never started has no thread to join.
    ~Running() {
        server.stop();
        if (thread.joinable()) thread.join();
    }
    std::string url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
    }

    Server server;
    int port = 0;
    std::thread thread;
};

// Requests the status route has seen.
std::atomic<int> statusHits{0};

void addRoutes(httplib::Server& server) {
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("echo:" + req.body, "text/plain");
    });
    server.Post(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        // Runs on a server thread while the test reads the counter from its own, hence the atomic.
        ++statusHits;
        // The status comes from the path, so /status/404 answers 404. The pattern lets only digits
        // through to atoi.
        res.status = std::atoi(req.matches[1].str().c_str());
        // A 204 answer carries no body by definition.
        if (res.status != 204) res.set_content("body of " + req.matches[1].str(), "text/plain");
    });
}

// Accepts connections into its backlog and never answers.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, so the system picks a free one; getsockname below finds out which.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentServer() {
        if (peer_ >= 0) ::close(peer_);
        ::close(fd_);
    }
    // True once a client has connected (within a few seconds); the connection is kept open and unanswered.
    bool waitForConnection() {
        // Waits up to 5000 ms for a client, so that accept does not block for ever if none comes.
        pollfd listening{fd_, POLLIN, 0};
        if (::poll(&listening, 1, 5000) != 1) return false;
        peer_ = ::accept(fd_, nullptr, nullptr);
        return peer_ >= 0;
    }
    // The system completes connections in the backlog by itself, so a client gets through and then
    // waits for an answer, even before accept is called.
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/owners.php"; }

private:
    int fd_ = -1;
    int peer_ = -1;
    int port_ = 0;
};

class HttpClientTest : public ::testing::Test {
protected:
    // Routes are in place before the server starts to take requests.
    void SetUp() override {
        addRoutes(http.server);
        http.start();
    }
    // Runs before the fixture's members are destroyed, so the client lets go of its connections
    // while the server is still there.
    void TearDown() override {
        client.setTimeouts();
        client.setCertificateAuthority("");
        client.shutdown();
    }

    // Posts, waits for the transfer and delivers; the answer, if the callback ran.
    std::optional<HttpResponse> roundTrip(const std::string& url, const std::string& body = "",
                                          std::weak_ptr<void> owner = {}) {
        // Stays empty if the callback never runs, which callers check before they read the answer.
        std::optional<HttpResponse> got;
        client.post(
            url, body, "tag", [&](const HttpResponse& r) { got = r; }, owner);
        EXPECT_TRUE(client.waitForInFlight(30));
        // The callback runs inside this call, while the local it writes to still exists.
        client.dispatchPending();
        return got;
    }

    Running<httplib::Server> http;
    HttpClient& client = HttpClient::instance();
};

}  // namespace

TEST_F(HttpClientTest, AnswerArrivesOnlyInDispatchOnTheCallingThread) {
    int calls = 0;
    std::thread::id calledOn;
    HttpResponse got;
    client.post(http.url("/echo"), "&ownerName=とり&uuid=x", "owner regist", [&](const HttpResponse& r) {
        ++calls;
        calledOn = std::this_thread::get_id();
        got = r;
    });
    EXPECT_TRUE(client.hasInFlight());
    ASSERT_TRUE(client.waitForInFlight(30));
    // In flight covers the transfer only: it has ended here although the answer still waits to be
    // delivered.
    EXPECT_FALSE(client.hasInFlight());
    EXPECT_EQ(calls, 0);
    client.dispatchPending();
    ASSERT_EQ(calls, 1);
    // Dispatching on the test's own thread means the callback's plain variables need no lock.
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_TRUE(got.succeeded);
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "echo:&ownerName=とり&uuid=x");
    EXPECT_EQ(got.tag, "owner regist");
    // A delivered answer is gone from the queue, so a second dispatch finds nothing.
    client.dispatchPending();
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, OnlyTwoHundredsSucceedAndNothingIsRetried) {
    struct Case {
        int status;
        bool succeeded;
    };
    // Covers 200 and other codes of its class, one of them without a body, then a redirect, a
    // client error and two server errors. The redirect counts as a failure like the rest.
    for (auto c : {Case{200, true}, Case{204, true}, Case{201, true}, Case{301, false}, Case{404, false},
                   Case{500, false}, Case{503, false}}) {
        LogCapture capture;
        // Reset in each pass, so that a count of 1 rules out a second attempt for this very
        // status.
        statusHits = 0;
        auto got = roundTrip(http.url("/status/" + std::to_string(c.status)));
        ASSERT_TRUE(got) << c.status;
        // A failure is reported as it came, never asked again.
        EXPECT_EQ(statusHits, 1) << c.status;
        EXPECT_EQ(got->status, c.status);
        EXPECT_EQ(got->succeeded, c.succeeded) << c.status;
        // Each failure logs one line and a success none; the capture is made anew in each pass, so
        // lines do not add up.
        EXPECT_EQ(capture.lines.size(), c.succeeded ? 0u : 1u) << c.status;
    }
}

TEST_F(HttpClientTest, AnswerForAGoneOwnerIsDropped) {
    auto gone = std::make_shared<int>(1);
    auto alive = std::make_shared<int>(2);
    std::vector<std::string> delivered;
    auto record = [&](const HttpResponse& r) { delivered.push_back(r.tag); };
    // The owner is held weakly, so passing it here does not keep it alive.
    client.post(http.url("/echo"), "", "gone", record, gone);
    client.post(http.url("/echo"), "", "alive", record, alive);
    client.post(http.url("/echo"), "", "unowned", record);
    ASSERT_TRUE(client.waitForInFlight(30));
    // Dropped after the transfers but before delivery, so the owner has to be checked at dispatch
    // and not only when posting or receiving.
    gone.reset();
    client.dispatchPending();
    // The third request never had an owner, which must not be mistaken for one that has gone.
    EXPECT_EQ(delivered, (std::vector<std::string>{"alive", "unowned"}));
}

TEST_F(HttpClientTest, AnswersComeInPostOrderAndCallbacksMayPostAgain) {
    std::vector<std::string> bodies;
    // Captures itself by reference so that it can be posted again from inside; it must outlive
    // both dispatches.
    std::function<void(const HttpResponse&)> chain = [&](const HttpResponse& r) {
        bodies.push_back(r.body);
        // True only for the third answer. The fourth makes the size 4, so the chain ends there.
        if (bodies.size() == 3) client.post(http.url("/echo"), "next", "chained", chain);
    };
    for (const char* body : {"1", "2", "3"}) client.post(http.url("/echo"), body, "seq", chain);
    ASSERT_TRUE(client.waitForInFlight(30));
    client.dispatchPending();
    // The request made inside the first dispatch needs its own wait and dispatch.
    ASSERT_TRUE(client.waitForInFlight(30));
    client.dispatchPending();
    EXPECT_EQ(bodies, (std::vector<std::string>{"echo:1", "echo:2", "echo:3", "echo:next"}));
}

TEST_F(HttpClientTest, SilentServerTimesOutAsNotSucceeded) {
    SilentServer silent;
    // Short limits, so that the test need not sit through the default ones.
    client.setTimeouts(1, 1.5);
    auto got = roundTrip(silent.url(), "&owner=1&status=test");
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->succeeded);
    // No HTTP answer came in, so there is no status to report.
    EXPECT_EQ(got->status, 0);
}

TEST_F(HttpClientTest, RefusedConnectionIsNotSucceeded) {
    // A port bound but not listening refuses every connection, and no other test's server can take it
    // while it stays bound (a closed server's port could be reused by one that never answers).
    int bound = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(bound, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(bound, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(getsockname(bound, reinterpret_cast<sockaddr*>(&address), &size), 0);
    const int port = ntohs(address.sin_port);
    auto got = roundTrip("http://127.0.0.1:" + std::to_string(port) + "/x");
    // Closed only after the attempt, as the port is reserved just as long as the socket is bound.
    close(bound);
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->succeeded);
    // Another scheme is refused like a failed transfer: the callback still runs, and the body
    // holds nothing from the local file.
    auto bad = roundTrip("file:///etc/passwd");
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->succeeded);
    EXPECT_EQ(bad->body, "");
}

TEST_F(HttpClientTest, ShutdownAbortsATransferAndTheClientStartsAgain) {
    SilentServer silent;
    bool called = false;
    client.post(silent.url(), "", "hangs", [&](const HttpResponse&) { called = true; });
    // Makes sure the transfer is really under way; otherwise the shutdown might only meet a
    // request that has not reached the server.
    ASSERT_TRUE(silent.waitForConnection());
    // With the default 60 s limit, only the abort lets this return.
    client.shutdown();
    EXPECT_FALSE(client.hasInFlight());
    client.dispatchPending();
    // An aborted request is dropped without a callback, even when a dispatch follows.
    EXPECT_FALSE(called);
    // The next post has to bring the client back to life without a separate start call.
    auto got = roundTrip(http.url("/echo"), "again");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->body, "echo:again");
}

namespace {

// True only if the command exits with 0. Its output is discarded, so a failure shows only in the
// result.
bool run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A test authority and two server certificates it signed: one for 127.0.0.1, one for another host.
struct Certificates {
    explicit Certificates(const TempDir& folder) : dir(folder) {
        // The host check goes by the name or address in subjectAltName, so this entry decides
        // which certificate fits 127.0.0.1.
        std::ofstream(dir.file("local.ext")) << "subjectAltName=IP:127.0.0.1\n";
        std::ofstream(dir.file("other.ext")) << "subjectAltName=DNS:elsewhere.invalid\n";
        // The keys are left unencrypted, because the servers load them with no one to enter a
        // passphrase.
        const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        ok = run("openssl req -x509" + key + " -days 2 -subj /CN=BirdsTestCA -keyout " + dir.file("ca.key") +
                 " -out " + ca());
        for (const char* name : {"local", "other"}) {
            // Each server gets a key and a signing request, and the authority then signs the
            // request, adding the alternative name from the .ext file. The chained ok skips the
            // remaining commands once one has failed.
            std::string base = dir.file(name);
            ok = ok && run("openssl req" + key + " -subj /CN=" + name + " -keyout " + base + ".key -out " +
                           base + ".csr");
            ok = ok &&
                 run("openssl x509 -req -days 2 -in " + base + ".csr -CA " + ca() + " -CAkey " +
                     dir.file("ca.key") + " -CAcreateserial -extfile " + base + ".ext -out " + base + ".pem");
        }
    }
    std::string ca() const { return dir.file("ca.pem"); }

    // Only a reference, so the folder must outlive this object.
    const TempDir& dir;
    bool ok = false;
};

}  // namespace

TEST_F(HttpClientTest, HttpsChecksTheCertificateAndTheHost) {
    TempDir dir;
    Certificates certs(dir);
    // Checked before the servers are built, as they need the finished files.
    ASSERT_TRUE(certs.ok) << "openssl could not make the test certificates";
    Running<httplib::SSLServer> local(dir.file("local.pem").c_str(), dir.file("local.key").c_str());
    Running<httplib::SSLServer> other(dir.file("other.pem").c_str(), dir.file("other.key").c_str());
    addRoutes(local.server);
    addRoutes(other.server);
    local.start();
    other.start();

    struct Case {
        const char* what;
        std::string url;
        std::string authority;
        bool succeeded;
    };
    const Case cases[] = {
        {"trusted", local.url("/echo", "https"), certs.ca(), true},
        {"unknown authority", local.url("/echo", "https"), "", false},
        {"other host", other.url("/echo", "https"), certs.ca(), false},
    };
    for (const auto& c : cases) {
        // The first two cases use the same URL, so the second also shows that a changed authority
        // takes effect right after a successful request.
        client.setCertificateAuthority(c.authority);
        auto got = roundTrip(c.url, "secure");
        ASSERT_TRUE(got) << c.what;
        EXPECT_EQ(got->succeeded, c.succeeded) << c.what;
        // A refused certificate must leave the body empty, so nothing the server sends reaches the
        // caller.
        EXPECT_EQ(got->body, c.succeeded ? "echo:secure" : "") << c.what;
    }
    // Closes the kept-alive connection, so the servers stop without waiting for it.
    client.shutdown();
}

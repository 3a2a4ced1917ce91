/*
 * Checks start-up over TLS against a local server thread that uses a freshly made self-signed
 * certificate. SetUp makes the certificate, starts the server, points the game at it and registers
 * an owner; the test decides whether the client is given that certificate as an authority before
 * launch. Then settled waits for an error popup or the map.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <thread>

#include "GameFixture.h"
#include "NetAnswers.h"
#include "engine/svc/HttpClient.h"
#include "game/data/SettingsKeys.h"

namespace {

// A TLS game server with a certificate of its own making for 127.0.0.1, answering the start-up checks.
class HttpsTest : public GameFixture {
protected:
    void SetUp() override {
        cert_ = root_ + "cert.pem";
        key_ = root_ + "key.pem";
        std::string make =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
            "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
            key_ + "' -out '" + cert_ + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(make.c_str()), 0);
        server_ = std::make_unique<httplib::SSLServer>(cert_.c_str(), key_.c_str());
        ASSERT_TRUE(server_->is_valid());
        server_->Post(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on server threads while the test reads the count, so the counter is
            // atomic.
            ++requests_;
            std::string path = req.path.substr(1);
            std::string body = path == "datadl.php"        ? "0"
                               : path == "adRatio.php"     ? "5"
                               : path == "event_bird.php"  ? "0,0,0,0"
                               : path == "ntimer_2016.php" ? serverTimeAnswer(0)
                                                           : "0,0,0";
            res.set_content(body, "text/plain");
        });
        // Binding first fixes the port before the thread starts, so the address below is known;
        // any free port will do.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server_->is_running() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(server_->is_running()) << "the TLS test server did not start";
        useServer("https://127.0.0.1:" + std::to_string(port_) + "/");
        openSettings();
        makeRegisteredOwner();
    }
    void TearDown() override {
        // The client is shared between tests, so the authority must not carry over. After that,
        // stop has to come before join, since the thread ends only when listening ends.
        engine::HttpClient::instance().setCertificateAuthority("");
        server_->stop();
        thread_.join();
    }
    bool settled() {
        // False means that neither the popup nor the map came within 12 seconds.
        return driver_.advanceUntil([&] { return shownError() || driver_.mainLayerType() == "MapLayer"; },
                                    12);
    }

    std::string cert_;
    std::string key_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> requests_{0};
};

}  // namespace

TEST_F(HttpsTest, UntrustedCertificateIsNoConnection) {
    launch();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(shownError());
    EXPECT_EQ(shownError()->code, 100);
    EXPECT_TRUE(shownError()->restart);
    EXPECT_EQ(requests_, 0) << "nothing is sent to a peer that could not prove itself";
}

TEST_F(HttpsTest, TrustedCertificateCarriesTheWholeStartUp) {
    // The certificate signed itself, so it can serve as its own authority.
    engine::HttpClient::instance().setCertificateAuthority(cert_);
    launch();
    ASSERT_TRUE(settled());
    EXPECT_FALSE(shownError());
    EXPECT_EQ(driver_.mainLayerType(), "MapLayer");
    // The count is exact, so a start-up request added or dropped changes it.
    EXPECT_EQ(requests_, 5);
}

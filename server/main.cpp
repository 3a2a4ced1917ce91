#include <pthread.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <thread>

#include "server/ContentCatalog.h"
#include "server/GameService.h"
#include "server/HttpFrontend.h"
#include "server/RateLimiter.h"
#include "server/ServerConfig.h"
#include "server/ServerOptions.h"
#include "server/SqliteStorage.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = ServerOptions::parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "birds-server: %s\n%s", error.c_str(), ServerOptions::usage());
        return 2;
    }
    if (options->help) {
        std::fputs(ServerOptions::usage(), stdout);
        return 0;
    }
    // Signals are taken by one thread with sigwait; every thread started
    // after this line (storage, HTTP workers) inherits the block.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    // The log is written in blocks and flushed a few times a second (see below), not once per line.
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);

    ServerConfig config;
    if (!options->configPath.empty()) {
        auto loaded = ServerConfig::load(options->configPath, error);
        if (!loaded) {
            std::fprintf(stderr, "birds-server: %s\n", error.c_str());
            return 2;
        }
        config = *loaded;
    }
    // The database and its WAL hold owner key hashes: readable by the owner only.
    umask(077);
    auto storage = SqliteStorage::open(options->dbPath);
    if (!storage) {
        std::fprintf(stderr, "birds-server: cannot open the database %s\n", options->dbPath.c_str());
        return 1;
    }

    ContentCatalog content = ContentCatalog::load(options->contentDir);
    GameService service(config, *storage, content, [] { return std::time(nullptr); });
    RateLimiter limiter(config.ratePerSecond, config.rateBurst);
    HttpFrontend frontend(config, service, content, limiter);

    int port = frontend.bind(options->host, options->port);
    if (port < 0) {
        std::fprintf(stderr, "birds-server: cannot listen on %s:%d\n", options->host.c_str(), options->port);
        return 1;
    }
    std::printf("listening %s:%d\n", options->host.c_str(), port);
    for (const auto& line : content.loadNotes()) std::printf("%s\n", line.c_str());
    std::fflush(stdout);

    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        frontend.stop();
    });
    std::atomic<bool> running{true};
    std::thread flusher([&] {
        while (running) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::fflush(stdout);
        }
    });
    bool ok = frontend.run();
    // Wakes the stopper when the server ended by itself.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    running = false;
    flusher.join();
    std::printf("stopped\n");
    return ok ? 0 : 1;
}

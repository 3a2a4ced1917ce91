#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "server/ContentCatalog.h"
#include "server/DatabaseCopy.h"
#include "server/GameService.h"
#include "server/HttpFrontend.h"
#include "server/Metrics.h"
#include "server/OperatorEndpoints.h"
#include "server/PortProbe.h"
#include "server/PostgresStorage.h"
#include "server/RateLimiter.h"
#include "server/ServerConfig.h"
#include "server/ServerOptions.h"
#include "server/SqliteBackup.h"
#include "server/SqliteStorage.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitPortTaken = 3;

std::string programDir() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    return std::filesystem::path(std::string(path, static_cast<size_t>(n))).parent_path().string();
}

// Opens the database the options name, bringing its schema up to date; says why on standard error
// when it cannot.
std::unique_ptr<Storage> openStorage(const ServerOptions& options, const ServerConfig& config) {
    std::string error;
    std::unique_ptr<Storage> storage;
    if (options.dbUri.empty()) {
        const SqliteSync sync = config.synchronousFull ? SqliteSync::Full : SqliteSync::Normal;
        storage = SqliteStorage::open(options.dbPath, sync, error);
        if (!storage) std::fprintf(stderr, "birds-server: %s\n", error.c_str());
    } else {
        storage = PostgresStorage::open(options.dbUri, config.dbPoolSize, error);
        // The address may hold a password: only the server's own message is shown.
        if (!storage)
            std::fprintf(stderr, "birds-server: cannot open the PostgreSQL database: %s\n", error.c_str());
    }
    return storage;
}

std::optional<ServerConfig> loadConfig(const ServerOptions& options) {
    if (options.configPath.empty()) return ServerConfig{};
    std::string error;
    auto loaded = ServerConfig::load(options.configPath, error);
    if (!loaded) std::fprintf(stderr, "birds-server: %s\n", error.c_str());
    return loaded;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = ServerOptions::parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "birds-server: %s\n%s", error.c_str(), ServerOptions::usage());
        return kExitUsage;
    }
    if (options->help) {
        std::fputs(ServerOptions::usage(), stdout);
        return 0;
    }
    if (options->version) {
        std::puts("birds-server " BIRDS_VERSION);
        return 0;
    }
    // The database and its WAL hold owner key hashes: readable by the owner only.
    umask(077);
    if (!options->backupPath.empty()) {
        if (!SqliteBackup::copy(options->dbPath, options->backupPath, error)) {
            std::fprintf(stderr, "birds-server: backup failed: %s\n", error.c_str());
            return kExitFailure;
        }
        std::printf("backup written to %s\n", options->backupPath.c_str());
        return 0;
    }
    if (!options->copyToUri.empty()) {
        auto say = [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        };
        if (!DatabaseCopy::sqliteToPostgres(options->dbPath, options->copyToUri, say, error)) {
            // The address may hold a password: only the message is shown.
            std::fprintf(stderr, "birds-server: copy failed, nothing was stored: %s\n", error.c_str());
            return kExitFailure;
        }
        std::printf("copy finished\n");
        return 0;
    }
    if (options->migrate) {
        auto config = loadConfig(*options);
        if (!config) return kExitUsage;
        if (!openStorage(*options, *config)) return kExitFailure;
        std::printf("schema version %d\n", options->dbUri.empty() ? SqliteStorage::schemaVersion()
                                                                  : PostgresStorage::schemaVersion());
        return 0;
    }
    if (options->contentDir.empty()) options->contentDir = ServerOptions::defaultContentDir(programDir());
    std::error_code noManifest;
    if (!std::filesystem::is_regular_file(options->contentDir + "/manifest.csv", noManifest)) {
        std::fprintf(stderr, "birds-server: no content: %s/manifest.csv is missing (see --content)\n",
                     options->contentDir.c_str());
        return kExitFailure;
    }
    if (PortProbe::isTaken(options->host, options->port, error)) {
        std::fprintf(stderr, "birds-server: %s; is another birds-server running?\n", error.c_str());
        return kExitPortTaken;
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

    auto loadedConfig = loadConfig(*options);
    if (!loadedConfig) return kExitUsage;
    const ServerConfig config = *loadedConfig;
    std::unique_ptr<Storage> storage = openStorage(*options, config);
    if (!storage) return kExitFailure;

    ContentCatalog content = ContentCatalog::load(options->contentDir);
    GameService service(config, *storage, content, [] { return std::time(nullptr); });
    RateLimiter limiter(config.ratePerSecond, config.rateBurst);
    std::vector<std::string> endpoints = GameService::endpointNames();
    endpoints.insert(endpoints.end(), {"dl", "metrics", "healthz"});
    Metrics metrics(endpoints);
    OperatorEndpoints operatorEndpoints(metrics, *storage);
    HttpFrontend frontend(config, service, content, limiter, metrics, operatorEndpoints);

    int port = frontend.bind(options->host, options->port);
    if (port < 0) {
        std::fprintf(stderr, "birds-server: cannot listen on %s:%d\n", options->host.c_str(), options->port);
        return kExitFailure;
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
    return ok ? 0 : kExitFailure;
}

/*
 * Turns the command-line options into settings and an open store. A failure is printed here and
 * reaches the caller as an empty result, so callers need not print the reason again.
 */
#include "server/StartupSteps.h"

#include <cstdio>

#include "server/PostgresStorage.h"
#include "server/SqliteStorage.h"

std::optional<ServerConfig> loadConfig(const ServerOptions& options) {
    if (options.configPath.empty()) return ServerConfig{};
    std::string error;
    auto loaded = ServerConfig::load(options.configPath, error);
    if (!loaded) std::fprintf(stderr, "birds-server: %s\n", error.c_str());
    return loaded;
}

std::unique_ptr<Storage> openStorage(const ServerOptions& options, const ServerConfig& config) {
    std::string error;
    std::unique_ptr<Storage> storage;
    // An empty dbUri selects the SQLite file at dbPath with the configured sync level; otherwise
    // PostgreSQL is opened with the configured pool size, and dbPath and synchronousFull play no
    // part.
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

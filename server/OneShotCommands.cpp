/*
 * Runs the backup, the copy to PostgreSQL and the schema update, turning each result into an exit
 * status. Backup and copy work straight from the paths in the options, while the migration loads
 * the configuration and opens the storage.
 */
#include "server/OneShotCommands.h"

#include <cstdio>

#include "server/DatabaseCopy.h"
#include "server/ExitCodes.h"
#include "server/PostgresStorage.h"
#include "server/SqliteBackup.h"
#include "server/SqliteStorage.h"
#include "server/StartupSteps.h"

int backupDatabase(const ServerOptions& options) {
    std::string error;
    if (!SqliteBackup::copy(options.dbPath, options.backupPath, error)) {
        std::fprintf(stderr, "birds-server: backup failed: %s\n", error.c_str());
        return kExitFailure;
    }
    std::printf("backup written to %s\n", options.backupPath.c_str());
    return kExitOk;
}

int copyDatabaseToPostgres(const ServerOptions& options) {
    // Flushed line by line so that progress shows at once even when output goes to a pipe or file.
    auto say = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    std::string error;
    if (!DatabaseCopy::sqliteToPostgres(options.dbPath, options.copyToUri, say, error)) {
        // The address may hold a password: only the message is shown.
        std::fprintf(stderr, "birds-server: copy failed, nothing was stored: %s\n", error.c_str());
        return kExitFailure;
    }
    std::printf("copy finished\n");
    return kExitOk;
}

int migrateDatabase(const ServerOptions& options) {
    auto config = loadConfig(options);
    if (!config) return kExitUsage;
    // Opening the storage is the whole job; the opened store is dropped at once.
    if (!openStorage(options, *config)) return kExitFailure;
    // An empty dbUri means SQLite, so its schema version is printed.
    std::printf("schema version %d\n",
                options.dbUri.empty() ? SqliteStorage::schemaVersion() : PostgresStorage::schemaVersion());
    return kExitOk;
}

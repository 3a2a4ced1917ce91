/*
 * Parses the options and runs one command, whose return value becomes the exit status. Serving is
 * what remains when no other command was asked for.
 */
#include <sys/stat.h>

#include <cstdio>

#include "server/ExitCodes.h"
#include "server/OneShotCommands.h"
#include "server/ServeCommand.h"
#include "server/ServerOptions.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = ServerOptions::parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "birds-server: %s\n%s", error.c_str(), ServerOptions::usage());
        return kExitUsage;
    }
    // Help and version answer before a database is touched. Requested usage goes to stdout, while
    // a parse error sends it to stderr.
    if (options->help) {
        std::fputs(ServerOptions::usage(), stdout);
        return kExitOk;
    }
    if (options->version) {
        std::puts("birds-server " BIRDS_VERSION);
        return kExitOk;
    }
    // The database and its WAL hold owner key hashes: readable by the owner only.
    umask(077);
    // The first match wins: backup, then copy, then migration.
    if (!options->backupPath.empty()) return backupDatabase(*options);
    if (!options->copyToUri.empty()) return copyDatabaseToPostgres(*options);
    if (options->migrate) return migrateDatabase(*options);
    return serve(*options);
}

#pragma once

#include "server/ServerOptions.h"

// The commands that do one job on the database and exit instead of serving. Each returns the exit
// status and reports on standard output, or on standard error when it fails.

// --backup FILE: a consistent copy of the SQLite database.
int backupDatabase(const ServerOptions& options);
// --copy-to postgresql://...: the SQLite database copied into PostgreSQL, all or nothing.
int copyDatabaseToPostgres(const ServerOptions& options);
// --migrate: the schema brought up to date.
int migrateDatabase(const ServerOptions& options);

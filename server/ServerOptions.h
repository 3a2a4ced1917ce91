#pragma once

#include <optional>
#include <string>

// The command line of birds-server.
struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string dbPath = "birds-server.db";
    std::string dbUri;       // a postgresql:// address; when set, dbPath is not used
    std::string contentDir;  // empty: defaultContentDir()
    std::string configPath;  // empty: built-in defaults
    bool migrate = false;    // --migrate: bring the database schema up to date and exit
    std::string backupPath;  // --backup FILE: copy the SQLite database there and exit
    std::string copyToUri;   // --copy-to postgresql://...: copy the SQLite database there and exit
    bool help = false;
    bool version = false;

    // Nothing, with `error` filled, when an argument is unknown or malformed.
    static std::optional<ServerOptions> parse(int argc, char** argv, std::string& error);
    static const char* usage();
    // The installed "<exeDir>/../share/birds-server/content" when it is there, else the build's
    // content beside the program; never a folder relative to where the server was started.
    static std::string defaultContentDir(const std::string& exeDir);
};

/*
 * Turns the command line into a ServerOptions and supplies the help text and the default content
 * folder. parse() walks the arguments once: flags set a bool and move on, while the other options
 * take the next argument as their value and check its form. Rules that involve several options are
 * tested after the loop, so the order of arguments does not matter to them. The first problem ends
 * parsing with a message in `error`; files and databases are not touched here, and only
 * defaultContentDir() looks at the disk.
 */
#include "server/ServerOptions.h"

#include <filesystem>

#include "server/TextRules.h"

std::optional<ServerOptions> ServerOptions::parse(int argc, char** argv, std::string& error) {
    ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Parsing goes on after this flag, so a bad argument further along still makes the whole
        // call fail.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--version") {
            options.version = true;
            continue;
        }
        if (arg == "--migrate") {
            options.migrate = true;
            continue;
        }
        // Tested before the value is fetched, so an unknown last argument is reported as unknown
        // and not as lacking a value. A new option that takes a value must be added here as well
        // as to the chain below, whose final else treats whatever is left as --config.
        if (arg != "--listen" && arg != "--db" && arg != "--content" && arg != "--config" &&
            arg != "--backup" && arg != "--copy-to") {
            error = "unknown argument " + arg;
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        // Steps over the value so that the loop does not read it as an option. It is taken as it
        // stands, even when it begins with dashes.
        std::string value = argv[++i];
        if (arg == "--listen") {
            // The last colon separates the port, so a host that contains colons stays whole:
            // "[::1]:8080" gives the host "[::1]" and port 8080.
            size_t colon = value.rfind(':');
            auto port =
                colon == std::string::npos ? std::nullopt : TextRules::parseInteger(value.substr(colon + 1));
            // Without a colon the port is empty and is refused here, so the substr() below never
            // sees npos. A colon at position 0 means an empty host. Port 0 passes, as it asks for
            // any free port.
            if (!port || *port < 0 || *port > 65535 || colon == 0) {
                error = "--listen wants HOST:PORT, e.g. 127.0.0.1:8080";
                return std::nullopt;
            }
            options.host = value.substr(0, colon);
            options.port = static_cast<int>(*port);
        } else if (arg == "--db") {
            // rfind() with position 0 can match only at the start, which makes it a prefix test.
            if (value.rfind("postgresql://", 0) == 0 || value.rfind("postgres://", 0) == 0) {
                options.dbUri = value;
                continue;
            }
            // The prefix "sqlite:" is 7 characters long, so a size of 7 means that no path follows
            // it.
            if (value.rfind("sqlite:", 0) != 0 || value.size() == 7) {
                error = "--db wants sqlite:PATH or postgresql://USER@HOST:PORT/DB";
                return std::nullopt;
            }
            options.dbPath = value.substr(7);
            // A filled dbUri marks PostgreSQL, so it is cleared for a later sqlite value to
            // override an earlier URI. The branch above need not clear dbPath for the reverse
            // case.
            options.dbUri.clear();
        } else if (arg == "--backup") {
            options.backupPath = value;
        } else if (arg == "--copy-to") {
            if (value.rfind("postgresql://", 0) != 0 && value.rfind("postgres://", 0) != 0) {
                error = "--copy-to wants postgresql://USER@HOST:PORT/DB";
                return std::nullopt;
            }
            options.copyToUri = value;
        } else if (arg == "--content") {
            options.contentDir = value;
        } else {
            options.configPath = value;
        }
    }
    // Counts the requested one-off tasks: --migrate with --backup gives 2 and is refused, while 0
    // means none was asked for.
    int tasks = (options.migrate ? 1 : 0) + (options.backupPath.empty() ? 0 : 1) +
                (options.copyToUri.empty() ? 0 : 1);
    if (tasks > 1) {
        error = "--migrate, --backup and --copy-to each run alone";
        return std::nullopt;
    }
    // An empty dbUri stands for SQLite, including the case where --db was not given, so both tasks
    // also work on the default database file.
    if ((!options.backupPath.empty() || !options.copyToUri.empty()) && !options.dbUri.empty()) {
        error =
            "--backup and --copy-to read a SQLite database (--db sqlite:PATH); for PostgreSQL use pg_dump";
        return std::nullopt;
    }
    return options;
}

std::string ServerOptions::defaultContentDir(const std::string& exeDir) {
    std::error_code error;
    const std::string installed = exeDir + "/../share/birds-server/content";
    // The error_code overload turns a failed lookup into false instead of an exception. For a
    // program in /usr/bin the folder tried is /usr/bin/../share/birds-server/content.
    if (std::filesystem::is_directory(installed, error)) return installed;
    // Returned without a check that it exists; serve() finds out when it looks for the manifest.
    return exeDir + "/../content/server";
}

// Adjacent literals are joined into one static string, which the caller must not free. The
// defaults are typed in by hand, so a change to an initial value in ServerConfig or to an option
// in parse() has to be repeated here.
const char* ServerOptions::usage() {
    return "usage: birds-server [--listen HOST:PORT] [--db sqlite:PATH|postgresql://...] [--content DIR]\n"
           "                    [--config FILE] [--migrate | --backup FILE | --copy-to postgresql://...]\n"
           "                    [--version] [--help]\n"
           "\n"
           "  --listen HOST:PORT  address to serve on (default 127.0.0.1:8080); port 0 picks a free port.\n"
           "                      The first line on standard output is \"listening HOST:PORT\".\n"
           "  --db sqlite:PATH    the database file (default sqlite:birds-server.db), created when missing\n"
           "  --db postgresql://USER@HOST:PORT/DB\n"
           "                      a PostgreSQL database (UTF8) shared by several server processes; a socket\n"
           "                      folder is given as postgresql://USER@/DB?host=/run/postgresql; the tables\n"
           "                      are made when missing\n"
           "  --content DIR       content folder with manifest.csv, dl/ and dl/hd/ (default: the installed\n"
           "                      <program dir>/../share/birds-server/content, else the build's\n"
           "                      <program dir>/../content/server); without manifest.csv it is an error\n"
           "  --config FILE       settings, one \"key = value\" per line, '#' comments (every key with its\n"
           "                      default and meaning: birds-server.conf.example):\n"
           "      ad_ratio (0)  weather (0 = one per day, 1..4 fixed)  maintenance (0|1)\n"
           "      partner_key (19870415kmp)  partner_app = PACKAGENAME APPID (repeatable)\n"
           "      event_policy (daily|off)  event_gold_percent (20)  event_seed (1)\n"
           "      rate_limit_per_second (10, 0 = off)  rate_limit_burst (40)\n"
           "      max_body_bytes (4096)  max_field_bytes (256)  max_stage_no (100)\n"
           "      max_catch_point (100000)  max_catch_shipment (100)\n"
           "      stage_ranking_limit (100)  weekly_ranking_limit (500)  ranking_cache_ms (1000)\n"
           "      threads (64)  keep_alive_seconds (5)  read_timeout_seconds (5)\n"
           "      header_timeout_seconds (5)  shutdown_grace_seconds (10)  max_connections (4096)\n"
           "      listen_backlog (1024)  db_pool_size (16)  synchronous (NORMAL|FULL, SQLite only)\n"
           "  --migrate           bring the database schema up to the newest version this server knows,\n"
           "                      print \"schema version N\" and exit. A plain start migrates too; a\n"
           "                      database newer than the server is refused either way\n"
           "  --backup FILE       copy the SQLite database to FILE and exit; safe while a server serves it\n"
           "                      (one consistent moment; FILE appears whole or not at all)\n"
           "  --copy-to postgresql://USER@HOST:PORT/DB\n"
           "                      copy every owner, record and weekly state of the SQLite database into an\n"
           "                      empty PostgreSQL database and exit (see docs/operating.md)\n"
           "  --version           the version\n"
           "  --help              this text\n"
           "\n"
           "Exit status: 0 stopped by SIGTERM or SIGINT (or --migrate, --backup, --copy-to done), 1 cannot\n"
           "start (database, content, address) or the task failed, 2 bad usage or settings, 3 the port is\n"
           "taken by another program.\n"
           "\n"
           "Game days start at 00:00 and weeks on Monday 00:00 Japan time (UTC+9); the server time answer\n"
           "is UTC. Every request naming an owner must carry key=<the 32 hex digits sent at registration>.\n"
           "Form values are decoded from %XX; '+' stays '+'. SIGTERM finishes open requests and stops.\n";
}

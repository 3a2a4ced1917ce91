/*
 * Starts, stops and removes a throwaway PostgreSQL cluster and hands out databases on it. shared()
 * runs start() once, which finds the binaries, makes the folder, runs initdb, appends the settings
 * and calls pg_ctl. These programs run in a child process through runAsDatabaseUser(), while
 * newDatabase() talks to the server itself over libpq. running_ holds the last known state, and
 * the destructor uses it to decide whether a server must be stopped before the folder goes.
 */
#include "PostgresCluster.h"

#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// The newest PostgreSQL Debian installed, or "".
std::string binaryFolder() {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
        if (std::filesystem::exists(entry.path() / "bin" / "pg_ctl")) found.push_back(entry.path() / "bin");
    if (found.empty()) return "";
    // The offset 20 skips "/usr/lib/postgresql/", so atoi reads the version and stops at the next
    // slash. Comparing numbers puts 9 before 15; comparing the paths as text would put it after.
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        return std::atoi(a.c_str() + 20) < std::atoi(b.c_str() + 20);
    });
    return found.back();
}

// Runs a program to its end, as the postgres user when we are root; true when it exited 0.
bool runAsDatabaseUser(const std::vector<std::string>& args, const std::string& log) {
    pid_t pid = fork();
    if (pid == 0) {
        if (getuid() == 0) {
            const passwd* pw = getpwnam("postgres");
            // The order matters: once setuid has given up root, the process may no longer change
            // its groups.
            if (!pw || setgid(pw->pw_gid) != 0 || setgroups(0, nullptr) != 0 || setuid(pw->pw_uid) != 0)
                _exit(126);
        }
        // Opened after the change of user, so a new log belongs to postgres and pg_ctl can append
        // to it through -l.
        if (!freopen(log.c_str(), "a", stdout) || !freopen(log.c_str(), "a", stderr)) _exit(126);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves without running the exit handlers and static
        // destructors copied from the parent.
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

PostgresCluster* PostgresCluster::shared() {
    static PostgresCluster cluster;
    // Initialised once even when threads race here, so a failed start is remembered and not tried
    // again.
    static const bool started = cluster.start();
    return started ? &cluster : nullptr;
}

bool PostgresCluster::start() {
    bin_ = binaryFolder();
    if (bin_.empty()) {
        std::fprintf(stderr, "PostgreSQL binaries not found under /usr/lib/postgresql (run scripts/deps)\n");
        return false;
    }
    char pattern[] = "/tmp/birds-pg-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    dir_ = pattern;
    // initdb will run as postgres and must create data and log in here, but mkdtemp made the
    // folder for root alone.
    if (getuid() == 0) {
        const passwd* pw = getpwnam("postgres");
        if (!pw || chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) return false;
    }
    const std::string data = dir_ + "/data";
    const std::string log = dir_ + "/log";
    if (!runAsDatabaseUser({bin_ + "/initdb", "-D", data, "-U", "birds", "-A", "trust", "-E", "UTF8",
                            "--locale=C", "--no-sync"},
                           log)) {
        std::fprintf(stderr, "initdb failed; its output is in %s\n", log.c_str());
        return false;
    }
    // Only the socket in the private folder, so parallel test processes never meet on a port. The
    // cluster is thrown away after the run, so durability is traded for speed.
    std::ofstream(data + "/postgresql.conf", std::ios::app)
        << "listen_addresses = ''\nunix_socket_directories = '" << dir_ << "'\nport = 5432\n"
        << "fsync = off\nfull_page_writes = off\nshared_buffers = 16MB\nmax_connections = 200\n";
    // -w waits until the server accepts connections, so a caller may connect as soon as this
    // returns true.
    running_ = runAsDatabaseUser({bin_ + "/pg_ctl", "-D", data, "-l", log, "-w", "-s", "start"}, log);
    if (!running_) std::fprintf(stderr, "pg_ctl start failed; see %s\n", log.c_str());
    return running_;
}

bool PostgresCluster::restart() {
    running_ = runAsDatabaseUser(
        {bin_ + "/pg_ctl", "-D", dir_ + "/data", "-l", dir_ + "/log", "-m", "fast", "-w", "-s", "restart"},
        dir_ + "/log");
    return running_;
}

bool PostgresCluster::stop() {
    // A failed stop leaves running_ true, so the destructor tries again.
    running_ = !runAsDatabaseUser({bin_ + "/pg_ctl", "-D", dir_ + "/data", "-m", "fast", "-w", "-s", "stop"},
                                  dir_ + "/log");
    return !running_;
}

bool PostgresCluster::startAgain() {
    running_ = runAsDatabaseUser(
        {bin_ + "/pg_ctl", "-D", dir_ + "/data", "-l", dir_ + "/log", "-w", "-s", "start"}, dir_ + "/log");
    return running_;
}

PostgresCluster::~PostgresCluster() {
    // Immediate mode skips the orderly shutdown, as the data is deleted next.
    if (running_)
        runAsDatabaseUser({bin_ + "/pg_ctl", "-D", dir_ + "/data", "-m", "immediate", "-w", "-s", "stop"},
                          "/dev/null");
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

std::string PostgresCluster::address(const std::string& database) const {
    // The host is left out of the authority and given as a folder, which makes libpq use the Unix
    // socket there. The port only picks the socket's file name.
    return "postgresql://birds@/" + database + "?host=" + dir_ + "&port=5432";
}

std::string PostgresCluster::newDatabase() {
    // The counter moves on even when creation fails, so a name is not tried twice.
    const std::string name = "birds" + std::to_string(++databases_);
    PGconn* c = PQconnectdb(address("postgres").c_str());
    bool made = false;
    if (PQstatus(c) == CONNECTION_OK) {
        PGresult* r = PQexec(c, ("CREATE DATABASE " + name).c_str());
        made = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
    }
    // libpq needs PQfinish even for a connection that failed.
    PQfinish(c);
    return made ? address(name) : "";
}

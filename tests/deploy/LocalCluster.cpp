/*
 * Drives the bash script deploy/local-cluster as a child process and reads back the files it
 * leaves in a scratch folder. start() has to come first: it fills env_ from cluster.env, and
 * nginxPort() and serverPorts() answer from that copy, while pid and log files are read afresh on
 * each call. A command's text replaces that of the one before in output_. Once a start has been
 * tried, the destructor runs "stop".
 */
#include "LocalCluster.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const std::string kScript = std::string(BIRDS_SOURCE_DIR) + "/deploy/local-cluster";

// Runs a program with its output and errors collected; its exit status, or -1.
int runProgram(const std::vector<std::string>& args, std::string& output) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp failed. _exit skips the exit handlers and buffered output
        // copied from the test process; 127 is the shell's own status for a command it cannot
        // find.
        _exit(127);
    }
    // The parent must drop its write end, or the read loop below would never see the end of the
    // output. After a failed fork this also ends that loop at once.
    close(fds[1]);
    output.clear();
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(n));
    // The output is drained before waitpid, since a child with a full pipe would block and never
    // exit.
    close(fds[0]);
    int status = 0;
    // A child ended by a signal has no exit status and counts as -1 too.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

std::string LocalCluster::missingPrograms() {
    std::error_code ec;
    bool nginx =
        std::filesystem::exists("/usr/sbin/nginx", ec) || std::filesystem::exists("/usr/bin/nginx", ec);
    bool postgres = false;
    // With the error code given, a missing folder yields an empty iteration instead of an
    // exception, so postgres stays false.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
        postgres = postgres || std::filesystem::exists(entry.path() / "bin" / "pg_ctl");
    if (nginx && postgres) return "";
    return std::string("not installed here (scripts/deps installs them):") + (nginx ? "" : " nginx") +
           (postgres ? "" : " PostgreSQL");
}

LocalCluster::LocalCluster() {
    // PostgreSQL and nginx's workers run as other users when the tests run as root.
    chmod(root_.path().c_str(), 0755);
    dir_ = root_.file("cluster");
}

LocalCluster::~LocalCluster() {
    if (started_) run("stop");
}

int LocalCluster::run(const std::string& command, const std::vector<std::string>& arguments) {
    std::vector<std::string> args = {"bash", kScript, command, dir_};
    args.insert(args.end(), arguments.begin(), arguments.end());
    return runProgram(args, output_);
}

bool LocalCluster::start(const std::string& settings, const std::vector<std::string>& arguments) {
    if (root_.path().empty()) return false;
    const std::string config = root_.write("settings.conf", settings);
    std::vector<std::string> args = {"--port",       "0",
                                     "--server-bin", BIRDS_SERVER_BIN,
                                     "--content",    std::string(BIRDS_CONTENT_DIR) + "/server",
                                     "--config",     config};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // Whatever part of it started is stopped again, even when the start failed half-way.
    started_ = true;
    if (run("start", args) != 0) return false;
    std::istringstream env(root_.read("cluster/cluster.env"));
    std::string line;
    while (std::getline(env, line)) {
        size_t eq = line.find('=');
        // Values stand between one quote character on either side: NGINX_URL='u' has eq 9 and size
        // 13, so one character is taken from position 11. The shortest line accepted has two
        // quotes and an empty value.
        if (eq == std::string::npos || line.size() < eq + 3) continue;
        env_[line.substr(0, eq)] = line.substr(eq + 2, line.size() - eq - 3);
    }
    return nginxPort() > 0 && !serverPorts().empty();
}

std::string LocalCluster::value(const std::string& key) const {
    auto it = env_.find(key);
    return it == env_.end() ? "" : it->second;
}

int LocalCluster::nginxPort() const {
    const std::string url = value("NGINX_URL");
    // The last colon is the one before the port; the first would be the scheme's. Without a URL
    // the port is 0, which start() takes as failure.
    size_t colon = url.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(url.c_str() + colon + 1);
}

std::vector<int> LocalCluster::serverPorts() const {
    std::istringstream in(value("SERVER_PORTS"));
    std::vector<int> ports;
    int port;
    while (in >> port) ports.push_back(port);
    return ports;
}

int LocalCluster::serverPid(int i) const {
    const std::string pid = root_.read("cluster/server-" + std::to_string(i) + ".pid");
    return pid.empty() ? -1 : std::atoi(pid.c_str());
}

std::string LocalCluster::serverLog(int i) const {
    return root_.read("cluster/server-" + std::to_string(i) + ".log");
}

bool LocalCluster::running(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself hold spaces or parentheses, so the
    // last ") " is sought; the state letter follows it. A pid without a /proc entry gives an empty
    // text and so false.
    const size_t end = stat.rfind(") ");
    return end != std::string::npos && stat.size() > end + 2 && stat[end + 2] != 'Z';
}

httplib::Client LocalCluster::client(int port) {
    httplib::Client c("127.0.0.1", port);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    c.set_connection_timeout(5);
    c.set_read_timeout(30);
    return c;
}

// A new player's journey through the `birds` program and the real `birds-server`, both as separate
// processes: the first visit (terms, nickname, registration, download, map, stage 1 of area 1 with food
// and trap laid through the menus), then a return three hours later to see the birds moved on by the
// catch-up and the trap pulled.
//
// usage: playthrough_driver GAME SERVER CONTENT_DIR SCENARIO_DIR
// Exit status 0 when every step passed. The work folder (logs, screenshots, both databases) is removed
// after a pass and kept, with its path printed, after a failure.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr int kServerStartSeconds = 30;
constexpr int kScenarioSeconds = 240;
constexpr int kServerStopSeconds = 15;

struct Paths {
    std::string game, server, content, scenarios, work;
};

sigset_t childSignal() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGCHLD);
    return set;
}

// Children start with the signal mask of this process; the programs under test get the usual one.
void unblockChild() {
    sigset_t set = childSignal();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// Waits for `pid` to end within `seconds`; nullopt on timeout. SIGCHLD is blocked in this process,
// so the wait needs no polling.
std::optional<int> waitFor(pid_t pid, int seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    sigset_t child = childSignal();
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        if (done < 0) return std::nullopt;
        auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return std::nullopt;
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        sigtimedwait(&child, nullptr, &timeout);
    }
}

std::string describe(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The server on a free loopback port. Its output is read on a thread, so that a chatty request log
// never blocks it, and copied to server.log.
class Server {
public:
    ~Server() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitFor(pid_, kServerStopSeconds);
        }
        if (reader_.joinable()) reader_.join();
    }

    bool start(const Paths& p) {
        std::string config = p.work + "server.conf";
        std::ofstream(config)
            << "rate_limit_per_second = 0\n"
               "# The bird event would reseat stage 1 at random; this journey is about the rest.\n"
               "event_policy = off\n";
        std::string db = "sqlite:" + p.work + "server.db";
        std::string err = p.work + "server.err";
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            unblockChild();
            dup2(fds[1], STDOUT_FILENO);
            if (std::freopen(err.c_str(), "w", stderr) == nullptr) _exit(126);
            execl(p.server.c_str(), p.server.c_str(), "--listen", "127.0.0.1:0", "--db", db.c_str(),
                  "--content", (p.content + "/server").c_str(), "--config", config.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string pending;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kServerStartSeconds);
        while (address_.empty()) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd fd{fds[0], POLLIN, 0};
            if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[4096];
            ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            pending.append(buffer, static_cast<size_t>(n));
            size_t start = 0, nl;
            while ((nl = pending.find('\n', start)) != std::string::npos) {
                std::string line = pending.substr(start, nl - start);
                if (line.rfind("listening ", 0) == 0) address_ = line.substr(10);
                start = nl + 1;
            }
        }
        std::string log = p.work + "server.log";
        std::ofstream(log) << pending;
        int in = fds[0];
        reader_ = std::thread([in, log] {
            std::ofstream out(log, std::ios::app);
            char buffer[4096];
            ssize_t n;
            while ((n = read(in, buffer, sizeof buffer)) > 0) out.write(buffer, n).flush();
            close(in);
        });
        return !address_.empty();
    }

    // SIGTERM and the exit status it ends with; nullopt when it does not end in time.
    std::optional<int> stop() {
        kill(pid_, SIGTERM);
        std::optional<int> status = waitFor(pid_, kServerStopSeconds);
        if (status) pid_ = -1;
        return status;
    }

    std::string url() const { return "http://" + address_ + "/"; }

private:
    pid_t pid_ = -1;
    std::string address_;
    std::thread reader_;
};

// One headless run of the game on the shared data folder; screenshots land in the work folder.
bool play(const Paths& p, const Server& server, const std::string& scenario) {
    std::string log = p.work + scenario + ".log";
    std::string file = p.scenarios + "/" + scenario;
    std::string data = p.work + "data";
    std::string resources = p.content + "/client";
    std::string url = server.url();
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        unblockChild();
        if (chdir(p.work.c_str()) != 0) _exit(126);
        if (std::freopen(log.c_str(), "w", stdout) == nullptr) _exit(126);
        dup2(STDOUT_FILENO, STDERR_FILENO);
        execl(p.game.c_str(), p.game.c_str(), "--headless", "--scenario", file.c_str(), "--server",
              url.c_str(), "--data-dir", data.c_str(), "--resources", resources.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    std::optional<int> status = waitFor(pid, kScenarioSeconds);
    if (!status) {
        kill(pid, SIGKILL);
        waitFor(pid, kServerStopSeconds);
        std::cerr << scenario << ": did not end within " << kScenarioSeconds << " s\n" << readFile(log);
        return false;
    }
    if (*status != 0) {
        std::cerr << scenario << ": " << describe(*status) << "\n" << readFile(log);
        return false;
    }
    return true;
}

bool isPng(const std::string& path) {
    std::string head = readFile(path).substr(0, 8);
    return head == std::string("\x89PNG\r\n\x1a\n", 8);
}

bool checkScreenshots(const Paths& p) {
    // Every screenshot the scenarios name must have been written as a picture.
    bool ok = true;
    for (const char* scenario : {"journey.scenario", "return.scenario"}) {
        std::ifstream in(p.scenarios + "/" + scenario);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("screenshot ", 0) != 0) continue;
            std::string name = line.substr(11);
            if (isPng(p.work + name)) continue;
            std::cerr << scenario << ": screenshot " << name << " is missing or no PNG\n";
            ok = false;
        }
    }
    return ok;
}

bool journey(const Paths& p) {
    Server server;
    if (!server.start(p)) {
        std::cerr << "the server did not report its address\n" << readFile(p.work + "server.err");
        return false;
    }
    bool ok =
        play(p, server, "journey.scenario") && play(p, server, "return.scenario") && checkScreenshots(p);
    std::optional<int> status = server.stop();
    if (!status || *status != 0) {
        std::cerr << "the server did not stop cleanly on SIGTERM: "
                  << (status ? describe(*status) : std::string("still running")) << "\n"
                  << readFile(p.work + "server.err");
        return false;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: playthrough_driver GAME SERVER CONTENT_DIR SCENARIO_DIR\n";
        return 2;
    }
    sigset_t child = childSignal();
    sigprocmask(SIG_BLOCK, &child, nullptr);

    char pattern[] = "/tmp/birds-playthrough-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::cerr << "cannot make a work folder: " << std::strerror(errno) << "\n";
        return 1;
    }
    // The game runs in the work folder, so every path it is given must not depend on this one.
    auto absolute = [](const char* path) { return std::filesystem::absolute(path).string(); };
    Paths p{absolute(argv[1]), absolute(argv[2]), absolute(argv[3]), absolute(argv[4]),
            std::string(pattern) + "/"};
    bool ok = journey(p);
    if (ok) {
        std::filesystem::remove_all(p.work);
    } else {
        std::cerr << "work folder kept: " << p.work << "\n";
    }
    return ok ? 0 : 1;
}

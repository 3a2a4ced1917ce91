#include "RealServer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

namespace {

constexpr const char* kListening = "listening ";

}  // namespace

RealServer::RealServer(const std::string& folder) : folder_(folder) {}

RealServer::~RealServer() {
    stop();
}

bool RealServer::start(const std::string& configText) {
    stop();
    std::string config = folder_ + "server.conf";
    std::ofstream(config) << configText;
    std::string db = "sqlite:" + folder_ + "server.db";
    std::string content = std::string(BIRDS_CONTENT_DIR) + "/server";
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(BIRDS_SERVER_BIN, BIRDS_SERVER_BIN, "--listen", "127.0.0.1:0", "--db", db.c_str(), "--content",
              content.c_str(), "--config", config.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    outFd_ = fds[0];
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }
    reader_ = std::thread([this] {
        std::string pending;
        char buffer[4096];
        ssize_t n;
        while ((n = read(outFd_, buffer, sizeof buffer)) > 0) {
            pending.append(buffer, static_cast<size_t>(n));
            size_t nl;
            while ((nl = pending.find('\n')) != std::string::npos) {
                std::lock_guard<std::mutex> lock(mutex_);
                lines_.push_back(pending.substr(0, nl));
                pending.erase(0, nl + 1);
            }
        }
    });
    for (int i = 0; i < 500; ++i) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (const auto& line : lines_) {
                if (line.rfind(kListening, 0) != 0) continue;
                std::string address = line.substr(std::string(kListening).size());
                port_ = std::atoi(address.substr(address.rfind(':') + 1).c_str());
                return port_ > 0;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void RealServer::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    if (reader_.joinable()) reader_.join();
    if (outFd_ >= 0) close(outFd_);
    outFd_ = -1;
}

std::vector<std::string> RealServer::logLines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

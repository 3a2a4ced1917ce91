/*
 * Runs the server as a child process whose standard output goes through a pipe to a reader thread.
 * start forks, launches the reader and sleeps on the condition variable until a first line or the
 * end of the output arrives, then takes the port from that line. stop and crash end the child
 * first, then join the reader, then close the pipe, because the reader uses the descriptor until
 * it finishes. The mutex guards the lines and the end flag; the process id and the port have no
 * lock and belong to the controlling thread.
 */
#include "BirdsServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

namespace {

constexpr const char* kListening = "listening 127.0.0.1:";
constexpr auto kStartLimit = std::chrono::seconds(20);
// 200 polls of 50 ms give the child about ten seconds to exit before SIGKILL.
constexpr int kStopPolls = 200;
constexpr auto kStopPoll = std::chrono::milliseconds(50);

}  // namespace

BirdsServer::~BirdsServer() {
    stop();
}

bool BirdsServer::start(const std::vector<std::string>& arguments) {
    // Also joins the old reader: assigning a new thread to a joinable one would terminate the
    // process.
    stop();
    std::vector<std::string> words = {BIRDS_SERVER_BIN, "--listen", "127.0.0.1:0"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // Built before the fork: the child may only call what is safe between fork and exec.
    std::vector<char*> argv;
    // The pointers lead into `words`, which must not change from here on.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int fds[2];
    // Close-on-exec, so a server started by another test thread does not hold this pipe open.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
        // The duplicate does not inherit close-on-exec, so standard output survives the exec while
        // both original ends close.
        dup2(fds[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        // Reached when the exec fails. The pipe then ends, the reader sets outputEnded_, and start
        // returns false without sitting out the 20 seconds.
        _exit(127);
    }
    // While the parent held a write end, the reader would not see the end of the pipe and joining
    // it would hang.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return false;
    }
    outFd_ = fds[0];
    port_ = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
        outputEnded_ = false;
    }
    reader_ = std::thread([this] { readOutput(); });

    // Scripts read only the first line, so nothing may come before the address.
    std::unique_lock<std::mutex> lock(mutex_);
    // After a false return from here on, the child may still run; stop, crash or the destructor
    // ends it.
    if (!changed_.wait_for(lock, kStartLimit, [this] { return !lines_.empty() || outputEnded_; }))
        return false;
    if (lines_.empty() || lines_.front().rfind(kListening, 0) != 0) return false;
    port_ = std::atoi(lines_.front().c_str() + std::string(kListening).size());
    return port_ > 0;
}

void BirdsServer::readOutput() {
    std::string pending;
    char buffer[4096];
    ssize_t n;
    while ((n = read(outFd_, buffer, sizeof buffer)) > 0) {
        // A read can end in the middle of a line: of "ab\ncd" the "ab" is stored and "cd" waits
        // for the next read. Text without a closing newline is not stored.
        pending.append(buffer, static_cast<size_t>(n));
        size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(pending.substr(0, nl));
            pending.erase(0, nl + 1);
            changed_.notify_all();
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    outputEnded_ = true;
    changed_.notify_all();
}

int BirdsServer::stop() {
    int code = -1;
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        bool exited = false;
        for (int i = 0; i < kStopPolls && !exited; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                exited = true;
            } else {
                std::this_thread::sleep_for(kStopPoll);
            }
        }
        if (!exited) {
            kill(pid_, SIGKILL);
            // Reaps the killed child, so no zombie stays; the code remains -1.
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    // The reader ends at the pipe's end; joining it makes the log complete before anyone reads it.
    if (reader_.joinable()) reader_.join();
    if (outFd_ >= 0) close(outFd_);
    outFd_ = -1;
    return code;
}

void BirdsServer::crash() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    if (reader_.joinable()) reader_.join();
    if (outFd_ >= 0) close(outFd_);
    outFd_ = -1;
}

// For "VmRSS" the line "VmRSS:   1234 kB" gives 1234, as atol skips the blanks and stops at the
// unit. Without a process the file does not open and the result is -1.
long BirdsServer::memoryKiB(const std::string& field) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    return -1;
}

std::vector<std::string> BirdsServer::logLines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

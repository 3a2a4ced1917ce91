#include "ServerProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "TestDatabase.h"

TempDir::TempDir() {
    char pattern[] = "/tmp/birds-server-test-XXXXXX";
    path_ = mkdtemp(pattern) ? pattern : "";
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& relative, const std::string& data) const {
    std::filesystem::path p = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << data;
}

std::string writeFixtureContent(const std::string& dir) {
    std::string picture;
    for (int i = 0; i < 256; ++i) picture.push_back(static_cast<char>(i));
    picture += "\r\n\n-9999\n";
    auto put = [&](const std::string& rel, const std::string& data) {
        std::filesystem::path p = std::filesystem::path(dir) / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << data;
    };
    put("manifest.csv",
        "fileno,name,type,ver\n"
        "1,stage.csv,3,2\n"
        "2,bird_kinds.csv,3,1\n"
        "5,birds01.plist,2,3\n"
        "6,birds01.png,1,3\n"
        "7,missing.png,1,1\n"
        "8,../Birds.db,3,1\n"
        "9,bad-version.csv,3,x\n");
    // Area 1 stage 2 is the last of its area and area 2 stage 1 has no birds: neither can hold an event.
    put("dl/stage.csv",
        "area_no,stage_no,appear_birds_kinds,appear_birds_sum,ng_trap,c1,c2,c3,c4,isLastStage\r"
        "1,1,1 2,3,,bird,1,1,sum,0\r"
        "1,2,2,3,,bird,2,1,sum,1\r"
        "2,1,3,0,,bird,3,1,sum,0\r");
    put("dl/bird_kinds.csv", "no,bNo,view_turn,name\r1,1,1,スズメ\r");
    put("dl/bad-version.csv", "x\r");
    put("dl/hd/birds01.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>\n");
    put("dl/hd/birds01.png", picture);
    put("secret.txt", "not for download");
    // In the download folder but not in the manifest: never served either.
    put("dl/stray.csv", "not for download");
    put("dl/.hidden", "not for download");
    return picture;
}

std::string ServerProcess::keyFor(int n) {
    char key[33];
    std::snprintf(key, sizeof key, "%016x%016X", 0x5eedu + static_cast<unsigned>(n), 0xABCDEFu * (n + 1));
    return key;
}

ServerProcess::ServerProcess(const std::string& configText) {
    dbPath_ = dir_.path() + "/server.db";
    db_ = TestDatabase::create(dir_.path());
    if (db_.empty()) return;
    std::string content = dir_.path() + "/content";
    writeFixtureContent(content);
    dir_.write("server.conf", configText);
    std::string config = dir_.path() + "/server.conf";

    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(BIRDS_SERVER_BIN, BIRDS_SERVER_BIN, "--listen", "127.0.0.1:0", "--db", db_.c_str(), "--content",
              content.c_str(), "--config", config.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    outFd_ = pipeFds[0];

    // The first line names the port (scripts read only that line, so nothing may come before it);
    // everything after it is drained so the server never blocks on a full pipe.
    std::string line;
    if (readLine(line)) {
        lines_.push_back(line);
        if (line.rfind("listening 127.0.0.1:", 0) == 0) port_ = std::atoi(line.c_str() + line.rfind(':') + 1);
    }
    reader_ = std::thread([this] {
        std::string l;
        while (readLine(l)) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(l);
        }
    });
}

bool ServerProcess::readLine(std::string& line) {
    size_t nl;
    while ((nl = pending_.find('\n')) == std::string::npos) {
        char buffer[4096];
        ssize_t n = read(outFd_, buffer, sizeof buffer);
        if (n <= 0) return false;
        pending_.append(buffer, static_cast<size_t>(n));
    }
    line = pending_.substr(0, nl);
    pending_.erase(0, nl + 1);
    return true;
}

ServerProcess::~ServerProcess() {
    stop();
    if (reader_.joinable()) reader_.join();
    if (outFd_ >= 0) close(outFd_);
}

httplib::Client ServerProcess::client() const {
    httplib::Client c("127.0.0.1", port_);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    c.set_connection_timeout(5);
    c.set_read_timeout(10);
    return c;
}

std::string ServerProcess::post(const std::string& path, const std::string& body) const {
    auto c = client();
    auto res = c.Post(path.c_str(), body, "application/x-www-form-urlencoded");
    if (!res) return "<no answer>";
    if (res->status != 200) return "<status " + std::to_string(res->status) + ">";
    return res->body;
}

int ServerProcess::stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    int code = -1;
    bool exited = false;
    for (int i = 0; i < 100 && !exited; ++i) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            exited = true;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    if (!exited) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    // The reader ends at the pipe's end; joining it makes the log complete before anyone reads it.
    if (reader_.joinable()) reader_.join();
    return code;
}

long ServerProcess::memoryKiB(const std::string& field) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    return -1;
}

std::vector<std::string> ServerProcess::logLines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

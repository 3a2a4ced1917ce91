// birds-server as an operator starts it: a taken port, a missing content folder, the example settings.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ProgramRun.h"
#include "server/ServerConfig.h"

namespace {

// A server started in the background on a free port; stopped when the object goes.
class RunningServer {
public:
    // Port 0 lets the system pick a free port, so the real number has to be read back from the
    // line the server prints. If that line does not come, port() stays 0, which the test checks
    // before it uses it.
    explicit RunningServer(const TempDir& dir) {
        const std::string out = dir.path() + "first.out";
        const std::string exe = std::string(BIRDS_BIN_DIR) + "/birds-server";
        const std::string db = "sqlite:" + dir.path() + "first.db";
        pid_ = fork();
        if (pid_ == 0) {
            // The redirected stdout survives execl, so the server's own output lands in the file
            // polled below.
            FILE* log = std::freopen(out.c_str(), "w", stdout);
            if (!log) _exit(127);
            execl(exe.c_str(), exe.c_str(), "--listen", "127.0.0.1:0", "--db", db.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        // At most 500 waits of 10 ms, about 5 s, and it ends as soon as a port is read.
        for (int i = 0; i < 500 && port_ == 0; ++i) {
            std::ifstream in(out);
            std::string line;
            if (std::getline(in, line) && line.rfind("listening 127.0.0.1:", 0) == 0)
                port_ = std::stoi(line.substr(line.rfind(':') + 1));
            else
                usleep(10000);
        }
    }
    ~RunningServer() {
        // After a failed fork pid_ is -1, and kill(-1, ...) would signal every process this user
        // may signal.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        // Waiting reaps the child and makes sure the server is gone before the test's TempDir,
        // declared earlier, is destroyed.
        waitpid(pid_, nullptr, 0);
    }
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace

// The second server gets a database of its own, so the port is the one thing the two compete for.
// Its status 3 differs from the 1 given for missing content.
TEST(ServerProgram, PortTakenByAnotherServerIsRefused) {
    TempDir dir;
    RunningServer first(dir);
    ASSERT_GT(first.port(), 0) << "the first server started on the built content by default";
    ProgramRun second = runProgram("birds-server", {"--listen", "127.0.0.1:" + std::to_string(first.port()),
                                                    "--db", "sqlite:" + dir.path() + "second.db"});
    EXPECT_EQ(second.status, 3);
    EXPECT_EQ(second.err,
              "birds-server: port " + std::to_string(first.port()) +
                  " on 127.0.0.1 is taken by another program; is another birds-server running?\n");
    EXPECT_EQ(second.out, "") << "it never said it was listening";
}

TEST(ServerProgram, MissingOrEmptyContentFolderStopsTheStart) {
    TempDir dir;
    const std::string empty = dir.path() + "empty";
    std::filesystem::create_directories(empty);
    // A folder that does not exist and one that exists without a manifest must give the same
    // message.
    for (const std::string& folder : {dir.path() + "none", empty}) {
        ProgramRun run = runProgram("birds-server", {"--listen", "127.0.0.1:0", "--content", folder, "--db",
                                                     "sqlite:" + dir.path() + "s.db"});
        EXPECT_EQ(run.status, 1) << folder;
        EXPECT_EQ(run.err,
                  "birds-server: no content: " + folder + "/manifest.csv is missing (see --content)\n");
    }
}

// The example lists every setting with its default: loading it changes nothing, and a key added to
// the server without a line here fails this test.
TEST(ServerProgram, ExampleSettingsFileListsEveryKeyWithItsDefault) {
    const std::string path = std::string(BIRDS_SOURCE_DIR) + "/server/birds-server.conf.example";
    std::string error;
    auto loaded = ServerConfig::load(path, error);
    ASSERT_TRUE(loaded) << error;
    // Equality alone would not notice a key left out of the example, since that key simply keeps
    // its default; the pass over the text below finds it.
    EXPECT_TRUE(*loaded == ServerConfig{}) << "a value in the example differs from the default";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> listed;
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) {
        // A commented-out setting counts as listed: "# key = value" is read like "key = value".
        if (line.rfind("# ", 0) == 0) line = line.substr(2);
        const size_t eq = line.find(" = ");
        // The first space must be the one before the equals sign. "port = 1" has both at 4 and
        // lists "port"; a sentence such as "the port = 1" has them at 3 and 8 and is passed over.
        if (eq != std::string::npos && line.find(' ') == eq) listed.push_back(line.substr(0, eq));
    }
    for (const std::string& key : ServerConfig::keyNames())
        EXPECT_NE(std::find(listed.begin(), listed.end(), key), listed.end())
            << key << " is not in the example";
}

/*
 * Starts the built birds program as a child process and judges it from outside: by its exit
 * status, its printed output, the screenshots it takes and the log it leaves. Most runs are
 * steered by a small scenario file written into the test's temporary folder. The fixture supplies
 * resources with a single title picture, and the last test leaves them out to use the content that
 * lies beside the program.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "TestResources.h"

namespace {

// BIRDS_BUILD_DIR is a macro that has to be defined when the tests are compiled.
const std::string kBirds = std::string(BIRDS_BUILD_DIR) + "/bin/birds";

struct BirdsRun {
    // Stays -1 when the fork fails or a signal ends the child, a value that no test expects as an
    // exit status.
    int status = -1;
    std::string output;
};

// Runs birds with the arguments; its standard output and error are kept.
BirdsRun runBirds(const std::vector<std::string>& args, const TempDir& tmp) {
    // Each run overwrites this file, so it holds the output of the latest run only.
    std::string log = tmp.path() + "output.txt";
    pid_t child = fork();
    if (child == 0) {
        FILE* out = std::freopen(log.c_str(), "w", stdout);
        // Standard error goes to the same open file, which keeps both streams in one text.
        dup2(fileno(out), STDERR_FILENO);
        // execv wants a list of char pointers that ends with a null pointer, hence the casts and
        // the final push_back. The strings belong to kBirds and args, which outlive the call.
        std::vector<char*> argv{const_cast<char*>(kBirds.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(kBirds.c_str(), argv.data());
        // Reached only if execv fails. _exit ends the child without running the test program's
        // exit handlers or flushing the output buffers copied by fork.
        _exit(127);
    }
    BirdsRun run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

// Width and height from a PNG's header, {0, 0} when it is none.
std::pair<int, int> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A PNG begins with 8 signature bytes, then the length and name of its first chunk, 4 bytes
    // each, so the width starts at byte 16 and the height at byte 20. A file shorter than 24 bytes
    // fails the read and gives {0, 0}.
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    // Highest byte first: a width of 640 is stored as 0, 0, 2, 128, which gives 2 * 256 + 128.
    auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be(16), be(20)};
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmp_.write("res/hd/tittle01.png", tinyPng());
        resources_ = tmp_.path() + "res";
    }
    // The file name is fixed, so a test that needs several scenarios at once has to write the
    // others under names of their own.
    std::string scenario(const std::string& text) { return tmp_.write("scenario.txt", text); }

    TempDir tmp_;
    std::string resources_;
};

}  // namespace

TEST_F(ProgramTest, FreshDataFolderStartsUpToTheTitleScreen) {
    std::string shot = tmp_.path() + "title.png";
    std::string file = scenario("expect-scene IntroLayer\nexpect-node 10000\nwait 1\nscreenshot " + shot +
                                "\nbackground\nwait 1\nforeground\nexpect-scene IntroLayer\n"
                                "restart\nexpect-scene IntroLayer\nexpect-node 10000\n");
    // Neither fresh nor fresh/data exists yet, so the program has to make both levels itself.
    BirdsRun run = runBirds({"--headless", "--scenario", file, "--data-dir", tmp_.path() + "fresh/data",
                             "--resources", resources_},
                            tmp_);
    EXPECT_EQ(run.status, 0) << run.output;
    // Two pixels for each point of the 320 x 568 window.
    EXPECT_EQ(pngSize(shot), std::make_pair(640, 1136));
}

TEST_F(ProgramTest, ExitStatusTellsWhatWentWrong) {
    std::string good = scenario("expect-scene IntroLayer\n");
    std::string data = tmp_.path() + "data";
    // A plain file in the place of a parent folder: no folder can be made below it.
    std::string notAFolder = tmp_.write("plain-file", "x");
    std::string failing = tmp_.write("failing.txt", "expect-scene MapLayer\n");
    std::string broken = tmp_.write("broken.txt", "no-such-command 1\n");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
    };
    // Status 1 stands for a scenario whose expectation did not hold, 2 for a command line or
    // scenario that cannot be used, and 3 for folders that cannot be used. Several cases share one
    // data folder, so later ones start on what earlier ones left there.
    const Case cases[] = {
        {"help", {"--help"}, 0},
        {"all held", {"--scenario", good, "--data-dir", data, "--resources", resources_}, 0},
        {"expectation failed", {"--scenario", failing, "--data-dir", data, "--resources", resources_}, 1},
        {"unknown flag", {"--bogus"}, 2},
        {"headless without scenario", {"--headless", "--data-dir", data}, 2},
        {"bad scale", {"--scale", "0", "--scenario", good}, 2},
        {"unknown command", {"--scenario", broken, "--data-dir", data, "--resources", resources_}, 2},
        {"missing scenario",
         {"--scenario", tmp_.path() + "none.txt", "--data-dir", data, "--resources", resources_},
         2},
        {"data folder impossible",
         {"--scenario", good, "--data-dir", notAFolder + "/sub", "--resources", resources_},
         3},
        {"no resources", {"--scenario", good, "--data-dir", data, "--resources", tmp_.path() + "nothing"}, 3},
        // A folder no file can be made in, whoever runs the test.
        {"data folder cannot be written",
         {"--scenario", good, "--data-dir", "/proc/self/", "--resources", resources_},
         3},
    };
    for (const Case& c : cases) {
        BirdsRun run = runBirds(c.args, tmp_);
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.output;
    }
    // Run once more for the message, since the status alone does not say which folder was at
    // fault.
    EXPECT_NE(runBirds({"--scenario", good, "--data-dir", "/proc/self/", "--resources", resources_}, tmp_)
                  .output.find("the disk is full or the folder is read-only"),
              std::string::npos);
}

// The real thing: the generated content next to the program, as `scripts/play` runs it.
TEST_F(ProgramTest, ShippedContentShowsTheTitlePicture) {
    std::string shot = tmp_.path() + "title.png";
    std::string file = scenario("expect-scene IntroLayer\nexpect-node 10000\nscreenshot " + shot + "\n");
    // No --resources here: the default, ../content/client seen from the program's folder, is what
    // this test is about.
    BirdsRun run = runBirds({"--scenario", file, "--data-dir", tmp_.path() + "data"}, tmp_);
    EXPECT_EQ(run.status, 0) << run.output;
    std::ifstream logFile(tmp_.path() + "data/birds.log");
    std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    // Has to hold before the next check means anything, as an empty log would not contain "no
    // picture" either.
    EXPECT_NE(log, "") << "the log is written in the data folder";
    EXPECT_EQ(log.find("no picture"), std::string::npos) << log;
    EXPECT_EQ(pngSize(shot), std::make_pair(640, 1136));
}

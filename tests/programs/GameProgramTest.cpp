// The game program on a desktop without a screen, twice on one data folder, and its log.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "ProgramRun.h"

namespace {

// Each program puts its own name and a colon before this text. The tests compare the whole of
// standard error with it, so one extra line of output fails them.
const std::string kNoDisplay = "no display: set DISPLAY or run with --headless --scenario FILE\n";

}  // namespace

TEST(GameProgram, WithoutADisplayTheWindowProgramsExitThreeWithOneLine) {
    TempDir dir;
    ProgramRun game = runProgram("birds", {"--data-dir", dir.path() + "data"});
    EXPECT_EQ(game.status, 3);
    EXPECT_EQ(game.err, "birds: " + kNoDisplay);
    // The folder is named on the command line yet must not appear, so the display check has to
    // come before the data folder is set up.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "data"))
        << "nothing is set up for a window never shown";
    ProgramRun demo = runProgram("birds-demo", {});
    EXPECT_EQ(demo.status, 3);
    EXPECT_EQ(demo.err, "birds-demo: " + kNoDisplay);
}

TEST(GameProgram, SecondCopyOnTheSameDataFolderIsTurnedAway) {
    TempDir dir;
    const std::string data = dir.path() + "data";
    const std::string scenario = dir.write("s.txt", "expect-scene IntroLayer\n");
    // O_CREAT makes only the file, so the folder must exist before the lock file is opened in it.
    std::filesystem::create_directories(data);
    // This test stands for the copy that runs.
    int held = open((data + "/birds.lock").c_str(), O_RDWR | O_CREAT, 0644);
    // The lock belongs to this open of the file, so another process that opens the same file and
    // tries to lock it conflicts. LOCK_NB makes a failure show at once instead of hanging the
    // test.
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    ProgramRun second = runProgram("birds", {"--scenario", scenario, "--data-dir", data});
    EXPECT_EQ(second.status, 3);
    EXPECT_EQ(second.err, "birds: the game is already running on " + data + "\n");
    EXPECT_FALSE(std::filesystem::exists(data + "/Birds.db")) << "the second copy opened the database";
    // Closing the descriptor releases the lock but leaves birds.lock on disk, so the next run also
    // shows that a leftover lock file alone keeps no one out.
    close(held);
    ProgramRun alone = runProgram("birds", {"--scenario", scenario, "--data-dir", data});
    EXPECT_EQ(alone.status, 0) << alone.err;
}

TEST(GameProgram, LogGoesToTheDataFolderAndStandardErrorOnlyWithVerbose) {
    TempDir dir;
    const std::string data = dir.path() + "data";
    const std::string scenario = dir.write("s.txt", "expect-scene IntroLayer\nwait 2\n");
    ProgramRun quiet = runProgram("birds", {"--scenario", scenario, "--data-dir", data});
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    const std::string firstLog = dir.read("data/birds.log");
    // An empty log has to stop the test here, since substr(20) on it would throw.
    ASSERT_NE(firstLog, "");
    // The first line without its time stamp ("YYYY-MM-DD HH:MM:SS ").
    const std::string line = firstLog.substr(20, firstLog.find('\n') - 20);
    EXPECT_EQ(quiet.err.find(line), std::string::npos) << quiet.err;

    ProgramRun verbose = runProgram("birds", {"--scenario", scenario, "--data-dir", data, "--verbose"});
    ASSERT_EQ(verbose.status, 0) << verbose.err;
    EXPECT_NE(verbose.err.find(line), std::string::npos) << verbose.err;
    // The second run starts a new birds.log, so this compares the renamed file with the text read
    // before that run.
    EXPECT_EQ(dir.read("data/birds.log.1"), firstLog) << "the previous run's log is kept";
}

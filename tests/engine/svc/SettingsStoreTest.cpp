/*
 * Tests the process-wide SettingsStore through its cycle of open, set, flush, close and reopen.
 * Setters change values in memory, flush puts them on disk, and a reopen shows what really got
 * there. Further tests damage the file, fall back to the ".prev" copy, make reads and flushes
 * fail, and kill a separate writer process at random moments. The fixture gives each test its own
 * folder and closes the shared store afterwards.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/svc/SettingsStore.h"
#include "tests/engine/svc/LogCapture.h"
#include "tests/engine/svc/SettingsGeneration.h"
#include "tests/support/TempDir.h"

namespace {

// Reads in binary so that NUL bytes and line ends compare exactly. A file that cannot be opened
// gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The order of the members matters: path is built from dir, so dir has to come first. TearDown
// runs before the members are destroyed, so the store is closed while its folder still exists.
class SettingsStoreTest : public ::testing::Test {
protected:
    void TearDown() override { store.close(); }

    TempDir dir;
    std::string path = dir.file("settings.dat");
    // A reference to the single instance, which outlives the test. Without the close in TearDown,
    // one test's values and path would still be in place when the next one starts.
    engine::SettingsStore& store = engine::SettingsStore::instance();
};

}  // namespace

TEST_F(SettingsStoreTest, KeysNeverWrittenReadZeroFalseEmpty) {
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getIntegerForKey("ownerNo"), 0);
    EXPECT_FALSE(store.getBoolForKey("isSound"));
    EXPECT_EQ(store.getStringForKey("owner"), "");
    // Opening a missing file succeeds, and neither that nor reading creates it.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SettingsStoreTest, FlushedValuesSurviveReopen) {
    // Texts that could upset a line-based or escaped file format: blanks, line ends, backslashes,
    // non-ASCII and control characters. The NUL case passes its length, 3 + 1 + 4 = 8, because a
    // plain literal would end at the NUL.
    const std::vector<std::string> texts = {
        "", " ", "a b\tc\r\nd", "\\x41\\", "end 0 0\n", "とりさん", std::string("nul\0byte", 8), "\x7f\x01"};
    const std::vector<int> ints = {0, 1, -1, INT_MAX, INT_MIN, 2000};
    ASSERT_TRUE(store.open(path));
    for (size_t i = 0; i < texts.size(); ++i) store.setStringForKey("text" + std::to_string(i), texts[i]);
    for (size_t i = 0; i < ints.size(); ++i) store.setIntegerForKey("int" + std::to_string(i), ints[i]);
    store.setBoolForKey("isSound", true);
    store.setBoolForKey("isPush", false);
    store.setStringForKey("key with spaces\\", "v");
    ASSERT_TRUE(store.flush());
    // Closing first makes the checks below read from disk and not from values still in memory.
    store.close();

    ASSERT_TRUE(store.open(path));
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(store.getStringForKey("text" + std::to_string(i)), texts[i]) << i;
    for (size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(store.getIntegerForKey("int" + std::to_string(i)), ints[i]);
    EXPECT_TRUE(store.getBoolForKey("isSound"));
    EXPECT_FALSE(store.getBoolForKey("isPush"));
    EXPECT_EQ(store.getStringForKey("key with spaces\\"), "v");
}

TEST_F(SettingsStoreTest, UnflushedValuesAreNotOnDisk) {
    ASSERT_TRUE(store.open(path));
    store.setIntegerForKey("silverCoin", 100);
    ASSERT_TRUE(store.flush());
    store.setIntegerForKey("silverCoin", 200);
    // close does not flush, so the 200 is dropped and the flushed 100 comes back.
    store.close();
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getIntegerForKey("silverCoin"), 100);
}

TEST_F(SettingsStoreTest, DamagedFileReadsEmptyAndStaysUntilNextFlush) {
    ASSERT_TRUE(store.open(path));
    store.setIntegerForKey("ownerNo", 4711);
    store.setStringForKey("owner", "ひよこ");
    // A single flush leaves no earlier generation to fall back on, so open has to report false for
    // every damaged content below.
    ASSERT_TRUE(store.flush());
    store.close();
    const std::string good = readFile(path);

    std::vector<std::string> damaged = {"", "garbage\n", std::string(64, '\0')};
    // Every cut of the good file, and each byte changed in turn.
    for (size_t cut = 0; cut < good.size(); ++cut) damaged.push_back(good.substr(0, cut));
    // XOR with 1 flips the lowest bit of one byte, the smallest damage possible, so no position in
    // the file may go unchecked by the reader.
    for (size_t i = 0; i < good.size(); ++i) {
        std::string flipped = good;
        flipped[i] ^= 0x01;
        damaged.push_back(flipped);
    }
    for (const auto& content : damaged) {
        writeFile(path, content);
        LogCapture capture;
        EXPECT_FALSE(store.open(path)) << content;
        EXPECT_EQ(capture.lines.size(), 1u);
        EXPECT_EQ(store.getIntegerForKey("ownerNo"), 0) << content;
        EXPECT_EQ(store.getStringForKey("owner"), "") << content;
        store.close();
        // Opening and closing must leave the damaged bytes alone; only a flush replaces them, as
        // the last part of this test shows.
        EXPECT_EQ(readFile(path), content);
    }

    writeFile(path, "garbage\n");
    EXPECT_FALSE(store.open(path));
    store.setIntegerForKey("ownerNo", 5);
    ASSERT_TRUE(store.flush());
    store.close();
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getIntegerForKey("ownerNo"), 5);
}

TEST_F(SettingsStoreTest, DamagedFileFallsBackToThePreviousGeneration) {
    ASSERT_TRUE(store.open(path));
    store.setIntegerForKey("ownerNo", 4711);
    ASSERT_TRUE(store.flush());
    store.setIntegerForKey("silverCoin", 20);
    // The second flush keeps the first one's file as ".prev". The main file now holds ownerNo 4711
    // and silverCoin 20, the previous one only ownerNo 4711.
    ASSERT_TRUE(store.flush());
    store.close();
    const std::string good = readFile(path);
    EXPECT_TRUE(std::filesystem::exists(path + ".prev"));

    // Half a file fails the check on opening, so the store loads ".prev". That generation was
    // written before silverCoin was set, hence the 0 below.
    writeFile(path, good.substr(0, good.size() / 2));
    ASSERT_TRUE(store.open(path));
    EXPECT_TRUE(store.restoredPrevious());
    EXPECT_EQ(store.getIntegerForKey("ownerNo"), 4711);
    EXPECT_EQ(store.getIntegerForKey("silverCoin"), 0);
    // The damaged file never becomes the previous generation.
    store.setIntegerForKey("silverCoin", 30);
    ASSERT_TRUE(store.flush());
    store.close();
    ASSERT_TRUE(store.open(path));
    EXPECT_FALSE(store.restoredPrevious());
    EXPECT_EQ(store.getIntegerForKey("silverCoin"), 30);
    store.close();
    writeFile(path, "garbage\n");
    // The flush above came while the main file was damaged. Had it moved that file to ".prev",
    // both copies would now be bad and this open would fail.
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getIntegerForKey("ownerNo"), 4711);
    store.close();

    // Both damaged: an empty store, as before.
    writeFile(path + ".prev", "garbage\n");
    EXPECT_FALSE(store.open(path));
    EXPECT_FALSE(store.restoredPrevious());
    EXPECT_EQ(store.getIntegerForKey("ownerNo"), 0);
}

TEST_F(SettingsStoreTest, UnreadableFileReadsEmpty) {
    // A folder in the file's place exists but cannot be read as a file, which is a failure, unlike
    // a missing file.
    std::filesystem::create_directory(path);
    LogCapture capture;
    EXPECT_FALSE(store.open(path));
    EXPECT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(store.getIntegerForKey("ownerNo"), 0);
}

TEST_F(SettingsStoreTest, FailedFlushReportsFalseAndKeepsValues) {
    LogCapture capture;
    // No file is open yet, so there is nowhere to write and flush reports false.
    EXPECT_FALSE(store.flush());
    // A missing folder looks like a missing file to open, so the trouble first shows in flush. The
    // value stays readable in memory, and each of the two failed flushes logs one line.
    ASSERT_TRUE(store.open(dir.file("missing-folder/settings.dat")));
    store.setIntegerForKey("goldCoin", 3);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.getIntegerForKey("goldCoin"), 3);
    EXPECT_EQ(capture.lines.size(), 2u);
}

TEST_F(SettingsStoreTest, EmptyKeyIsRefused) {
    ASSERT_TRUE(store.open(path));
    LogCapture capture;
    store.setIntegerForKey("", 1);
    EXPECT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(store.getIntegerForKey(""), 0);
    ASSERT_TRUE(store.flush());
    store.close();
    // The refused key must not reach the file either, where it might make the file unreadable.
    EXPECT_TRUE(store.open(path));
}

TEST_F(SettingsStoreTest, KindsConvertBetweenIntegerAndBool) {
    ASSERT_TRUE(store.open(path));
    store.setIntegerForKey("n", 7);
    store.setBoolForKey("b", true);
    store.setStringForKey("s", "12");
    EXPECT_TRUE(store.getBoolForKey("n"));
    EXPECT_EQ(store.getIntegerForKey("b"), 1);
    // Integers and bools convert into each other, but strings do not take part: "12" is not parsed
    // as a number, and 7 is not turned into text.
    EXPECT_EQ(store.getIntegerForKey("s"), 0);
    EXPECT_EQ(store.getStringForKey("n"), "");
}

TEST_F(SettingsStoreTest, KillDuringFlushKeepsOldOrNewValues) {
    // The seed is fixed so that runs draw the same delays, from 0 to 20 milliseconds.
    std::mt19937 random(20161);
    std::uniform_int_distribution<int> delayMicros(0, 20000);
    int last = 0;
    for (int round = 0; round < 200; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::dup2(ready[1], STDOUT_FILENO);
            ::execl(SETTINGS_WRITER, SETTINGS_WRITER, path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        char byte = 0;
        // Blocks until the writer sends its byte after opening the store. If the program cannot be
        // started, the child exits, the last write end closes and read returns 0; that is why the
        // parent closes its own write end first.
        ssize_t got = ::read(ready[0], &byte, 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        // Reaps the child before the store is opened, so no writer is still at work on the file.
        // The result of read is checked only afterwards, so a failure there leaves no child
        // running.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_EQ(got, 1) << "the writer did not start";
        // A writer that returned because a flush failed would count as exited, not as signalled.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        // Only a kill before the first flush may leave no file. Otherwise the main file or its
        // previous generation has to load.
        ASSERT_TRUE(store.open(path) || !std::filesystem::exists(path)) << "round " << round;
        int g = consistentGeneration(store);
        // Each writer goes on from the stored generation plus one. If one round ends at 57, the
        // next starts at 58, so a later round may find 57 or more but never less. A mixed set
        // reads as -1 and fails here too.
        ASSERT_GE(g, last) << "round " << round << ": values of no single generation, or older ones";
        last = g;
        store.close();
    }
    // The writer got through many generations, so the kills landed amid its flushes.
    EXPECT_GT(last, 200);
}

/*
 * Exercises file lookup, whole-file reading and writing, folder handling and the storage of value
 * maps against real files in a temporary folder. Lookup combines search roots with search
 * subfolders, while writes in these tests are given full paths. Several tests also count captured
 * log lines, which pins down which failures are reported and which pass quietly.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/svc/FileUtils.h"
#include "tests/engine/svc/LogCapture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    // The file utilities are a singleton: roots left behind would point later tests at a temporary
    // folder of this one.
    void TearDown() override {
        files.setSearchRoots({});
        files.setSearchPaths({});
        files.setWritablePath("");
    }

    TempDir dir;
    engine::FileUtils& files = engine::FileUtils::instance();
};

}  // namespace

TEST_F(FileUtilsTest, SearchTriesEachRootsSubfoldersThenTheRootItself) {
    std::string data = dir.file("data"), res = dir.file("res");
    // Each file holds text naming its place. parts.png and tutorial.csv exist twice, so that the
    // search order decides which one is found.
    writeFile(res + "/hd/parts.png", "res-hd");
    writeFile(res + "/particle/gold.plist", "res-particle");
    writeFile(res + "/particle/parts.png", "res-particle-parts");
    writeFile(res + "/tutorial.csv", "res-root");
    writeFile(data + "/tutorial.csv", "data-root");
    writeFile(res + "/hd/sound/a.wav", "res-hd-sound");
    writeFile(res + "/sound/b.wav", "res-sound");
    files.setSearchRoots({res});
    files.setSearchPaths({"hd", "particle"});
    // The true puts data in front of res, so tutorial.csv comes from data although res was set
    // first.
    files.addSearchRoot(data, true);

    struct Case {
        std::string name, expected;
    };
    // parts.png is not under data at all, so the search moves on to res and meets hd before
    // particle. A name may carry its own folder, as in sound/a.wav, which is joined to the
    // subfolder. A full path is taken as it stands, so it can reach the copy in particle that the
    // search passes over.
    const Case cases[] = {
        {"parts.png", res + "/hd/parts.png"},
        {"gold.plist", res + "/particle/gold.plist"},
        {"tutorial.csv", data + "/tutorial.csv"},
        {"sound/a.wav", res + "/hd/sound/a.wav"},
        {"sound/b.wav", res + "/sound/b.wav"},
        {"missing.png", ""},
        {"", ""},
        {res + "/particle/parts.png", res + "/particle/parts.png"},
        {res + "/nothing.png", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files.fullPathForFilename(c.name), c.expected) << c.name;
        EXPECT_EQ(files.isFileExist(c.name), !c.expected.empty()) << c.name;
    }
    // A folder of that name is no file.
    EXPECT_EQ(files.fullPathForFilename("hd"), "");
}

TEST_F(FileUtilsTest, ReadsWholeFilesAndEmptyWhenMissing) {
    // The length is given because a plain literal would end at the zero byte. The line ending and
    // the 0xff byte would reveal any text conversion.
    std::string binary("a\0b\r\n\xff", 6);
    writeFile(dir.file("hd/blob.bin"), binary);
    files.setSearchRoots({dir.path()});
    files.setSearchPaths({"hd"});
    EXPECT_EQ(files.getStringFromFile("blob.bin"), binary);
    EXPECT_EQ(files.getStringFromFile(dir.file("hd/blob.bin")), binary);
    EXPECT_EQ(files.getStringFromFile("none.bin"), "");
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlash) {
    // The folder's path ends in a slash, which is cut off here; both forms must come back with
    // exactly one.
    const std::string withoutSlash = dir.path().substr(0, dir.path().size() - 1);
    files.setWritablePath(withoutSlash);
    EXPECT_EQ(files.getWritablePath(), dir.path());
    files.setWritablePath(dir.path());
    EXPECT_EQ(files.getWritablePath(), dir.path());
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    std::string path = dir.file("trap.csv");
    ASSERT_TRUE(files.writeStringToFile("old", path));
    // 3 + 1 + 7 = 11 bytes, including the zero byte in the middle.
    ASSERT_TRUE(files.writeStringToFile(std::string("new\0content", 11), path));
    EXPECT_EQ(files.getStringFromFile(path), std::string("new\0content", 11));
    // Writing nothing must leave an empty file, not remove it; reading alone could not tell the
    // two apart, hence the check that it exists.
    ASSERT_TRUE(files.writeStringToFile("", path));
    EXPECT_TRUE(files.isFileExist(path));
    EXPECT_EQ(files.getStringFromFile(path), "");
    // One entry means that only the target remains after three writes.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(FileUtilsTest, FailedWriteReportsFalseAndKeepsTheOldFile) {
    LogCapture capture;
    // Writing does not create the folders on the way to the file.
    EXPECT_FALSE(files.writeStringToFile("x", dir.file("no/such/folder/f.txt")));
    // The target is a folder: rename fails, the folder and its content stay.
    writeFile(dir.file("taken/inside.txt"), "keep");
    EXPECT_FALSE(files.writeStringToFile("x", dir.file("taken")));
    EXPECT_EQ(files.getStringFromFile(dir.file("taken/inside.txt")), "keep");
    EXPECT_FALSE(fs::exists(dir.file("taken.tmp")));
    // One line for each of the two failed writes.
    EXPECT_EQ(capture.lines.size(), 2u);
}

TEST_F(FileUtilsTest, RemoveAndCreateDirectory) {
    LogCapture capture;
    std::string nested = dir.file("a/b/c");
    EXPECT_TRUE(files.createDirectory(nested));
    // A folder that already exists counts as success, with or without the slash at the end.
    EXPECT_TRUE(files.createDirectory(nested + "/"));
    EXPECT_TRUE(fs::is_directory(nested));
    writeFile(dir.file("plain"), "x");
    // A plain file can neither stand in for the folder nor be a parent of one.
    EXPECT_FALSE(files.createDirectory(dir.file("plain")));
    EXPECT_FALSE(files.createDirectory(dir.file("plain/sub")));
    EXPECT_TRUE(files.removeFile(dir.file("plain")));
    EXPECT_FALSE(files.isFileExist(dir.file("plain")));
    EXPECT_FALSE(files.removeFile(dir.file("plain")));
    // Two refused folders and the second removal, which finds no file, make three; the calls that
    // succeed log nothing.
    EXPECT_EQ(capture.lines.size(), 3u);
}

TEST_F(FileUtilsTest, ValueMapsRoundTripStringsAndStringArrays) {
    // The ampersand has a special meaning in XML and the last entry is not ASCII, so both show
    // whether text is escaped and encoded properly on the way out and back.
    engine::PlistDict dict{
        {"appId", "jp.example.birds"},
        {"reward", "g"},
        {"value", "30"},
        {"limit", "2016-12-31"},
        {"applist", engine::PlistArray{"jp.a", "jp.b & c", "日本"}},
    };
    std::string path = dir.file("rewardInfo.svd");
    ASSERT_TRUE(files.writeValueMapToFile(dict, path));
    files.setWritablePath(dir.path());
    files.setSearchRoots({dir.path()});
    // Read once through the search roots and once by full path; both have to give the same map.
    EXPECT_EQ(files.getValueMapFromFile("rewardInfo.svd"), dict);
    EXPECT_EQ(files.getValueMapFromFile(path), dict);
}

TEST_F(FileUtilsTest, UnusableValueMapFilesReadEmpty) {
    writeFile(dir.file("broken.svd"), "<plist><dict><key>a</key>");
    // Well-formed, but the top level is an array where a map is wanted.
    writeFile(dir.file("array.svd"), "<plist><array><string>a</string></array></plist>");
    LogCapture capture;
    EXPECT_TRUE(files.getValueMapFromFile(dir.file("missing.svd")).empty());
    EXPECT_TRUE(files.getValueMapFromFile(dir.file("broken.svd")).empty());
    EXPECT_TRUE(files.getValueMapFromFile(dir.file("array.svd")).empty());
    // The broken file and the array are reported; a missing file is an ordinary case and stays
    // quiet.
    EXPECT_EQ(capture.lines.size(), 2u);
}

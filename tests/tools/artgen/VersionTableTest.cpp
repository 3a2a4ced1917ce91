/*
 * Checks how served files get their numbers and versions from a committed table and the hashes of
 * the current files. Rows go through resolveVersions, and the result is inspected directly, turned
 * into manifest text, or written out and read back as the next committed table. The tests pin the
 * rule that clients depend on: a number stays with its name, and a version moves only with the
 * content.
 */
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "tools/artgen/Manifest.h"

namespace {

using artgen::ServedFile;
using artgen::VersionRow;

// Returns a pointer into `rows`, valid only while that vector lives unchanged, or null if the name
// is absent.
const VersionRow* find(const std::vector<VersionRow>& rows, const std::string& name) {
    for (const auto& r : rows)
        if (r.name == name) return &r;
    return nullptr;
}

TEST(VersionTable, VersionGrowsExactlyWhenContentChanges) {
    // Fields are file number, name, version and content hash.
    const std::vector<VersionRow> committed = {{1, "a.png", 3, "h1"}, {2, "b.csv", 7, "h2"}};
    struct Case {
        std::string name, hash;
        int fileno, ver;
    };
    const std::vector<Case> cases = {
        {"a.png", "h1", 1, 3},    // unchanged keeps its version
        {"b.csv", "new", 2, 8},   // changed gets exactly one more
        {"c.plist", "h3", 3, 1},  // new file: next free number, version 1
    };
    std::vector<ServedFile> files;
    for (const auto& c : cases) files.push_back({c.name, artgen::fileTypeOf(c.name), c.hash});
    const auto resolved = artgen::resolveVersions(committed, files);
    for (const auto& c : cases) {
        const VersionRow* r = find(resolved, c.name);
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(r->fileno, c.fileno) << c.name;
        EXPECT_EQ(r->ver, c.ver) << c.name;
        EXPECT_EQ(r->hash, c.hash) << c.name;
    }
}

TEST(VersionTable, RemovedFilesKeepTheirNumberAndLeaveTheManifest) {
    const std::vector<VersionRow> committed = {{1, "gone.png", 2, "x"}, {5, "kept.png", 1, "k"}};
    const std::vector<ServedFile> files = {{"kept.png", 1, "k"}, {"fresh.png", 1, "f"}};
    const auto resolved = artgen::resolveVersions(committed, files);
    ASSERT_NE(find(resolved, "gone.png"), nullptr);
    EXPECT_EQ(find(resolved, "gone.png")->fileno, 1);
    // A new file takes the number after the highest one in the table, so 6 follows 5 and the gap
    // from 2 to 4 stays unused.
    EXPECT_EQ(find(resolved, "fresh.png")->fileno, 6);
    // The resolved table still holds gone.png, but the manifest is limited to the files passed in.
    EXPECT_EQ(artgen::manifestText(resolved, files),
              "fileno,name,type,ver\n5,kept.png,1,1\n6,fresh.png,1,1\n");
}

TEST(VersionTable, LockedTableReproducesTheSameVersions) {
    const std::vector<VersionRow> committed = {{1, "a.png", 4, "old"}};
    const std::vector<ServedFile> files = {{"a.png", 1, "new"}, {"b.csv", 3, "b"}};
    const auto first = artgen::resolveVersions(committed, files);
    TempDir dir("artgen-versions");
    const auto relocked =
        artgen::readVersionTable(dir.write("versions.csv", artgen::versionTableText(first)));
    ASSERT_EQ(relocked.size(), first.size()) << "the lock reads back every row";
    // Resolving against the locked table changes nothing, so repeated builds serve stable versions.
    const auto second = artgen::resolveVersions(relocked, files);
    ASSERT_EQ(first.size(), second.size());
    // Compares by position, so the order of rows has to survive the round trip too.
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].fileno, second[i].fileno);
        EXPECT_EQ(first[i].ver, second[i].ver);
        EXPECT_EQ(first[i].hash, second[i].hash);
    }
    // The hash changed from "old" to "new", so 4 became 5. The saved table holds the new hash,
    // which is why the second pass does not raise it to 6.
    EXPECT_EQ(find(first, "a.png")->ver, 5);
}

TEST(VersionTable, TypesFollowTheFileKind) {
    EXPECT_EQ(artgen::fileTypeOf("bg01_01.png"), 1);
    EXPECT_EQ(artgen::fileTypeOf("birds1.plist"), 2);
    EXPECT_EQ(artgen::fileTypeOf("stage.csv"), 3);
}

}  // namespace

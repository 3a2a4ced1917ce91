#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

// One row of the committed version table: a file's stable number, its version and the hash of the content
// that version stands for.
struct VersionRow {
    int fileno = 0;
    std::string name;
    int ver = 0;
    std::string hash;
};

struct ServedFile {
    std::string name;  // base name, [A-Za-z0-9._-]+
    int type = 3;      // 1 picture, 2 atlas plist, 3 data file
    std::string hash;
};

std::string contentHash(const std::string& bytes);
int fileTypeOf(const std::string& name);

std::vector<VersionRow> readVersionTable(const std::string& path);
std::string versionTableText(const std::vector<VersionRow>& rows);

// The versions the build serves: a file keeps its committed version while its hash matches and gets one
// more when its content changed; a new file gets the next free number and version 1. Rows of files that
// are gone stay in the result so that their numbers are never given to another file.
std::vector<VersionRow> resolveVersions(const std::vector<VersionRow>& committed,
                                        const std::vector<ServedFile>& files);

// "fileno,name,type,ver" lines for the files that exist, in file number order.
std::string manifestText(const std::vector<VersionRow>& resolved, const std::vector<ServedFile>& files);

}  // namespace artgen

#pragma once

#include <string>
#include <vector>

#include "engine/svc/Plist.h"

namespace engine {

// Resource lookup and whole-file access. Main thread only.
class FileUtils {
public:
    static FileUtils& instance();

    // The data folder; stored with a trailing '/'.
    void setWritablePath(const std::string& dir);
    std::string getWritablePath() const;

    void setSearchRoots(std::vector<std::string> dirs);
    void addSearchRoot(const std::string& dir, bool front);
    // Sub-folders tried inside each root, e.g. {"hd", "particle"}.
    void setSearchPaths(std::vector<std::string> subdirs);

    // "" when missing. An absolute path is taken as it stands; otherwise, for each root in order:
    // root/sub/name for each sub-folder, then root/name.
    std::string fullPathForFilename(const std::string& name) const;

    // The whole file; "" when missing or unreadable.
    std::string getStringFromFile(const std::string& nameOrPath) const;
    bool isFileExist(const std::string& nameOrPath) const;
    bool removeFile(const std::string& path);
    // Atomic: temporary file beside the target, fsync, rename, fsync of the folder. False on failure.
    bool writeStringToFile(const std::string& data, const std::string& path);
    // Creates the folder and its missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& path);

    // Empty when the file is missing, malformed or not a dictionary.
    PlistDict getValueMapFromFile(const std::string& nameOrPath) const;
    bool writeValueMapToFile(const PlistDict& dict, const std::string& path);

private:
    FileUtils() = default;

    std::string writablePath_;
    std::vector<std::string> roots_;
    std::vector<std::string> subdirs_;
};

}  // namespace engine

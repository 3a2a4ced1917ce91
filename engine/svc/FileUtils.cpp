/*
 * Looks up resource files under ordered search roots and reads or writes them whole. The reading
 * methods resolve their argument through fullPathForFilename, while writing, removing and creating
 * folders take the path as given. Lookups are not cached, so a change of roots or sub-folders
 * applies to the next call.
 */
#include "engine/svc/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/svc/Log.h"
#include "engine/svc/RawFile.h"

namespace engine {
namespace {

bool isRegularFile(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link to a regular file counts, but a folder of that name
    // does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string joined(const std::string& dir, const std::string& name) {
    // An empty folder adds no '/', which would turn a relative name into an absolute one.
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils files;
    return files;
}

void FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = dir;
    // Callers can append a file name directly. An empty path stays empty rather than becoming "/".
    if (!writablePath_.empty() && writablePath_.back() != '/') writablePath_ += '/';
}

std::string FileUtils::getWritablePath() const {
    return writablePath_;
}

void FileUtils::setSearchRoots(std::vector<std::string> dirs) {
    roots_ = std::move(dirs);
}

void FileUtils::addSearchRoot(const std::string& dir, bool front) {
    if (front)
        roots_.insert(roots_.begin(), dir);
    else
        roots_.push_back(dir);
}

void FileUtils::setSearchPaths(std::vector<std::string> subdirs) {
    subdirs_ = std::move(subdirs);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    // Absolute names are not retried under the roots.
    if (name.front() == '/') return isRegularFile(name) ? name : "";
    for (const auto& root : roots_) {
        for (const auto& sub : subdirs_) {
            std::string path = joined(joined(root, sub), name);
            if (isRegularFile(path)) return path;
        }
        // Tried before moving on, so a file directly in the first root wins over one in a
        // sub-folder of the second.
        std::string path = joined(root, name);
        if (isRegularFile(path)) return path;
    }
    return "";
}

std::string FileUtils::getStringFromFile(const std::string& nameOrPath) const {
    std::string path = fullPathForFilename(nameOrPath);
    if (path.empty()) return "";
    auto content = readRawFile(path);
    if (!content) {
        // errno must still be the one left by the read, so no other call may come between.
        logWarning("cannot read %s: %s", path.c_str(), std::strerror(errno));
        return "";
    }
    return *content;
}

bool FileUtils::isFileExist(const std::string& nameOrPath) const {
    return !fullPathForFilename(nameOrPath).empty();
}

bool FileUtils::removeFile(const std::string& path) {
    // A file that is already missing counts as a failure and is logged.
    if (::unlink(path.c_str()) == 0) return true;
    logWarning("cannot remove %s: %s", path.c_str(), std::strerror(errno));
    return false;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& path) {
    return writeFileAtomically(path, data);
}

bool FileUtils::createDirectory(const std::string& path) {
    if (path.empty()) return false;
    // Each prefix ending before a '/' is a parent to create first.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        // The search starts at index 1 to skip a leading '/': "/a/b/c" creates "/a" and "/a/b"
        // here and the full path after the loop.
        std::string parent = path.substr(0, slash);
        // An existing parent is normal. Any other error ends the loop, and the mkdir below then
        // decides the result.
        if (::mkdir(parent.c_str(), 0755) != 0 && errno != EEXIST) break;
    }
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        logWarning("cannot create folder %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // EEXIST is also reported when a regular file has this name, so the type is checked.
    if (!isFolder(path)) {
        logWarning("cannot create folder %s: a file is in the way", path.c_str());
        return false;
    }
    return true;
}

PlistDict FileUtils::getValueMapFromFile(const std::string& nameOrPath) const {
    std::string path = fullPathForFilename(nameOrPath);
    if (path.empty()) return {};
    auto content = readRawFile(path);
    if (!content) {
        logWarning("cannot read %s: %s", path.c_str(), std::strerror(errno));
        return {};
    }
    auto value = parsePlist(*content);
    // An unparsable list gives the same empty result as a missing file.
    if (!value) return {};
    if (!value->isDict()) {
        logWarning("%s holds no dictionary", path.c_str());
        return {};
    }
    return value->asDict();
}

bool FileUtils::writeValueMapToFile(const PlistDict& dict, const std::string& path) {
    // The dictionary is wrapped as the root value of the list, the form getValueMapFromFile
    // expects back.
    return writeFileAtomically(path, writePlist(PlistValue(dict)));
}

}  // namespace engine

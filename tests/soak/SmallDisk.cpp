/*
 * Puts a data folder on a tmpfs of limited size, so that a program using it can run out of space.
 * The contents are copied onto the mount, used there, and copied back when it is released. Mounts
 * are first made private to this process, and available() reports whether that worked.
 */
#include "tests/soak/SmallDisk.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool privateMounts = false;
constexpr uint64_t kPage = 4096;

uint64_t pagesHeld(const std::string& folder) {
    uint64_t bytes = 0;
    // Sizes are rounded up to whole pages, as tmpfs stores them: 1 byte counts as 4096 and 4097
    // bytes as 8192.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) bytes += (entry.file_size() + kPage - 1) / kPage * kPage;
    return bytes;
}

void copyContents(const std::string& from, const std::string& to) {
    for (const auto& entry : fs::directory_iterator(from))
        fs::copy(entry.path(), fs::path(to) / entry.path().filename(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace

bool SmallDisk::makeMountsPrivate(std::string& why) {
    if (unshare(CLONE_NEWNS) != 0) {
        why = std::string("no mount namespace of its own (") + std::strerror(errno) + ")";
        return false;
    }
    // A new namespace starts with the sharing settings of the old one, so without this step later
    // mounts could spread outside it.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = std::string("mounts cannot be made private (") + std::strerror(errno) + ")";
        return false;
    }
    privateMounts = true;
    return true;
}

bool SmallDisk::available() {
    return privateMounts;
}

SmallDisk::~SmallDisk() {
    std::string ignored;
    release(true, ignored);
}

bool SmallDisk::mount(const std::string& dataDir, const std::string& mountDir, uint64_t headroomBytes,
                      std::string& error) {
    std::error_code failed;
    fs::create_directories(mountDir, failed);
    const std::string size = "size=" + std::to_string(pagesHeld(dataDir) + headroomBytes);
    if (failed || ::mount("tmpfs", mountDir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()) != 0) {
        error = "cannot mount a small disk at " + mountDir + ": " + std::strerror(errno);
        return false;
    }
    // Set only once the mount stands, and before the copy, so that release() can undo the mount if
    // the copy fails.
    dataDir_ = dataDir;
    mountDir_ = mountDir;
    try {
        copyContents(dataDir, mountDir);
    } catch (const fs::filesystem_error& e) {
        error = std::string("the data folder does not fit its small disk: ") + e.what();
        // Nothing is copied back here: the mount holds only part of the data, while the folder is
        // still whole.
        release(false, error);
        return false;
    }
    return true;
}

bool SmallDisk::unmount(std::string& error) {
    return release(true, error);
}

bool SmallDisk::release(bool copyBack, std::string& error) {
    // An empty mountDir_ means nothing is mounted, so the destructor does nothing after unmount().
    if (mountDir_.empty()) return true;
    bool ok = true;
    if (copyBack) {
        try {
            // The folder is emptied first so that files deleted on the small disk do not reappear.
            for (const auto& entry : fs::directory_iterator(dataDir_)) fs::remove_all(entry.path());
            copyContents(mountDir_, dataDir_);
        } catch (const fs::filesystem_error& e) {
            error = std::string("cannot copy the small disk back: ") + e.what();
            ok = false;
        }
    }
    // MNT_DETACH takes the mount out of the tree even while files on it are still open.
    if (umount2(mountDir_.c_str(), MNT_DETACH) != 0) {
        error = "cannot unmount " + mountDir_ + ": " + std::strerror(errno);
        ok = false;
    }
    mountDir_.clear();
    return ok;
}

/*
 * Reads whole files and replaces them through plain POSIX calls. writeFileAtomically() writes a
 * temporary file beside the target, syncs it, renames it over the target and syncs the folder; the
 * order matters, as a rename reaching the disk before the data could leave a partial file after a
 * crash. On failure readRawFile() leaves the reason in errno, which callers must read before
 * another call.
 */
#include "engine/svc/RawFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/svc/Log.h"

namespace engine {
namespace {

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        // write() may take only part of the data; done marks where the next round goes on.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    // "a/b" gives "a", "b" gives "." and "/b" gives "/".
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

std::optional<std::string> readRawFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string content;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            errno = err;
            return std::nullopt;
        }
        content.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return content;
}

bool writeFileAtomically(const std::string& path, const std::string& data) {
    // One fixed name per target: a temporary file left by a crash is simply overwritten next time.
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logWarning("cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    int err = 0;
    // The first error is kept; later failures do not replace it.
    if (!writeAll(fd, data) || ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(tmp.c_str());
        logWarning("cannot write %s: %s", path.c_str(), std::strerror(err));
        return false;
    }
    // The new content is already in place here; without this sync the rename itself could be lost
    // in a crash.
    if (!syncFolder(folderOf(path))) {
        logWarning("cannot sync the folder of %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace engine

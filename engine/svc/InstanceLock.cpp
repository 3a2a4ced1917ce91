/*
 * Takes a non-blocking exclusive flock and keeps its descriptor open in the object, because
 * closing it gives the lock up.
 */
#include "engine/svc/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) close(fd_);
}

InstanceLock::Result InstanceLock::acquire(const std::string& path, std::string& error) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close() may overwrite errno, so the reason is kept before it.
        const int why = errno;
        close(fd);
        if (why == EWOULDBLOCK) return Result::HeldElsewhere;
        error = "cannot lock " + path + ": " + std::strerror(why);
        return Result::Failed;
    }
    // The holder's process number, for a person wondering which copy runs; the lock holds without it.
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0) [[maybe_unused]]
        ssize_t written = write(fd, pid.data(), pid.size());
    // The earlier lock is released only after the new one is held, so a failed call leaves it in
    // place.
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
    return Result::Acquired;
}

}  // namespace engine

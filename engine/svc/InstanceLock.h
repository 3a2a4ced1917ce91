#pragma once

#include <string>

namespace engine {

// One running copy per folder: an exclusive lock on a file, held until the object goes (or the
// process ends, however it ends). Main thread only.
class InstanceLock {
public:
    enum class Result { Acquired, HeldElsewhere, Failed };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Creates `path` when missing and locks it; `error` says why on Failed.
    Result acquire(const std::string& path, std::string& error);

private:
    int fd_ = -1;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <string>

// A full disk for one session: the data folder copied onto a tmpfs only a little larger than what it
// holds, mounted in this process's own mount namespace, so that the machine's mounts stay as they are.
// Afterwards what the game left on it (a kill's journal too) is copied back. Main thread only.
class SmallDisk {
public:
    // Gives this process (and the children it starts from now on) mounts of its own. Call before any
    // thread starts; false with the reason when the machine does not allow it (not root, no namespaces).
    static bool makeMountsPrivate(std::string& why);
    static bool available();

    SmallDisk() = default;
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Mounts at `mountDir` a tmpfs holding a copy of `dataDir` with about `headroomBytes` free.
    bool mount(const std::string& dataDir, const std::string& mountDir, uint64_t headroomBytes,
               std::string& error);
    // Replaces the data folder's files by what is on the small disk and unmounts it.
    bool unmount(std::string& error);

private:
    bool release(bool copyBack, std::string& error);

    std::string dataDir_, mountDir_;
};

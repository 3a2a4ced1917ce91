#pragma once

#include <string>

// The device identifier sent at registration: a random UUID made once and kept in the data folder.
class DeviceId {
public:
    // The stored identifier; a missing or unreadable one is replaced by a new one. Empty only when no
    // identifier could be stored (one log line).
    static std::string get();
    static bool isWellFormed(const std::string& id);
};

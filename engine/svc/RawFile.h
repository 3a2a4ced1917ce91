#pragma once

#include <optional>
#include <string>

namespace engine {

// The whole file; nullopt when it cannot be read, with errno telling why (ENOENT: missing).
std::optional<std::string> readRawFile(const std::string& path);

// Replaces the file at path with data so that a crash at any instant leaves either the old or the new
// file: temporary file in the same folder, fsync, rename, fsync of the folder. False (one log line)
// on failure, with the old file untouched.
bool writeFileAtomically(const std::string& path, const std::string& data);

}  // namespace engine

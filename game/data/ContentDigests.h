#pragma once

#include <optional>
#include <string>

// What each stored content file must be: its SHA-256 and size, and the file's modification stamp when
// that was last checked (table dl_digest, made here on first use). The start-up check digests a file
// again only when its size or stamp moved. Main thread only.
class ContentDigests {
public:
    struct Entry {
        std::string sha256;
        long long size = 0;
        // Modification time in nanoseconds, as text; "" when the file is missing.
        std::string stamp;
    };

    // 64 lower-case hex digits.
    static std::string sha256Hex(const std::string& bytes);
    // The entry the file at `path` has now (digest of its bytes); nothing when it cannot be read.
    static std::optional<Entry> ofFile(const std::string& path);
    // Size and stamp only, without reading the file; nothing when it is missing.
    static std::optional<Entry> statOf(const std::string& path);

    static void record(int fileno, const Entry& entry);
    static std::optional<Entry> find(int fileno);
    static void forget(int fileno);
};

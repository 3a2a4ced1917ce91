#pragma once

#include <optional>
#include <string>

// The downloaded content files in the writable folder and their rows in the download list. Main
// thread only.
class ContentStore {
public:
    static constexpr int kPicture = 1;
    static constexpr int kAtlas = 2;

    // What the server says the file is (from the answer's header fields); empty from an older server.
    struct Expected {
        std::string sha256;
        std::optional<long long> size;
    };

    enum class Outcome {
        Stored,
        // The body is not the file: cut short, altered, or failing its checks. The row stays pending.
        Refused,
        // The file could not be written (disk full, folder read-only). The row stays pending.
        WriteFailed,
    };

    // The file's place in the writable folder.
    static std::string pathOf(const std::string& name);
    // Deletes every listed file and its row, and sets reload_count back to 0.
    static void forgetAll();
    // Marks to be fetched again every stored file that is missing, whose bytes no longer match the
    // digest recorded when it was stored, or whose master table is empty.
    static void recheckStored();
    // Adds every stored atlas to the frame cache.
    static void loadStoredAtlases();
    // Without a digest to check against: a picture must decode whole, an atlas must list frames on a
    // texture that is there or listed, a master file must end with a whole line.
    static bool looksComplete(int type, const std::string& name, const std::string& bytes);
    // Checks the body against `expected` (or looksComplete() without a digest), writes the file
    // atomically and lets the engine's caches forget the old version. Any file but a master file is
    // marked stored with its digest; a master file stays pending until its import marks it.
    static Outcome store(int fileno, const std::string& name, int type, const std::string& bytes,
                         const Expected& expected);
};

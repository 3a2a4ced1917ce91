#pragma once

#include <string>

// The downloaded content files in the writable folder and their rows in the download list. Main
// thread only.
class ContentStore {
public:
    static constexpr int kPicture = 1;
    static constexpr int kAtlas = 2;

    // The file's place in the writable folder.
    static std::string pathOf(const std::string& name);
    // Deletes every listed file and its row, and sets reload_count back to 0.
    static void forgetAll();
    // Marks to be fetched again every stored file that is missing or whose master table is empty.
    static void recheckStored();
    // Adds every stored atlas to the frame cache.
    static void loadStoredAtlases();
    // A picture must be a PNG and an atlas a property list before it is kept.
    static bool looksComplete(int type, const std::string& bytes);
    // Writes the file (atomically) and the engine's caches forget the old version. Any file but a master
    // file is marked stored; a master file stays pending until its import marks it. False, with the row
    // still pending, on failure.
    static bool store(int fileno, const std::string& name, int type, const std::string& bytes);
};

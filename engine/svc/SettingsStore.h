#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

// Key-value settings kept in one file. Values live in memory; flush() makes them durable.
// A key never written reads 0 / false / "". Main thread only.
class SettingsStore {
public:
    static SettingsStore& instance();

    // Loads the file (a missing file is an empty store). A corrupt or unreadable file falls back to the
    // previous generation (filePath + ".prev", see flush()); restoredPrevious() then says so. When that
    // is damaged or missing too: an empty store, one log line and false; the files stay as they are
    // until the next flush.
    bool open(const std::string& filePath);
    // The last open() found the file damaged and loaded the previous generation.
    bool restoredPrevious() const { return restoredPrevious_; }

    int getIntegerForKey(const std::string& key, int def = 0);
    void setIntegerForKey(const std::string& key, int value);
    bool getBoolForKey(const std::string& key, bool def = false);
    void setBoolForKey(const std::string& key, bool value);
    std::string getStringForKey(const std::string& key, const std::string& def = "");
    void setStringForKey(const std::string& key, const std::string& value);

    // Durable: temporary file in the same folder, fsync, rename, fsync of the folder.
    // A crash at any instant leaves either the old or the new file. The file being replaced, when it
    // was sound, stays as the previous generation (filePath + ".prev"). False (one log line) on failure.
    bool flush();
    // Forgets the values and the file path (unflushed changes are lost).
    void close();

    using Value = std::variant<int, bool, std::string>;

private:
    SettingsStore() = default;
    void set(const std::string& key, Value value);

    std::string path_;
    std::map<std::string, Value> values_;
    // The file at path_ is one this store read or wrote whole, so it may become the previous generation.
    bool fileSound_ = false;
    bool restoredPrevious_ = false;
};

}  // namespace engine

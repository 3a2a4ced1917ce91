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

    // Loads the file (a missing file is an empty store). An unreadable or corrupt file gives an empty
    // store, one log line and false; the file stays as it is until the next flush.
    bool open(const std::string& filePath);

    int getIntegerForKey(const std::string& key, int def = 0);
    void setIntegerForKey(const std::string& key, int value);
    bool getBoolForKey(const std::string& key, bool def = false);
    void setBoolForKey(const std::string& key, bool value);
    std::string getStringForKey(const std::string& key, const std::string& def = "");
    void setStringForKey(const std::string& key, const std::string& value);

    // Durable: temporary file in the same folder, fsync, rename, fsync of the folder.
    // A crash at any instant leaves either the old or the new file. False (one log line) on failure.
    bool flush();
    // Forgets the values and the file path (unflushed changes are lost).
    void close();

    using Value = std::variant<int, bool, std::string>;

private:
    SettingsStore() = default;
    void set(const std::string& key, Value value);

    std::string path_;
    std::map<std::string, Value> values_;
};

}  // namespace engine

#pragma once

#include <string>

// One key of the settings store with its value type, so that a key is always read and written as the
// same kind. A key never written reads 0 / false / "". Main thread only.
template <typename T>
class Setting {
public:
    explicit Setting(std::string key) : key_(std::move(key)) {}

    const std::string& key() const { return key_; }
    T get() const;
    // Sets the value in memory; flush (settings::flush) before the next step relies on it.
    void set(const T& value) const;
    // Sets and flushes at once, for the many places that change one key.
    void store(const T& value) const;

private:
    std::string key_;
};

using IntSetting = Setting<int>;
using BoolSetting = Setting<bool>;
using TextSetting = Setting<std::string>;

extern template class Setting<int>;
extern template class Setting<bool>;
extern template class Setting<std::string>;

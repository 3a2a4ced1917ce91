/*
 * Connects the typed Setting template to the settings store. Overloads of read and write pick the
 * store call from the value type, so get and set need no type switch.
 */
#include "game/data/Setting.h"

#include "engine/svc/SettingsStore.h"

namespace {

engine::SettingsStore& store() {
    return engine::SettingsStore::instance();
}

void read(const std::string& key, int& value) {
    value = store().getIntegerForKey(key);
}
void read(const std::string& key, bool& value) {
    value = store().getBoolForKey(key);
}
void read(const std::string& key, std::string& value) {
    value = store().getStringForKey(key);
}

void write(const std::string& key, int value) {
    store().setIntegerForKey(key, value);
}
void write(const std::string& key, bool value) {
    store().setBoolForKey(key, value);
}
void write(const std::string& key, const std::string& value) {
    store().setStringForKey(key, value);
}

}  // namespace

template <typename T>
T Setting<T>::get() const {
    T value{};
    read(key_, value);
    return value;
}

template <typename T>
void Setting<T>::set(const T& value) const {
    write(key_, value);
}

template <typename T>
void Setting<T>::store(const T& value) const {
    set(value);
    ::store().flush();
}

// The method bodies are visible only here, so each value type needs its instantiation. A new type
// also needs a read and a write overload and an extern line in the header.
template class Setting<int>;
template class Setting<bool>;
template class Setting<std::string>;

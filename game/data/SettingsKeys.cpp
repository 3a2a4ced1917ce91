#include "game/data/SettingsKeys.h"

#include <cstdio>

#include "engine/svc/SettingsStore.h"

namespace settings {

bool flush() {
    return engine::SettingsStore::instance().flush();
}

std::string keyName(const char* pattern, int a) {
    char key[64];
    std::snprintf(key, sizeof key, pattern, a);
    return key;
}

std::string keyName(const char* pattern, int a, int b) {
    char key[64];
    std::snprintf(key, sizeof key, pattern, a, b);
    return key;
}

}  // namespace settings

/*
 * Flushes the settings store and builds numbered keys, such as "fail_2_3" from kFailPattern with 2
 * and 3.
 */
#include "game/data/SettingsKeys.h"

#include "common/TextFormat.h"
#include "engine/svc/SettingsStore.h"

namespace settings {

bool flush() {
    return engine::SettingsStore::instance().flush();
}

std::string keyName(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    std::string key = common::formatTextV(pattern, args);
    va_end(args);
    return key;
}

}  // namespace settings

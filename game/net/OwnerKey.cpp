/*
 * Names the setting that holds the owner's key and makes new keys, which the caller has to store.
 */
#include "game/net/OwnerKey.h"

#include <cstdio>
#include <random>

namespace {

const TextSetting kOwnerKey{"ownerKey"};

}  // namespace

const TextSetting& OwnerKey::setting() {
    return kOwnerKey;
}

std::string OwnerKey::make() {
    std::random_device device;
    std::string key;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        // Padding keeps each part at eight digits: 0x1f becomes "0000001f".
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        key += part;
    }
    return key;
}

std::string OwnerKey::current() {
    return kOwnerKey.get();
}

/*
 * Reads the stored key on every call, so a changed setting takes effect with the next request.
 */
#include "game/partner/PartnerKey.h"

#include "game/host/GameConfig.h"

namespace {

const TextSetting kPartnerKey{"partnerKey"};

}  // namespace

const TextSetting& PartnerKey::setting() {
    return kPartnerKey;
}

std::string PartnerKey::current() {
    std::string key = kPartnerKey.get();
    return key.empty() ? GameConfig::partnerListKey() : key;
}

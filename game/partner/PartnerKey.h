#pragma once

#include <string>

#include "game/data/Setting.h"

// The key the partner-list service expects: a setting, so that it can change without a new build;
// while it is unset the key the game was configured with applies.
class PartnerKey {
public:
    static const TextSetting& setting();
    static std::string current();
};

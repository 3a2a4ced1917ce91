#pragma once

#include <string>

#include "game/data/Setting.h"

// The owner's secret: 128 random bits in 32 hex digits, made at registration and sent with every
// request that names the owner, so that an owner number alone opens nobody's account.
class OwnerKey {
public:
    static const TextSetting& setting();
    // A fresh key from the system's random source.
    static std::string make();
    // The stored key ("" before registration).
    static std::string current();
};

/*
 * Builds an egg whose picture follows from its type, so type 3 shows gacha_egg3.png. A missing
 * picture is logged and the egg is still returned.
 */
#include "game/gacha/Egg.h"

#include <cstdio>

#include "engine/svc/Log.h"

Egg* Egg::create(int type) {
    char name[32];
    std::snprintf(name, sizeof name, "gacha_egg%d.png", type);
    auto* egg = engine::makeAutoreleased<Egg>();
    if (!egg->setSpriteFrame(name)) engine::logWarning("gacha: picture [%s] is missing", name);
    egg->type = type;
    return egg;
}

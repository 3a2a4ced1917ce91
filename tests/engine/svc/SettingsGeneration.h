#pragma once

#include <string>

#include "engine/svc/SettingsStore.h"

// The values of one generation of the kill test: the text grows and shrinks with g, so a torn write
// would show as a wrong length or a checksum mismatch.
inline std::string generationText(int g) {
    std::string text = "世代 " + std::to_string(g) + "\n";
    for (int i = 0; i < g % 300; ++i) text += "\\x20 &\t";
    return text;
}

inline void writeGeneration(engine::SettingsStore& store, int g) {
    store.setIntegerForKey("gen", g);
    store.setIntegerForKey("negative", -g);
    store.setBoolForKey("odd", g % 2 == 1);
    store.setStringForKey("text", generationText(g));
    for (int k = 0; k < 20; ++k) store.setIntegerForKey("k" + std::to_string(k), g * 100 + k);
}

// The generation the store holds, or -1 when its keys do not belong to one generation.
inline int consistentGeneration(engine::SettingsStore& store) {
    int g = store.getIntegerForKey("gen");
    if (g == 0) {
        bool untouched = store.getIntegerForKey("negative") == 0 && !store.getBoolForKey("odd") &&
                         store.getStringForKey("text").empty();
        return untouched ? 0 : -1;
    }
    if (store.getIntegerForKey("negative") != -g || store.getBoolForKey("odd") != (g % 2 == 1) ||
        store.getStringForKey("text") != generationText(g))
        return -1;
    for (int k = 0; k < 20; ++k)
        if (store.getIntegerForKey("k" + std::to_string(k)) != g * 100 + k) return -1;
    return g;
}

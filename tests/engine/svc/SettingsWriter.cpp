// Writes generation after generation of settings into one store until it is killed.
// Each generation g sets every key from g alone, so a reader can tell a consistent set.
#include <cstdio>
#include <string>

#include "engine/svc/SettingsStore.h"
#include "tests/engine/svc/SettingsGeneration.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: settings_writer FILE\n");
        return 2;
    }
    auto& store = engine::SettingsStore::instance();
    store.open(argv[1]);
    // Tells the test that start-up is over, so its kill lands amid the writes.
    std::fputc('r', stdout);
    std::fflush(stdout);
    for (int g = store.getIntegerForKey("gen") + 1;; ++g) {
        writeGeneration(store, g);
        if (!store.flush()) return 1;
    }
}

// The settings-file reader: a file it accepts is written back and read again.
#include <cstdint>

#include "engine/svc/SettingsStore.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzFile file("birds-fuzz-settings");
    file.write(reinterpret_cast<const char*>(data), size);
    auto& store = engine::SettingsStore::instance();
    if (store.open(file.path())) {
        FUZZ_CHECK(store.flush());
        store.close();
        FUZZ_CHECK(store.open(file.path()));
    }
    store.close();
    return 0;
}

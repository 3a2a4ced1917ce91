// The server's config-file reader: a file it accepts gives in-range settings.
#include <cstdint>
#include <string>

#include "server/ServerConfig.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzFile.h"

// Writes the input to a file and loads it as a server configuration. A refusal must come with an
// error text, and accepted settings must lie in range, where weather may be 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzFile file("birds-fuzz-config");
    file.write(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto config = ServerConfig::load(file.path(), error);
    if (!config) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(config->adRatio >= 0 && config->adRatio <= 100);
    FUZZ_CHECK(config->weather >= 0 && config->weather <= 4);
    return 0;
}

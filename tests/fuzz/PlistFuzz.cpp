// The property-list reader (atlases, particles): what it accepts reads back the same from its own
// written form.
#include <cstdint>
#include <string>

#include "engine/svc/Plist.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto value = engine::parsePlist(std::string(reinterpret_cast<const char*>(data), size));
    if (!value) return 0;
    auto again = engine::parsePlist(engine::writePlist(*value));
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(engine::writePlist(*again) == engine::writePlist(*value));
    return 0;
}

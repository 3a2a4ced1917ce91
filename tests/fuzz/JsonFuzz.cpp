// The JSON reader: what it accepts reads back the same from its own dump.
#include <cstdint>
#include <string>

#include "engine/svc/Json.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto value = engine::parseJson(std::string(reinterpret_cast<const char*>(data), size));
    if (!value) return 0;
    const std::string dumped = value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    auto again = engine::parseJson(dumped);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) == dumped);
    return 0;
}

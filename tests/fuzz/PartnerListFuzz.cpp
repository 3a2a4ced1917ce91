// The partner-list answer: a list it reads is written back as a JSON array of partner objects and reads
// to the same entries.
#include <cstdint>
#include <string>

#include "engine/svc/Json.h"
#include "game/partner/PartnerList.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto entries = PartnerList::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!entries) return 0;
    nlohmann::json array = nlohmann::json::array();
    for (const auto& entry : *entries)
        array.push_back({{"packagename", entry.packagename}, {"appId", entry.appId}});
    auto again = PartnerList::parse(array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    FUZZ_CHECK(again && again->size() == entries->size());
    for (size_t i = 0; i < entries->size(); ++i) {
        FUZZ_CHECK((*again)[i].packagename == (*entries)[i].packagename);
        FUZZ_CHECK((*again)[i].appId == (*entries)[i].appId);
    }
    return 0;
}

/*
 * Turns the service's answer into entries, one per child, in the order the parser yields them.
 */
#include "game/partner/PartnerList.h"

#include "engine/svc/Json.h"

namespace {

std::string member(const nlohmann::json& child, const char* name) {
    if (!child.is_object()) return "";
    auto it = child.find(name);
    return it != child.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

std::optional<std::vector<PartnerList::Entry>> PartnerList::parse(const std::string& text) {
    auto root = engine::parseJson(text);
    if (!root || !(root->is_array() || root->is_object())) return std::nullopt;
    std::vector<Entry> entries;
    // Iterating a JSON object visits its values, not its keys, so both root forms read alike.
    for (const auto& child : *root) entries.push_back({member(child, "packagename"), member(child, "appId")});
    return entries;
}

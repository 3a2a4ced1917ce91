/*
 * Parses JSON text with exceptions switched off, so a syntax error arrives as a discarded value
 * and becomes nullopt.
 */
#include "engine/svc/Json.h"

#include "engine/svc/Log.h"

namespace engine {

std::optional<nlohmann::json> parseJson(const std::string& text) {
    auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        logWarning("json: not a valid document (%zu bytes)", text.size());
        return std::nullopt;
    }
    return json;
}

}  // namespace engine

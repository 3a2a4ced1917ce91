#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

// nullopt (one log line) when the text is no valid JSON; never throws.
std::optional<nlohmann::json> parseJson(const std::string& text);

}  // namespace engine

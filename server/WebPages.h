#pragma once

#include <optional>
#include <string>

// The terms, privacy and support pages the game opens in the browser.
namespace WebPages {

// HTML of "rule.php", "policy.php" or "support.php"; nothing for any other name.
std::optional<std::string> page(const std::string& name);

}  // namespace WebPages

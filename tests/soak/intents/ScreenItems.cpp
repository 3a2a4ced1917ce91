/*
 * Filters the nodes the driver finds down to the menu items a tap at their centre would hit, in
 * the order they were found.
 */
#include "tests/soak/intents/ScreenItems.h"

#include "engine/testing/Driver.h"
#include "engine/testing/NodeInfo.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

constexpr float kWidth = 320, kHeight = 568;

}  // namespace

std::vector<engine::MenuItem*> reachableItems(const engine::testing::Driver& driver) {
    std::vector<engine::MenuItem*> items;
    for (engine::Node* node : driver.findAll("/**/*")) {
        auto* item = dynamic_cast<engine::MenuItem*>(node);
        if (!item || !item->isEnabled()) continue;
        auto* menu = dynamic_cast<engine::Menu*>(item->getParent());
        // An item whose parent is no Menu is judged by its own state alone.
        if (menu && !menu->isEnabled()) continue;
        const auto info = engine::testing::NodeInfo::of(item);
        const engine::Rect& box = info.worldBoundingBox;
        const float x = box.getMidX(), y = box.getMidY();
        // The edges count as on the screen: x = 320 passes.
        if (info.shown && x >= 0 && x <= kWidth && y >= 0 && y <= kHeight) items.push_back(item);
    }
    return items;
}

/*
 * Prepares a stage, hands out tools and reads results back from the node tree, the database and
 * the log. Every helper that needs the screen asks the world for it at the time of the call, so it
 * still works after a reload has replaced the stage. The popup helpers build on one another: a
 * button is looked up under the modal layer, its centre is turned into screen coordinates, and a
 * real tap is sent there.
 */
#include "ItemsFixture.h"

#include "engine/core/Node.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Log.h"
#include "engine/ui/MenuItem.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/stage/GameLayer.h"

namespace {

void collect(engine::Node* node, std::vector<std::string>& out) {
    if (!node) return;
    if (auto* label = dynamic_cast<engine::Label*>(node)) out.push_back(label->getString());
    for (engine::Node* child : node->getChildren()) collect(child, out);
}

engine::Node* findItem(engine::Node* node, int tag) {
    if (!node) return nullptr;
    // Both type and tag must match, because small tags such as 1 and 2 can also sit on nodes that
    // are no buttons.
    if (dynamic_cast<engine::MenuItem*>(node) && node->getTag() == tag) return node;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = findItem(child, tag)) return found;
    return nullptr;
}

}  // namespace

ItemsTest::ItemsTest() {
    engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    // Past the hammer and sickle lessons that open stage 1 of areas 5 and 6.
    settings::isViewStep_(45).store(true);
    settings::isViewStep_(56).store(true);
}

ItemsTest::~ItemsTest() {
    // The sink holds a pointer to this fixture, so it must be replaced before logLines is
    // destroyed.
    engine::setLogSink({});
}

GameLayer* ItemsTest::openStage(int area, int stage, int food, int trap) {
    world.prepareStage(area, stage, food, trap);
    return world.open(area, stage);
}

void ItemsTest::giveTools(int itemNo, int count) {
    // One call stores one unit, and tools() counts the rows.
    for (int i = 0; i < count; ++i) Util::regItemData(3, itemNo);
}

int ItemsTest::tools(int itemNo) {
    return world.number("SELECT count(*) FROM item_data WHERE item_type=3 AND item_no=" +
                        std::to_string(itemNo));
}

engine::Node* ItemsTest::popup() const {
    GameLayer* stage = world.stage();
    return stage ? stage->getChildByTag(GameLayer::kModalTag) : nullptr;
}

std::vector<std::string> ItemsTest::texts(engine::Node* node) const {
    std::vector<std::string> out;
    collect(node ? node : popup(), out);
    return out;
}

bool ItemsTest::shows(const std::string& text, engine::Node* node) const {
    for (const std::string& line : texts(node))
        if (line == text) return true;
    return false;
}

bool ItemsTest::pressPopupButton(int tag) {
    engine::Node* item = findItem(popup(), tag);
    if (!item) return false;
    tapOn(item);
    return true;
}

engine::Vec2 ItemsTest::onScreen(engine::Node* node) const {
    engine::Size size = node->getContentSize();
    // For a node 100 by 40 this converts the local point (50, 20).
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

void ItemsTest::tapOn(engine::Node* node) {
    world.driver().tap(onScreen(node));
}

engine::Node* ItemsTest::obstacle(int index) const {
    GameLayer* stage = world.stage();
    return stage ? stage->field()->getChildByTag(GameLayer::kObstacleTag + index) : nullptr;
}

int ItemsTest::removedObstacles(int area, int stage) {
    return world.number("SELECT count(*) FROM block_data WHERE area_no=" + std::to_string(area) +
                        " AND stage_no=" + std::to_string(stage));
}

bool ItemsTest::logged(const std::string& part) const {
    for (const std::string& line : logLines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

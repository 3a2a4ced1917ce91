/*
 * Implements the shared fixture of the bar tests. The constructor swaps the openers in the
 * StageSeams singleton for recorders that append to calls, and sends log lines to logLines; the
 * destructor undoes both. Tests open a stage, store catches, and then read nodes by tag path
 * through the helpers.
 */
#include "BarsFixture.h"

#include "engine/core/LayerColor.h"
#include "engine/core/Node.h"
#include "engine/svc/Log.h"
#include "engine/testing/NodeInfo.h"
#include "game/data/Util.h"
#include "game/stage/GameLayer.h"
#include "game/stage/StageSeams.h"
#include "game/ui/MenuBadges.h"

namespace {

// Fully opaque, so an overlay opacity such as 80 seen in a test must have been set by the code
// that opened it.
engine::Node* standIn() {
    return engine::LayerColor::create(engine::Color4B(40, 40, 40, 255));
}

}  // namespace

BarsTest::BarsTest() {
    engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    auto& seams = StageSeams::instance();
    seams.openTrapSelection = [this](GameLayer&, bool fromAfterCatch) {
        calls.push_back(fromAfterCatch ? "trap selection after catch" : "trap selection");
        return standIn();
    };
    seams.openBook = [this](GameLayer&) {
        calls.push_back("book");
        return standIn();
    };
    seams.openGacha = [this](GameLayer&) {
        calls.push_back("gacha");
        return standIn();
    };
    seams.openOptions = [this](GameLayer&) {
        calls.push_back("options");
        return standIn();
    };
    seams.openShop = [this](GameLayer&, bool feathersPage) {
        calls.push_back(feathersPage ? "shop feathers" : "shop eggs");
        return standIn();
    };
}

// The recorders and the log sink capture this, so they have to be gone before logLines and calls
// are destroyed.
BarsTest::~BarsTest() {
    StageSeams::instance() = StageSeams();
    engine::setLogSink({});
}

GameLayer* BarsTest::openStage(int area, int stage) {
    world.prepareStage(area, stage, 0);
    return world.open(area, stage);
}

void BarsTest::catchKinds(const std::vector<int>& kinds) {
    for (int kind : kinds) {
        Util::regData(StageWorld::kStart, kind, 1, 1, 100, 200, 1);
        // Turns the row just registered into a catch; it is found as the highest no, so nothing
        // may be inserted between the two calls.
        Util::delBird(world.number("SELECT max(no) FROM bird_data"), 1);
    }
}

void BarsTest::storeCatches(int count) {
    // One statement builds the numbers 1 to count and inserts a row for each. The first number
    // does not depend on the limit, so count is expected to be at least 1.
    world.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(count) +
        ") INSERT INTO bird_data (date, arrival, type, area_no, stage_no, pos_x, pos_y, body_size, "
        "past_minute, add_minute, isAlive, isSuccess) SELECT '', '', 1, 1, 1, 0, 0, 1, 0, 0, 0, 1 FROM n");
}

engine::Node* BarsTest::badgeLabel(int index) {
    engine::Node* badge = world.driver().find(std::to_string(MenuBadges::kTagBase + index));
    return badge && !badge->getChildren().empty() ? badge->getChildren().front() : nullptr;
}

std::string BarsTest::text(const std::string& tagPath) {
    auto info = world.driver().info(tagPath);
    // Reports a missing node without ending the test, and the caller then gets an empty string.
    EXPECT_TRUE(info) << tagPath;
    return info ? info->text.value_or("") : "";
}

bool BarsTest::enabled(const std::string& tagPath) {
    auto info = world.driver().info(tagPath);
    // Without this check a missing node would satisfy a test that expects a disabled one.
    EXPECT_TRUE(info) << tagPath;
    return info && info->enabled.value_or(false);
}

// Searches the lines gathered since the fixture was built, including those from opening the stage.
bool BarsTest::logged(const std::string& part) const {
    for (const std::string& line : logLines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

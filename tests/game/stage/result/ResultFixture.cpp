/*
 * Supplies the steps shared by the result tests: store birds and open a stage, mark birds as held,
 * spring the trap and let time run. The order matters, since hold and settle work on the `stage`
 * that openWith sets. The constructor points the global log sink and the trap selection opener at
 * this object's lists, and the destructor puts both back because they capture `this`.
 */
#include "ResultFixture.h"

#include <algorithm>

#include "engine/core/LayerColor.h"
#include "engine/gfx/Label.h"
#include "engine/svc/Log.h"
#include "game/data/SettingsKeys.h"
#include "game/host/HostCommands.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"
#include "game/stage/StageSeams.h"

ResultTest::ResultTest() {
    engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    settings::isTreeFailView.store(true);
    // The first failure's page would cover the popups these tests tap.
    settings::isFirstFailView.store(true);
    HostCommands::install();
    StageSeams::instance().openTrapSelection = [this](GameLayer&, bool fromAfterCatch) -> engine::Node* {
        calls.push_back(fromAfterCatch ? "trap selection after catch" : "trap selection");
        // A plain layer is returned, so the caller still receives a node to work with.
        return engine::LayerColor::create(engine::Color4B(40, 40, 40, 255));
    };
}

ResultTest::~ResultTest() {
    StageSeams::instance() = StageSeams();
    engine::setLogSink({});
}

GameLayer* ResultTest::openWith(const Flock& birds, int food, int trap, int area, int stageNo, bool cleared) {
    // Rows come first and the screen last: the cleared flag updates the row prepared here, and the
    // birds are stored before the stage opens.
    world.prepareStage(area, stageNo, food, trap);
    if (cleared)
        world.exec("UPDATE stage_data SET isClear=1 WHERE area_no=" + std::to_string(area) +
                   " AND stage_no=" + std::to_string(stageNo));
    for (const auto& [kind, at] : birds)
        world.addBird(area, stageNo, kind, static_cast<int>(at.x), static_cast<int>(at.y));
    stage = world.open(area, stageNo);
    return stage;
}

void ResultTest::hold(const std::vector<int>& tags) {
    // Tags count from 1 in the order the birds were given. A tag without a bird is passed over.
    for (int tag : tags)
        if (Birds* b = stage->bird(tag)) b->held = true;
}

void ResultTest::settle(double seconds) {
    // Without the sprung state trapResultView does nothing.
    stage->setTrapSprung(true);
    stage->trapResultView();
    world.driver().advance(seconds);
}

std::string ResultTest::text(const std::string& tagPath) {
    auto* label = dynamic_cast<engine::Label*>(world.driver().find(tagPath));
    // Keeps a missing label apart from one with empty text.
    return label ? label->getString() : "<none>";
}

bool ResultTest::logged(const std::string& part) const {
    return std::any_of(logLines.begin(), logLines.end(),
                       [&part](const std::string& line) { return line.find(part) != std::string::npos; });
}

int ResultTest::count(const std::string& sql) {
    return world.number(sql);
}

int ResultTest::effects(const std::string& name) const {
    // The cast is needed because the driver is not reachable from a const method; the list is only
    // read.
    const auto& sounds = const_cast<ResultTest*>(this)->world.driver().sounds();
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), "effect:" + name));
}

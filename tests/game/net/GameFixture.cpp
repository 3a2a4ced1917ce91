/*
 * Builds a game session on a temporary data folder, runs it through the headless driver and reads
 * its screen and database for the tests. The constructor prepares the session; openSettings,
 * launch and any restart follow, and the destructor shuts the session down before the shared
 * director and random hooks are reset.
 */
#include "GameFixture.h"

#include <fstream>
#include <sstream>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/MenuItem.h"
#include "game/data/RandomSource.h"
#include "game/host/GameConfig.h"
#include "game/ui/MyErrorLayer.h"

namespace {

engine::Node* mainLayer(engine::Scene* scene) {
    // The scene's first child counts as its main layer; a missing or empty scene gives null.
    if (!scene || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}

}  // namespace

std::string readFile(const std::string& path) {
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

GameFixture::GameFixture() : root_(scratch_.path()), dataDir_(root_ + "data/") {
    session_ = std::make_unique<GameSession>(dataDir_, std::string(BIRDS_CONTENT_DIR) + "/client");
    // The fixed seed makes the random draws repeat from run to run.
    RandomSource::setRandomHook(RandomSource::seeded(7));
    std::string error;
    EXPECT_TRUE(session_->prepare(error)) << error;
}

GameFixture::~GameFixture() {
    session_->shutdown();
    engine::Director::instance().reset();
    RandomSource::resetHooks();
}

void GameFixture::useServer(const std::string& url) {
    GameConfig::configure(url);
}

void GameFixture::openSettings() {
    std::string error;
    ASSERT_TRUE(session_->openServices(error)) << error;
}

void GameFixture::launch() {
    ASSERT_TRUE(session_->launch());
    launched_ = true;
    driver_.frames(1);
}

void GameFixture::restart() {
    session_->shutdown();
    engine::Director::instance().reset();
    // The session object and data folder are kept, so launch finds what was saved; openSettings is
    // not called again.
    launch();
}

std::optional<GameFixture::ShownError> GameFixture::shownError() const {
    engine::Node* layer = mainLayer(driver_.runningScene());
    if (!layer) return std::nullopt;
    for (engine::Node* child : layer->getChildren()) {
        auto* popup = dynamic_cast<MyErrorLayer*>(child);
        if (!popup) continue;
        std::string shownTitle;
        for (engine::Node* n : popup->getChildren())
            if (n->getTag() == MyErrorLayer::kTextTag) {
                shownTitle = engine::testing::NodeInfo::of(n).text.value_or("");
                break;
            }
        ShownError shown;
        // The code is recovered by comparing the popup's title with the title of each known code.
        // With no match it stays 0; if two codes shared a title, the later one in the list would
        // win.
        for (int code : {80, 81, 82, 100, 101, 102, 104, 105, 106, 107, 108})
            if (MyErrorLayer::ReErrorArr(code).title == shownTitle) shown.code = code;
        if (auto* menu = popup->getChildByTag(MyErrorLayer::kMenuTag); menu && !menu->getChildren().empty())
            shown.restart = menu->getChildren().front()->getTag() != 0;
        return shown;
    }
    return std::nullopt;
}

bool GameFixture::advanceUntilScene(const std::string& type, double maxSeconds) {
    return driver_.advanceUntil([&] { return driver_.mainLayerType() == type; }, maxSeconds);
}

void GameFixture::agreeToTerms() {
    ASSERT_TRUE(driver_.tapNode("994/**/61"));
    driver_.advance(0.6);
}

void GameFixture::enterNickname(const std::string& name) {
    ASSERT_TRUE(driver_.tapNode("200"));
    ASSERT_TRUE(driver_.type(name));
    ASSERT_TRUE(driver_.tapNode("300/301"));
    driver_.frames(1);
}

std::string GameFixture::sql(const std::string& query) const {
    // A query that yields nothing gives this marker, which a comparison can tell from an empty
    // text.
    return session_->querySql(query).value_or("<no value>");
}

/*
 * Brings the game to the map and seeds the server with further owners and their catches through
 * form posts. The constructor starts the server and points the game at it; reachMap then registers
 * the player, whose number and key player() reads back from the settings. Tests look at the screen
 * through node paths, and the readers turn a missing node into a plain value. Direct SQL is the
 * other way to seed and needs the server stopped.
 */
#include "RankingWorld.h"

#include <httplib.h>
#include <sqlite3.h>

#include "engine/core/Scene.h"
#include "engine/gfx/Label.h"
#include "game/data/SettingsKeys.h"
#include "game/map/MapLayer.h"
#include "game/net/OwnerKey.h"
#include "game/ui/MyErrorLayer.h"

namespace {

// No connection gives an empty string, the same as an empty body; the HTTP status is not looked
// at.
std::string post(int port, const std::string& path, const std::string& body) {
    httplib::Client client("127.0.0.1", port);
    auto answer = client.Post("/" + path, body, "application/x-www-form-urlencoded");
    return answer ? answer->body : std::string();
}

// The last colon stands before the port, so the one after the scheme does not disturb the result.
int portOf(const std::string& url) {
    return std::atoi(url.substr(url.rfind(':') + 1).c_str());
}

}  // namespace

RankingWorld::RankingWorld() : server_(root_) {
    EXPECT_TRUE(server_.start(kOpenConfig));
    useServer(server_.url());
}

bool RankingWorld::reachMap() {
    launch();
    agreeToTerms();
    enterNickname("とりのすけ");
    driver_.advanceUntil([&] { return driver_.mainLayerType() == "MapLayer" || shownError(); }, 180);
    // The first play's pages over the area map are read through, and the player counts as past the
    // first play, whose pages would lie over every later map screen.
    for (int page = 0; page < 10 && driver_.tapNode("2001/2000/3400/3401"); ++page) driver_.advance(0.6);
    settings::step_no.store(14);
    return driver_.mainLayerType() == "MapLayer" && !shownError();
}

bool RankingWorld::restartServer(const std::string& extraConfig) {
    bool started = server_.start(std::string(kOpenConfig) + extraConfig);
    useServer(server_.url());
    return started;
}

RankingWorld::Owner RankingWorld::registerOwner(const std::string& nickname) {
    ++owners_;
    char key[33];
    // Fills 32 hex digits plus the terminator: the first owner's key is 26 zeros and abc001. The
    // counter goes up first, so keys and uuids differ between owners.
    std::snprintf(key, sizeof key, "%032x", 0xabc000 + owners_);
    std::string answer =
        post(portOf(server_.url()), "owners.php",
             "&ownerName=" + nickname + "&uuid=seed-" + std::to_string(owners_) + "&key=" + key);
    // An answer that does not begin with a number becomes owner number 0.
    return Owner{std::atoi(answer.c_str()), key};
}

RankingWorld::Owner RankingWorld::player() const {
    return Owner{settings::ownerNo.get(), OwnerKey::current()};
}

bool RankingWorld::recordCatch(const Owner& owner, int area, int stage, int points, int birds) {
    std::string body = "&area_no=" + std::to_string(area) + "&stage_no=" + std::to_string(stage) +
                       "&point=" + std::to_string(points) + "&shipment=" + std::to_string(birds) +
                       "&point_record=" + std::to_string(points) +
                       "&shipment_record=" + std::to_string(birds) +
                       "&status_info=0&ownerNo=" + std::to_string(owner.no) + "&key=" + owner.key;
    std::string answer = post(portOf(server_.url()), "reg_record.php", body);
    return !answer.empty() && answer != "-9999";
}

MapLayer* RankingWorld::openArea(int area) {
    settings::lastView_place.set(area);
    settings::area_no.set(area);
    settings::flush();
    driver_.runScene(MapLayer::createScene());
    return map();
}

MapLayer* RankingWorld::map() const {
    engine::Scene* scene = driver_.runningScene();
    return scene ? dynamic_cast<MapLayer*>(scene->getMainLayer()) : nullptr;
}

std::vector<std::string> RankingWorld::column(const std::string& path, int base) const {
    std::vector<std::string> texts;
    // The first missing tag ends the list, so its length is the number of rows before a gap; a
    // node without text adds an empty string.
    for (int k = 0; k < 10; ++k) {
        auto shown = driver_.info(path + "/" + std::to_string(base + k));
        if (!shown) break;
        texts.push_back(shown->text.value_or(""));
    }
    return texts;
}

std::string RankingWorld::text(const std::string& path) const {
    auto shown = driver_.info(path);
    return shown ? shown->text.value_or("") : "<none>";
}

// Also false when the node is missing or is no label, so a false result alone does not show that
// the label exists.
bool RankingWorld::isRed(const std::string& path) const {
    auto* label = dynamic_cast<engine::Label*>(driver_.find(path));
    return label && label->getTextColor() == engine::Color4B(255, 0, 0, 255);
}

// Finds the code backwards by comparing the popup's title with those of 100, 101 and 102. A popup
// with another title gives -1, and a missing node gives 0 just like a node without a popup.
int RankingWorld::errorUnder(const std::string& path) const {
    engine::Node* node = driver_.find(path);
    if (!node) return 0;
    for (engine::Node* child : node->getChildren()) {
        auto* popup = dynamic_cast<MyErrorLayer*>(child);
        if (!popup) continue;
        for (engine::Node* n : popup->getChildren()) {
            if (n->getTag() != MyErrorLayer::kTextTag) continue;
            std::string title = engine::testing::NodeInfo::of(n).text.value_or("");
            for (int code : {100, 101, 102})
                if (MyErrorLayer::ReErrorArr(code).title == title) return code;
        }
        return -1;
    }
    return 0;
}

void RankingWorld::serverSql(const std::string& statement) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((root_ + "server.db").c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << statement;
    sqlite3_free(error);
    sqlite3_close(db);
}

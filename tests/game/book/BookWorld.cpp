/*
 * Puts the book on the map screen for tests and reads the result back through the driver. Nodes
 * are addressed by tag paths, with the book at 999 and its content below 999/10000. The readers
 * are const for the tests, but the driver is reached through a non-const call, hence their
 * const_cast.
 */
#include "BookWorld.h"

#include <cstdlib>

#include "engine/core/Scene.h"
#include "engine/svc/SettingsStore.h"
#include "engine/testing/NodeInfo.h"
#include "game/app/GameSession.h"
#include "game/app/OverlayScreens.h"
#include "game/book/ListLayer.h"
#include "game/data/Util.h"
#include "game/map/MapLayer.h"
#include "game/map/MapSeams.h"
#include "game/ui/MenuBadges.h"

std::string onBook(const std::string& path) {
    return "999/10000/" + path;
}

BookWorld::BookWorld() {
    // Both hooks are installed here so that they are in place before a test opens the map.
    installOverlayScreens();
    MapSeams::instance().setMenuBtn = [](MapLayer& screen) { screen.setMenuBtn(); };
}

TextRows BookWorld::kinds(int count) {
    TextRows rows = Util::getAboutAllData();
    // A negative count, or one at or past the end, leaves the list whole; 0 gives an empty book.
    if (count >= 0 && static_cast<size_t>(count) < rows.size()) rows.resize(static_cast<size_t>(count));
    return rows;
}

int BookWorld::kindAt(const TextRows& rows, int index) {
    // The index counts from 1, so index 1 reads row 0; at() throws for index 0 or one past the end
    // instead of reading outside the list.
    return std::atoi(rows.at(static_cast<size_t>(index - 1)).at(11).c_str());
}

ListLayer* BookWorld::openBook(TextRows rows) {
    // A map that is already open is reused, so a test can set it up first and then open the book
    // on it.
    MapLayer* screen = map() ? map() : open();
    auto* layer = ListLayer::create(*screen, true, std::move(rows));
    screen->addChild(layer, 999, 999);
    driver().frames(1);
    return layer;
}

ListLayer* BookWorld::book() const {
    return dynamic_cast<ListLayer*>(const_cast<BookWorld*>(this)->driver().find("999"));
}

void BookWorld::catchKinds(const std::vector<int>& caught) {
    for (int kind : caught) {
        Util::regData(kStart, kind, 1, 1, 100, 200, 1);
        Util::delBird(number("SELECT max(no) FROM bird_data"), 1);
    }
}

std::string BookWorld::text(const std::string& path) const {
    auto shown = const_cast<BookWorld*>(this)->driver().info(path);
    return shown ? shown->text.value_or("") : "<none>";
}

bool BookWorld::enabled(const std::string& path) const {
    auto shown = const_cast<BookWorld*>(this)->driver().info(path);
    // A missing node and one without an enabled state also read as false, so false alone does not
    // prove that a disabled button is there.
    return shown && shown->enabled.value_or(false);
}

void BookWorld::rereadSettings() {
    auto& store = engine::SettingsStore::instance();
    // The store is closed first so that later reads come from the file and not from values still
    // in memory.
    store.close();
    store.open(dataPath() + GameSession::kSettingsFile);
}

namespace {

void collectTexts(const engine::Node* node, std::vector<std::string>& out) {
    // A node's own text goes in before those of its children, which gives the tree order that
    // callers compare against.
    if (auto text = engine::testing::NodeInfo::of(node).text) out.push_back(*text);
    for (const engine::Node* child : node->getChildren()) collectTexts(child, out);
}

}  // namespace

std::vector<std::string> BookWorld::texts(const std::string& path) const {
    std::vector<std::string> out;
    if (engine::Node* node = const_cast<BookWorld*>(this)->driver().find(path)) collectTexts(node, out);
    return out;
}

std::string BookWorld::badge(int index) const {
    engine::Node* mark =
        const_cast<BookWorld*>(this)->driver().find(std::to_string(MenuBadges::kTagBase + index));
    // The label is taken from the mark's first child; a mark without children counts as no badge.
    if (!mark || mark->getChildren().empty()) return "";
    return engine::testing::NodeInfo::of(mark->getChildren().front()).text.value_or("");
}

void BookWorld::shot(const std::string& name) {
    if (const char* dir = std::getenv("BIRDS_KEEP_SHOTS"))
        driver().screenshot(std::string(dir) + "/" + name + ".png");
}

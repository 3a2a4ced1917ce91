/*
 * Prepares the map for the menu tests and reads node state for them. The constructor installs the
 * real screens first and assigns the recording seams afterwards, so the recorders are what the
 * menu bar reaches.
 */
#include "MenusWorld.h"

#include "engine/core/Layer.h"
#include "engine/ui/MessageBox.h"
#include "game/host/UrlOpener.h"
#include "game/map/MapLayer.h"
#include "game/map/MapScreens.h"
#include "game/map/MapSeams.h"
#include "game/options/OptionScreens.h"

MenusWorld::MenusWorld() {
    installMapScreens();
    installOptionScreens();
    auto& seams = MapSeams::instance();
    seams.openBook = [this](MapLayer&) -> engine::Node* {
        calls.push_back("book");
        return engine::Layer::create();
    };
    seams.openGacha = [this](MapLayer&) -> engine::Node* {
        calls.push_back("gacha");
        return engine::Layer::create();
    };
    seams.openWeeklyRanking = [this](MapLayer&) { calls.push_back("weekly ranking"); };
    UrlOpener::setProgram("");
    engine::setMessageBoxHook([this](const std::string& message, const std::string& title) {
        commands.push_back(title + " " + message);
        return true;
    });
}

MenusWorld::~MenusWorld() {
    // The hook captures this object, so it is cleared before the object goes.
    engine::setMessageBoxHook(nullptr);
}

std::string MenusWorld::text(const std::string& path) const {
    auto shown = const_cast<MenusWorld*>(this)->driver().info(path);
    return shown ? shown->text.value_or("") : "<none>";
}

// A missing node also reads as disabled, so a false result alone does not prove that the button
// exists.
bool MenusWorld::enabled(const std::string& path) const {
    auto shown = const_cast<MenusWorld*>(this)->driver().info(path);
    return shown && shown->enabled.value_or(false);
}

/*
 * Builds the state the option tests share: settings with known values, a message box hook that
 * records into `commands`, and a driver running a plain scene. openOptions() puts the menu on the
 * layer made by openScreen(), and press() needs that menu to be up.
 */
#include "OptionsWorld.h"

#include <algorithm>

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/ui/MessageBox.h"
#include "game/data/SettingsKeys.h"
#include "game/host/UrlOpener.h"
#include "game/options/OptionLayer.h"

OptionsWorld::OptionsWorld() {
    settings::isSound.set(true);
    settings::isPush.set(true);
    settings::ownerNo.set(1);
    settings::owner.set("とりのすけ");
    settings::flush();
    UrlOpener::setProgram("");
    engine::setMessageBoxHook([this](const std::string& message, const std::string& title) {
        commands.push_back(title + " " + message);
        return true;
    });
    driver_ = std::make_unique<engine::testing::Driver>();
}

OptionsWorld::~OptionsWorld() {
    // The hook captures `this`, so it is cleared before the fixture's members go.
    driver_.reset();
    engine::setMessageBoxHook(nullptr);
}

void OptionsWorld::openScreen() {
    auto* scene = engine::Scene::create();
    screen_ = engine::Layer::create();
    scene->addChild(screen_);
    driver_->runScene(scene);
}

void OptionsWorld::openOptions() {
    openScreen();
    screen_->addChild(OptionLayer::create(), OptionLayer::kTag, OptionLayer::kTag);
    driver_->frames(1);
}

void OptionsWorld::press(int item) {
    // A failed ASSERT leaves this method alone; the calling test goes on.
    ASSERT_TRUE(driver_->tapNode("996/2050/" + std::to_string(item)));
    driver_->frames(2);
}

int OptionsWorld::count(const std::string& sound) const {
    const auto& sounds = driver_->sounds();
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
}

std::string OptionsWorld::text(const std::string& path) const {
    auto shown = driver_->info(path);
    return shown ? shown->text.value_or("") : "<none>";
}

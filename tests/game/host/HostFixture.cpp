/*
 * Builds the surroundings of a host test and a shop screen that credits coins. SetUp makes a new
 * folder, points the file utilities and the settings at it, then starts the host and an empty
 * scene; restart repeats the later steps on the same folder, so files written before it are found
 * again.
 */
#include "HostFixture.h"

#include "engine/core/Scene.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/RawFile.h"
#include "engine/svc/SettingsStore.h"
#include "game/app/GameSession.h"
#include "game/data/SettingsKeys.h"
#include "game/host/AppPlatform.h"
#include "game/host/UrlOpener.h"

ShopScreen* ShopScreen::create() {
    return engine::makeAutoreleased<ShopScreen>();
}

void ShopScreen::onSuccess(int product) {
    // Both tables are indexed by product - 1: product 5 reads index 4 and adds 0 eggs and 200
    // feathers.
    static const int kEggs[] = {5, 10, 30, 60, 0, 0, 0, 0};
    static const int kFeathers[] = {0, 0, 0, 0, 200, 1000, 5000, 14000};
    successes.push_back(product);
    // An unknown number is still recorded in successes, but must not reach the tables, which have
    // eight entries.
    if (product < 1 || product > 8) return;
    settings::goldCoin.set(settings::goldCoin.get() + kEggs[product - 1]);
    settings::silverCoin.set(settings::silverCoin.get() + kFeathers[product - 1]);
    settings::flush();
}

void HostTest::SetUp() {
    scratch_.emplace("birds-host");
    dir_ = scratch_->path();
    engine::FileUtils::instance().setWritablePath(dir_);
    engine::SettingsStore::instance().open(dir_ + GameSession::kSettingsFile);
    UrlOpener::setProgram("");
    AppPlatform::startHost();
    driver_.runScene(engine::Scene::create());
}

void HostTest::TearDown() {
    // The settings file is closed before its folder goes.
    engine::SettingsStore::instance().close();
    scratch_.reset();
}

void HostTest::restart() {
    engine::SettingsStore::instance().close();
    engine::SettingsStore::instance().open(dir_ + GameSession::kSettingsFile);
    AppPlatform::startHost();
    driver_.runScene(engine::Scene::create());
}

ShopScreen* HostTest::runShop() {
    auto* scene = engine::Scene::create();
    auto* shop = ShopScreen::create();
    scene->addChild(shop);
    driver_.runScene(scene);
    return shop;
}

std::string HostTest::readFile(const std::string& name) const {
    // A missing file reads as an empty text, so the two look alike to a test.
    return engine::readRawFile(dir_ + name).value_or("");
}

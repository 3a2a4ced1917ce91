/*
 * Runs one pass: init puts up the title picture and the loading popup and sends the request, and
 * the answer arrives in onList. A readable list is compared with the reported file and the host's
 * installed apps, then the layer waits and switches to the title screen. A failed or unreadable
 * answer shows the error popup and schedules no switch. Of the two files in the writable folder,
 * the offer is only read, while the reported list is read and then rewritten.
 */
#include "game/partner/SendAppInfoLayer.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "engine/svc/Plist.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/host/GrowthBeatManager.h"
#include "game/net/ServerAnswers.h"
#include "game/net/ServerRequest.h"
#include "game/partner/PartnerKey.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/LoadingLayer.h"
#include "game/ui/MyErrorLayer.h"
#include "game/ui/SceneSeams.h"

namespace {

std::string writablePath(const std::string& name) {
    return engine::FileUtils::instance().getWritablePath() + name;
}

std::string dictText(const engine::PlistDict& dict, const char* key) {
    auto it = dict.find(key);
    return it != dict.end() && it->second.isString() ? it->second.asString() : "";
}

// A missing file or a missing "listArray" gives an empty list, so every partner then counts as
// new. Elements that are not strings are dropped.
std::vector<std::string> reportedApps() {
    auto& files = engine::FileUtils::instance();
    std::vector<std::string> list;
    if (!files.isFileExist(writablePath(SendAppInfoLayer::kReportedFile))) {
        engine::log("applist.svd NG");
        return list;
    }
    engine::log("applist.svd OK");
    auto dict = files.getValueMapFromFile(writablePath(SendAppInfoLayer::kReportedFile));
    auto it = dict.find("listArray");
    if (it == dict.end()) return list;
    for (const auto& v : it->second.asArray())
        if (v.isString()) list.push_back(v.asString());
    return list;
}

// An offer counts until its end; an end that is no date gives no reward.
bool offerRunning(const std::string& limit) {
    // The date test comes first, so pastTimeCheck sees only text that passed it. Zero already
    // counts as ended.
    return ServerAnswers::isDateText(limit) && Util::pastTimeCheck(limit) < 0;
}

}  // namespace

engine::Scene* SendAppInfoLayer::createScene() {
    auto* scene = engine::Scene::create();
    scene->addChild(SendAppInfoLayer::create());
    return scene;
}

SendAppInfoLayer* SendAppInfoLayer::create() {
    return engine::makeAutoreleased<SendAppInfoLayer>();
}

bool SendAppInfoLayer::init() {
    engine::Size v = engine::Director::instance().getVisibleSize();
    engine::Sprite* title = frameSprite("tittle01.png");
    title->setPosition(v.width / 2, v.height / 2);
    addChild(title, 1, kTitleTag);
    auto* loading = LoadingLayer::create();
    addChild(loading, LoadingLayer::kZOrder, LoadingLayer::kTag);
    loading->viewPopup();
    http_getapplist();
    return true;
}

void SendAppInfoLayer::http_getapplist() {
    ServerRequest::partnerList(PartnerKey::current()).send(this, [this](const engine::HttpResponse& r) {
        onList(r);
    });
}

void SendAppInfoLayer::showError() {
    auto* error = MyErrorLayer::create();
    addChild(error, kErrorZ);
    error->viewPopup(MyErrorLayer::kNoConnection, true);
}

void SendAppInfoLayer::onList(const engine::HttpResponse& response) {
    if (!response.succeeded) {
        engine::logWarning("getlist: no answer (status %ld)", response.status);
        showError();
        return;
    }
    auto partners = PartnerList::parse(response.body);
    if (!partners) {
        // An unreadable list is a failure: the reported list and the flag stay as they are.
        engine::logWarning("getlist: unreadable answer");
        showError();
        return;
    }
    // A single entry goes to the title screen like any other list, touching nothing: a new owner has
    // no master data yet for anything else.
    if (partners->size() != 1) checkPartners(*partners);
    leaveForTitle();
}

// An empty partner list comes through here too: it writes an empty reported list and stores a
// false reward flag.
void SendAppInfoLayer::checkPartners(const std::vector<PartnerList::Entry>& partners) {
    auto& files = engine::FileUtils::instance();
    auto offer = files.isFileExist(writablePath(kRewardFile))
                     ? files.getValueMapFromFile(writablePath(kRewardFile))
                     : engine::PlistDict();
    std::string offerApp = dictText(offer, "appId");
    std::string offerLimit = dictText(offer, "limit");
    std::vector<std::string> old = reportedApps();

    // Built afresh from the current partners, so a name stays in the file only while the service
    // still lists it. With a reported before, and partners a, b and c of which b is installed and
    // has an id and c is not installed, only b is sent and the file becomes a, b.
    engine::PlistArray reported;
    bool reward = false;
    for (const auto& partner : partners) {
        const std::string& name = partner.packagename;
        if (name.empty()) continue;
        bool already = std::find(old.begin(), old.end(), name) != old.end();
        if (already) reported.emplace_back(name);
        engine::log("urlschemename = %s send=%d", name.c_str(), already ? 1 : 0);
        // An app that is not installed or has no id stays out of the list, so a later pass can
        // still report it.
        if (already || !GrowthBeatManager::checkApplist(name) || partner.appId.empty()) continue;
        GrowthBeatManager::sendAppId(partner.appId);
        reported.emplace_back(name);
        // Only an app sent in this pass can set the flag. Its id is not empty here, so a missing
        // offer, which reads as "", cannot match.
        if (partner.appId == offerApp && offerRunning(offerLimit)) reward = true;
    }
    engine::PlistDict dict;
    dict["listArray"] = engine::PlistValue(std::move(reported));
    if (!files.writeValueMapToFile(dict, writablePath(kReportedFile)))
        engine::logWarning("applist.svd not written");
    // Stored even when false, so a pass without a match clears a flag set by an earlier one.
    settings::rewardcheck.store(reward);
}

void SendAppInfoLayer::leaveForTitle() {
    scheduleOnce(
        [this](float) {
            // The popup is looked up when the timer fires, so no pointer to it is held across the
            // wait.
            if (auto* loading = getChildByTag<LoadingLayer>(LoadingLayer::kTag)) loading->closePopup();
            scene_seams::replace(scene_seams::Screen::Title);
        },
        kLeaveSeconds, "title");
}

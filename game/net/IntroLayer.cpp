/*
 * Sets up the title screen, chooses between the terms, the nickname form and the server checks,
 * and runs those checks as a chain. A step sends its request, the matching handler reads the
 * answer, stores what it brought and schedules the next step through `after`. An error popup ends
 * the chain, because no further step is scheduled then, and pending files leave it for the
 * download screen. `startChecks` raises the stop flag and the loading popup; `openMap` takes both
 * away at the end.
 */
#include "game/net/IntroLayer.h"

#include <cmath>
#include <set>

#include "engine/core/Director.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/svc/Log.h"
#include "game/data/DB.h"
#include "game/data/Database.h"
#include "game/data/DatabaseRepair.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/host/AppPlatform.h"
#include "game/host/GrowthBeatManager.h"
#include "game/net/ContentStore.h"
#include "game/net/DownloadFile.h"
#include "game/net/DownloadRetry.h"
#include "game/net/ServerAnswers.h"
#include "game/net/ServerRequest.h"
#include "game/ui/GameSound.h"
#include "game/ui/LoadingLayer.h"
#include "game/ui/MyErrorLayer.h"
#include "game/ui/SceneSeams.h"

namespace {

constexpr int kPending = 0;
constexpr float kShortPause = 0.2f;
constexpr float kCheckPause = 0.5f;
constexpr float kMapPause = 3.0f;
// Stands in for an empty `lastEventRegDate`, so that the first event ever received counts as a new
// day's.
constexpr const char* kNoEventYet = "2016-09-06 00:00:00";

// Rows of DB::getdlData: no, fileno, filename, filetype, isDL, filever.
constexpr size_t kStoredVersion = 5;
// Rows of DB::getdlDataList: fileno, filename, filetype, filever.
constexpr size_t kListFileno = 0;

}  // namespace

engine::Scene* IntroLayer::createScene() {
    auto* scene = engine::Scene::create();
    scene->addChild(IntroLayer::create());
    return scene;
}

IntroLayer* IntroLayer::create() {
    return engine::makeAutoreleased<IntroLayer>();
}

bool IntroLayer::init() {
    auto& frames = engine::SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile("parts.plist");
    frames.addSpriteFramesWithFile("parts2.plist");
    GameSound::preloadCommonEffects();
    AppPlatform::initInterstitialAd();

    engine::Size visible = engine::Director::instance().getVisibleSize();
    if (auto* title = engine::Sprite::create("tittle01.png")) {
        title->setPosition(visible.width / 2, visible.height / 2);
        addChild(title, kTitleZ, kTitleTag);
    }

    // What the start-up repaired is told once, before anything else; its OK starts the title afresh.
    if (int notice = settings::repairNotice.get(); notice != 0) {
        settings::repairNotice.store(0);
        showServerError(notice, true);
        return true;
    }
    bool policyOk = settings::isPolicyOk.get();
    int ownerNo = settings::ownerNo.get();
    // Comes before `startChecks`, so that the stored files are rechecked and their atlases loaded
    // only after the reset. The day noted right after it keeps `shouldForgetAll` false for the
    // rest of that day.
    if (DownloadRetry::shouldForgetAll()) {
        resetDLData();
        DownloadRetry::noteForgetAll();
    }
    // The terms come first even for a registered owner; an owner number of 0 means that nobody is
    // registered yet.
    if (!policyOk) {
        popPolicy();
    } else if (ownerNo == 0) {
        viewEnterForm();
    } else {
        startChecks();
    }
    return true;
}

void IntroLayer::resetDLData() {
    ContentStore::forgetAll();
}

void IntroLayer::startChecks() {
    showLoading();
    // The new version is recorded only after the update has run, so an update cut short is tried
    // again at the next start.
    if (settings::version.get() < kAppVersion) {
        Util::update_app();
        settings::version.set(kAppVersion);
    }
    settings::isStopLayer.set(true);
    // One flush covers both the version and the stop flag. If it fails, no request is sent.
    if (!settings::flush()) {
        showServerError(MyErrorLayer::kCannotSave, true);
        return;
    }
    ContentStore::recheckStored();
    ContentStore::loadStoredAtlases();
    // After a download that could not finish, each new try waits longer, so a file that keeps failing
    // does not keep the player in a loop of downloads.
    float pause = DownloadRetry::pauseBeforeList();
    if (pause > 0)
        after(pause, "downloadList", &IntroLayer::get_downloadlist);
    else
        get_downloadlist();
}

void IntroLayer::showLoading() {
    // A popup already showing is kept: `closeLoading` closes only the one it finds under this tag,
    // so a second would stay behind.
    if (getChildByTag(LoadingLayer::kTag)) return;
    auto* loading = LoadingLayer::create();
    addChild(loading, LoadingLayer::kZOrder, LoadingLayer::kTag);
    loading->viewPopup();
}

void IntroLayer::closeLoading() {
    if (auto* loading = getChildByTag<LoadingLayer>(LoadingLayer::kTag)) loading->closePopup();
}

void IntroLayer::showServerError(int code, bool restart, bool keepLoading) {
    if (!keepLoading) closeLoading();
    auto* error = MyErrorLayer::create();
    addChild(error, kServerErrorZ);
    error->viewPopup(code, restart);
}

// When this returns false the error popup is already open, so the caller only has to return.
// `text` is meant for use only after true: a refusal fills it as well.
bool IntroLayer::readAnswer(const engine::HttpResponse& response, bool refusalRestart, std::string& text,
                            bool keepLoading) {
    if (!response.succeeded) {
        engine::logWarning("%s: no answer (status %ld)", response.tag.c_str(), response.status);
        showServerError(MyErrorLayer::kNoConnection, true, keepLoading);
        return false;
    }
    text = ServerAnswers::text(response.body);
    if (ServerAnswers::isRefusal(text)) {
        showServerError(MyErrorLayer::kServerRefusal, refusalRestart, keepLoading);
        return false;
    }
    return true;
}

// `key` names the scheduled call on this layer, so each step of the chain passes its own.
void IntroLayer::after(float seconds, const std::string& key, void (IntroLayer::*step)()) {
    scheduleOnce([this, step](float) { (this->*step)(); }, seconds, key);
}

void IntroLayer::get_downloadlist() {
    ServerRequest::downloadList(Util::retRandumNum(100) + 1)
        .send(this, [this](const engine::HttpResponse& r) { onDownloadList(r); });
}

void IntroLayer::onDownloadList(const engine::HttpResponse& response) {
    std::string text;
    if (!readAnswer(response, false, text)) return;
    auto entries = ServerAnswers::downloadList(text);
    if (!entries) {
        engine::logWarning("download list: unreadable answer");
        showServerError(MyErrorLayer::kNoConnection, true);
        return;
    }
    // One step, so that a database that cannot be written is noticed instead of passed over.
    bool stored = Database::instance().transaction([&] {
        // Collects every file number of the new list, including those whose version is unchanged,
        // because the clean-up below drops pending rows by it.
        std::set<int> listed;
        for (const auto& e : *entries) {
            listed.insert(e.fileno);
            // A file is registered when it has no complete row or an older version: stored 3
            // against listed 4 registers, 4 against 4 leaves the row alone. The size test must
            // come first, as it guards the index.
            TextRow row = DB::getdlData(e.fileno);
            if (row.size() <= kStoredVersion || Util::toInt(row[kStoredVersion]) < e.ver)
                DB::regdlData(e.fileno, e.name, e.type, e.ver);
        }
        // The newest list is the whole of what is to be fetched: a file it no longer names would
        // otherwise be asked for at every start. Files already stored stay where they are.
        for (const auto& row : DB::getdlDataList(kPending)) {
            // An empty row counts as file number 0.
            int fileno = row.empty() ? 0 : Util::toInt(row[kListFileno]);
            if (!listed.count(fileno)) DB::deldlData(fileno);
        }
        return true;
    });
    if (!stored) {
        showServerError(MyErrorLayer::kCannotSave, true);
        return;
    }
    // Asks the table again instead of counting what was just registered, so files left over from
    // an earlier visit also lead to the download screen.
    if (!DB::getdlDataList(kPending).empty()) {
        // `DownloadRetry` reads this count for its pause and for the full reset, so it must go up
        // before the download screen opens.
        settings::reload_count.store(settings::reload_count.get() + 1);
        scheduleOnce([](float) { engine::Director::instance().replaceScene(DownloadFile::createScene()); },
                     kShortPause, "download");
        return;
    }
    after(kShortPause, "adRatio", &IntroLayer::setAdRatio);
}

void IntroLayer::setAdRatio() {
    ServerRequest::adRatio().send(this, [this](const engine::HttpResponse& r) { onAdRatio(r); });
}

// The refusal is looked for before `readAnswer`, which would open the error popup. Only an owner
// not yet confirmed registers again, and only once per title screen; after that a refusal falls
// through to the popup.
void IntroLayer::onAdRatio(const engine::HttpResponse& response) {
    if (response.succeeded && ServerAnswers::isRefusal(ServerAnswers::text(response.body)) &&
        !settings::ownerConfirmed.get() && !registeredAgain_) {
        registerAgain();
        return;
    }
    std::string text;
    if (!readAnswer(response, false, text)) return;
    // An answer that is no refusal proves the owner number. From here on a refusal is reported and
    // no longer leads to a new registration.
    settings::ownerConfirmed.set(true);
    settings::adRatio.store(ServerAnswers::adRatio(text));
    after(kCheckPause, "ranking", &IntroLayer::rankingCheck);
}

void IntroLayer::rankingCheck() {
    ServerRequest::rankingCheck().send(this, [this](const engine::HttpResponse& r) { onRankingCheck(r); });
}

void IntroLayer::onRankingCheck(const engine::HttpResponse& response) {
    std::string text;
    if (!readAnswer(response, false, text)) return;
    auto result = ServerAnswers::weeklyResult(text);
    // Without a new result the stored ranks stay as they are, and the chain goes on either way.
    if (result && result->updated) {
        settings::isWeekRankUpdate.set(true);
        settings::point_rank.set(result->pointRank);
        settings::shipment_rank.set(result->shipmentRank);
        settings::flush();
    }
    after(kCheckPause, "event", &IntroLayer::eventBirdCheck);
}

void IntroLayer::eventBirdCheck() {
    ServerRequest::eventBirdCheck().send(this, [this](const engine::HttpResponse& r) { onEventBird(r); });
}

void IntroLayer::onEventBird(const engine::HttpResponse& response) {
    std::string text;
    if (!readAnswer(response, false, text)) return;
    auto event = ServerAnswers::eventBird(text);
    if (event && event->area != 0) {
        std::string last = settings::lastEventRegDate.get();
        if (last.empty()) last = kNoEventYet;
        std::string now = Util::nowDateStr();
        // Dates compare by their "YYYY-MM-DD" part: the calendar day.
        if (last.substr(0, 10) != now.substr(0, 10)) {
            settings::event_area_no.set(event->area);
            settings::event_stage_no.set(event->stage);
            settings::event_bird_type.set(event->kind);
            settings::event_appear_time.set(event->hour);
            settings::lastEventRegDate.set(now);
            settings::isCatchEventBird.set(false);
            settings::flush();
        }
    }
    after(kCheckPause, "time", &IntroLayer::timeCheck);
}

void IntroLayer::timeCheck() {
    ServerRequest::timeCheck().send(this, [this](const engine::HttpResponse& r) { onServerTime(r); });
}

// Does not go through `readAnswer`, so a refusal has no message of its own here: any text
// `serverTime` cannot read is reported as no connection.
void IntroLayer::onServerTime(const engine::HttpResponse& response) {
    if (!response.succeeded) {
        showServerError(MyErrorLayer::kNoConnection, true);
        return;
    }
    auto time = ServerAnswers::serverTime(ServerAnswers::text(response.body));
    if (!time) {
        engine::logWarning("time check: unreadable answer");
        showServerError(MyErrorLayer::kNoConnection, true);
        return;
    }
    settings::weather_no.set(time->weather);
    if (!settings::isGPIDSend.get()) {
        GrowthBeatManager::sendUserId(settings::ownerNo.get());
        settings::isGPIDSend.set(true);
    }
    // Flushed before the clock is judged, so the weather and the sent mark are kept even when the
    // start ends in the clock error.
    settings::flush();
    // The sign is dropped, so a clock that is ahead counts like one that is behind. A difference
    // of 1799 passes, exactly 1800 does not.
    if (std::fabs(Util::pastGmtTimeCheck(time->gmt)) >= kClockTolerance) {
        showServerError(MyErrorLayer::kDeviceClock, true);
        return;
    }
    after(kMapPause, "map", &IntroLayer::openMap);
}

// Reached only through `onServerTime`, once every check before it has passed.
void IntroLayer::openMap() {
    // A start that reached the map leaves a copy to restore a damaged database from.
    DatabaseRepair::backupDaily();
    closeLoading();
    settings::isStopLayer.store(false);
    GameSound::playBackgroundMusic();
    scene_seams::replace(scene_seams::Screen::Map);
}

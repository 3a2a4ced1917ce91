/*
 * Runs one visit of the content download as a chain of scheduled steps. init() counts the pending
 * files and starts dlstart(), which picks the next file not yet tried; its answer reaches
 * onFile(), which stores the body, imports a master file and schedules dlstart() again. One
 * request is therefore under way at a time. When nothing is left to try, finish() returns to the
 * title or shows the error popup. The set of attempted numbers carries the state between steps and
 * keeps a failing file from being asked for again.
 */
#include "game/net/DownloadFile.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Clock.h"
#include "engine/svc/Log.h"
#include "game/data/DB.h"
#include "game/data/MasterImport.h"
#include "game/data/Rand48.h"
#include "game/data/Util.h"
#include "game/net/ContentStore.h"
#include "game/net/DownloadRetry.h"
#include "game/net/IntroLayer.h"
#include "game/net/ServerAnswers.h"
#include "game/net/ServerRequest.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/LoadingLayer.h"
#include "game/ui/MyErrorLayer.h"

namespace {

// Selectors for DB::getdlDataList: 0 asks for the rows still to be fetched, 2 for all rows.
constexpr int kPending = 0;
constexpr int kEveryFile = 2;
constexpr float kBarWidth = 164;
constexpr float kBarHeight = 8;
// The bar does not follow the bytes: it is empty at first, a tenth full once a file is asked for,
// and full when its answer is in.
constexpr float kBarStartScale = 0.1f;
const engine::Color3B kBarColor(84, 56, 71);

// Rows of DB::getdlDataList: fileno, filename, filetype, filever.
constexpr size_t kListFileno = 0;
constexpr size_t kListName = 1;
constexpr size_t kListType = 2;
// Rows of DB::getdlData: no, fileno, filename, filetype, isDL, filever.
constexpr size_t kRowName = 2;
constexpr size_t kRowType = 3;

engine::Label* text(const std::string& s, float size, const engine::Color4B& color) {
    auto* label = engine::Label::createWithSystemFont(s, "Helvetica", size, engine::Size(),
                                                      engine::TextHAlignment::Center);
    label->setTextColor(color);
    return label;
}

// The import each master file runs, chosen by its exact name.
const std::pair<const char*, void (DownloadFile::*)()> kImports[] = {
    {"bird_kinds.csv", &DownloadFile::updateAboutDB}, {"stage.csv", &DownloadFile::updateStageDB},
    {"trap.csv", &DownloadFile::updateTrapDB},        {"food.csv", &DownloadFile::updateFoodDB},
    {"level.csv", &DownloadFile::updateLevelDB},      {"gacha_prize.csv", &DownloadFile::updatePrizeDB},
    {"block.csv", &DownloadFile::updateBlockDB},
};

// What the answer's header fields say the file is.
ContentStore::Expected expectedOf(const engine::HttpResponse& response) {
    ContentStore::Expected expected;
    expected.sha256 = response.header("X-Content-SHA256");
    // A size that is missing, not a strict number or negative is left unset, and store() then
    // skips the size comparison.
    if (auto size = ServerAnswers::strictInt(response.header("X-Content-Size")); size && *size >= 0)
        expected.size = *size;
    return expected;
}

void backToTitle() {
    engine::Director::instance().replaceScene(IntroLayer::createScene());
}

}  // namespace

engine::Scene* DownloadFile::createScene() {
    auto* scene = engine::Scene::create();
    scene->addChild(DownloadFile::create());
    return scene;
}

DownloadFile* DownloadFile::create() {
    return engine::makeAutoreleased<DownloadFile>();
}

void DownloadFile::IntToString(std::string& buffer, int n) {
    // Sixteen bytes are enough for a 32-bit int: "-2147483648" takes 11 characters and the closing
    // zero.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", n);
    buffer = digits;
}

bool DownloadFile::init() {
    Rand48::shared().srand48(static_cast<long>(engine::Clock::instance().now()));
    engine::Size v = engine::Director::instance().getVisibleSize();
    engine::Sprite* title = frameSprite("tittle01.png");
    title->setPosition(v.width / 2, v.height / 2);
    addChild(title, 1, kTitleTag);

    // Counted once per visit. It is the fixed right-hand side of the counter and the upper limit
    // on the requests dlstart() makes.
    total_ = static_cast<int>(DB::getdlDataList(kPending).size());
    done_ = 0;
    if (total_ == 0) {
        // The scene is not running yet; leave in its first frame.
        scheduleOnce([](float) { backToTitle(); }, 0, "title");
        return true;
    }
    // Has to follow the counting above, because building the popup already prints "0/total".
    buildPopup();
    scheduleOnce([this](float) { dlstart(); }, kStepSeconds, "dlstart");
    return true;
}

void DownloadFile::buildPopup() {
    engine::Size v = engine::Director::instance().getVisibleSize();
    engine::Sprite* popup = frameSprite("popupE.png");
    popup->setPosition(v.width / 2, v.height / 2);
    addChild(popup, kPopupZ, kPopupTag);
    engine::Size s = popup->getContentSize();
    float w = s.width;
    float h = s.height;

    engine::Sprite* navigator = frameSprite("navigator1.png");
    navigator->setPosition(w / 2, h / 2 + 60);
    popup->addChild(navigator);

    auto* notice =
        text("鳥獣保護法により\n野鳥の捕獲には許可が必要だよ", 13, engine::Color4B(255, 0, 0, 255));
    notice->setPosition(w / 2, h / 2 + 10);
    popup->addChild(notice);

    auto* loading = text("ダウンロード中…", 16, engine::Color4B(0, 0, 0, 255));
    loading->setPosition(w / 2, 70);
    popup->addChild(loading);

    auto* counter = text("", 14, engine::Color4B(0, 0, 0, 255));
    counter->setPosition(w / 2, 20);
    popup->addChild(counter, 0, kCounterTag);

    engine::Sprite* barNode = engine::Sprite::createSolid(engine::Size(kBarWidth, kBarHeight), kBarColor);
    // Anchored at its left end, so scaling x makes the bar grow to the right from a fixed edge
    // instead of from its middle.
    barNode->setAnchorPoint(engine::Vec2(0, 0.5f));
    barNode->setPosition(w / 2 - kBarWidth / 2, 45);
    barNode->setScale(0, 1);
    popup->addChild(barNode, kBarZ, kBarTag);

    engine::Sprite* meter = frameSprite("dl_meter.png");
    meter->setPosition(w / 2, 45);
    // One z step above the bar, so the meter's picture is drawn over it.
    popup->addChild(meter, kBarZ + 1);
    showCount();
}

// Gives nullptr once the popup is removed or before it is built, so callers test the result.
engine::Node* DownloadFile::bar() const {
    auto* popup = getChildByTag(kPopupTag);
    return popup ? popup->getChildByTag(kBarTag) : nullptr;
}

void DownloadFile::showCount() {
    auto* popup = getChildByTag(kPopupTag);
    auto* counter = popup ? popup->getChildByTag<engine::Label>(kCounterTag) : nullptr;
    if (!counter) return;
    // Room for the longest line: two 32-bit ints of 11 characters, the slash and the closing zero
    // make 24.
    char line[32];
    std::snprintf(line, sizeof line, "%d/%d", done_, total_);
    counter->setString(line);
}

// Reads the pending list anew at each step, since stored files drop out of it while failed ones
// stay. With files 1, 2 and 3 where 2 fails, the third step lists 2 and 3, skips 2 as attempted
// and fetches 3; the fourth finds done_ equal to total_ and finishes.
void DownloadFile::dlstart() {
    if (done_ < total_) {
        for (const auto& row : DB::getdlDataList(kPending)) {
            if (row.size() <= kListType) continue;
            int fileno = Util::toInt(row[kListFileno]);
            if (attempted_.count(fileno)) continue;
            // Noted before the request goes out, so the file counts as tried however the request
            // ends.
            attempted_.insert(fileno);
            if (auto* b = bar()) b->setScale(kBarStartScale, 1);
            get_downloadfile(fileno, row[kListName], Util::toInt(row[kListType]));
            return;
        }
    }
    // Also reached with done_ below total_, when the remaining rows are too short or already
    // attempted; the visit then ends instead of waiting.
    finish();
}

void DownloadFile::finish() {
    removeChildByTag(kPopupTag);
    bool unfinished = false;
    // Only files tried in this visit count as unfinished. A row that became pending meanwhile and
    // was not asked for does not bring up the error.
    for (const auto& row : DB::getdlDataList(kPending))
        if (!row.empty() && attempted_.count(Util::toInt(row[kListFileno]))) unfinished = true;
    // Reported on a successful visit too, with both flags false, and before the scene is replaced.
    DownloadRetry::noteVisit(unfinished, contentFailed_);
    if (!unfinished) {
        backToTitle();
        return;
    }
    // The player learns that the download did not finish, and its OK starts the next try.
    showError(MyErrorLayer::kDownloadUnfinished);
}

void DownloadFile::showError(int code) {
    auto* error = MyErrorLayer::create();
    addChild(error, kErrorZ);
    error->viewPopup(code, true);
}

void DownloadFile::get_downloadfile(int fileno, const std::string& filename, int filetype) {
    auto request = ServerRequest::contentFile(fileno, filename, filetype, Util::retRandumNum(100) + 1);
    // The file number travels as the request's tag, because onFile() gets nothing but the response
    // and reads the number back from it.
    IntToString(request.tag, fileno);
    if (!ServerAnswers::isSafeFileName(filename)) {
        // Never part of a path or an address; counted like a failed transfer.
        engine::logWarning("content file %d has an unsafe name", fileno);
        engine::HttpResponse refused;
        refused.tag = request.tag;
        // Scheduled rather than called at once, so a refused name takes the same later path
        // through onFile() as a real answer.
        scheduleOnce([this, refused](float) { onFile(refused); }, 0, "refused");
        return;
    }
    request.send(this, [this](const engine::HttpResponse& r) { onFile(r); });
}

void DownloadFile::onFile(const engine::HttpResponse& response) {
    // Counts answers, not successes: failed and refused files move the counter too, otherwise
    // done_ could not reach total_.
    ++done_;
    showCount();
    if (auto* b = bar()) b->setScale(1, 1);
    // A failed transfer leaves the row pending and contentFailed_ untouched, which is how finish()
    // can tell it from a file that arrived wrong.
    if (!response.succeeded) {
        engine::logWarning("content file %s: no answer (status %ld)", response.tag.c_str(), response.status);
        if (auto* loading = getChildByTag<LoadingLayer>(LoadingLayer::kTag)) loading->closePopup();
    } else {
        int fileno = Util::toInt(response.tag);
        // The name and type are read from the list again by number. If the row has gone in the
        // meantime, the body is dropped and the visit goes on.
        TextRow row = DB::getdlData(fileno);
        if (row.size() > kRowType) {
            ContentStore::Expected expected = expectedOf(response);
            auto outcome = ContentStore::store(fileno, row[kRowName], Util::toInt(row[kRowType]),
                                               response.body, expected);
            if (outcome == ContentStore::Outcome::WriteFailed) {
                // Nothing more can be stored: the player is told, and the next try starts from the title.
                removeChildByTag(kPopupTag);
                DownloadRetry::noteVisit(true, false);
                showError(MyErrorLayer::kCannotSave);
                // Leaves without scheduling dlstart(), so no further file is asked for in this
                // visit.
                return;
            }
            if (outcome == ContentStore::Outcome::Refused) contentFailed_ = true;
            // Must be set before the import below, which reads it. With a digest the body has
            // already been proved whole, so the stricter line check is needed only without one.
            wholeLines_ = expected.sha256.empty();
            // Imports read the stored copy, so they run only after a successful store. A name that
            // matches no entry, such as a picture, simply has no import.
            if (outcome == ContentStore::Outcome::Stored)
                for (const auto& [name, update] : kImports)
                    if (row[kRowName] == name) (this->*update)();
        }
    }
    // The next file is asked for only now, one step after this answer has been fully handled.
    scheduleOnce([this](float) { dlstart(); }, kStepSeconds, "dlstart");
}

// Finds the file number by name among all rows, not just pending ones, so it also works for a file
// already marked stored. An unlisted name does nothing. A failed import counts as failed content,
// and as the row was not marked, finish() reports the visit as unfinished.
void DownloadFile::importMaster(const std::string& name) {
    for (const auto& row : DB::getdlDataList(kEveryFile)) {
        if (row.size() > kListName && row[kListName] == name) {
            if (!MasterImport::run(Util::toInt(row[kListFileno]), name, wholeLines_)) contentFailed_ = true;
            return;
        }
    }
}

// This and the functions below differ only in the name they pass. Sharing one signature lets
// kImports point at them, and the name here has to equal the key of its entry there.
void DownloadFile::updateAboutDB() {
    importMaster("bird_kinds.csv");
}
void DownloadFile::updateStageDB() {
    importMaster("stage.csv");
}
void DownloadFile::updateTrapDB() {
    importMaster("trap.csv");
}
void DownloadFile::updateFoodDB() {
    importMaster("food.csv");
}
void DownloadFile::updateLevelDB() {
    importMaster("level.csv");
}
void DownloadFile::updatePrizeDB() {
    importMaster("gacha_prize.csv");
}
// The name is compared whole and case-sensitively with the list, so renaming the file on one side
// would make this return without importing.
void DownloadFile::updateBlockDB() {
    importMaster("block.csv");
}

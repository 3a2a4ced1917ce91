/*
 * Turns an endpoint name and a form body into the reply text. answer() finds the handler in a
 * table, parses the form and passes it on with one reading of the clock; handlers that act for an
 * owner check the key before they ask the store. Key hashes and stage rankings are cached in
 * memory and shared by the requests. answerFromMemory() and uploadFromMemory() never read the
 * store, so an empty result from them is no refusal: answer() still has to decide. An upload
 * accepted from memory can go to storeLater(), which replies through a callback.
 */
#include "server/GameService.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "server/GameCalendar.h"
#include "server/KeyHash.h"
#include "server/TextRules.h"

namespace {

constexpr int kAreaCount = 6;

// One number per stage for the ranking cache: area 2, stage 15 gives 200015. Keys stay distinct as
// long as stage numbers are below 100000.
int stageKey(int64_t area, int64_t stage) {
    return static_cast<int>(area * 100000 + stage);
}

// A missing or unparsable field counts as out of range, so callers may dereference the value once
// this is true.
bool inRange(const std::optional<int64_t>& v, int64_t lo, int64_t hi) {
    return v && *v >= lo && *v <= hi;
}

}  // namespace

GameService::GameService(const ServerConfig& config, Storage& storage, const ContentCatalog& content, Now now)
    : config_(config),
      storage_(storage),
      content_(content),
      picks_(config.eventSeed, config.eventGoldPercent),
      now_(std::move(now)),
      stageRankings_(std::chrono::milliseconds(config.rankingCacheMs)) {
    // After a restart every player's first request would otherwise read the store for the key.
    for (const auto& owner : storage_.newestOwnerKeys(OwnerKeyCache::kWarmEntries))
        keys_.remember(owner.ownerNo, owner.keyHash);
}

// Built once, on first use, and only read afterwards, so threads can share it without a lock. The
// partner list is kept out because it sets its own status, which these text-only handlers cannot.
const std::map<std::string, GameService::Handler>& GameService::handlers() {
    static const std::map<std::string, Handler> kHandlers = {
        {"owners.php", &GameService::registerOwner},
        {"datadl.php", &GameService::downloadList},
        {"adRatio.php", &GameService::adRatio},
        {"check_weekly_ranking.php", &GameService::weeklyResult},
        {"event_bird.php", &GameService::eventBird},
        {"ntimer_2016.php", &GameService::serverTime},
        {"owner_name.php", &GameService::renameOwner},
        {"reg_record.php", &GameService::recordCatch},
        {"stage_ranking.php", &GameService::stageRanking},
        {"ranking.php", &GameService::weeklyPointRanking},
        {"ranking2.php", &GameService::weeklyShipmentRanking},
    };
    return kHandlers;
}

std::optional<GameService::Handler> GameService::handlerFor(const std::string& endpoint) {
    auto it = handlers().find(endpoint);
    if (it == handlers().end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> GameService::endpointNames() {
    std::vector<std::string> names{kPartnerListEndpoint};
    for (const auto& [name, handler] : handlers()) names.push_back(name);
    return names;
}

// No value means the endpoint is unknown, even during maintenance; a refused game request still
// gets a reply, with kRefusal as its body.
std::optional<GameService::Reply> GameService::answer(const std::string& endpoint,
                                                      const std::string& body) const {
    // The partner list belongs to the partner service, which has no maintenance switch of its own.
    if (endpoint == kPartnerListEndpoint) {
        auto form = parsedForm(body);
        if (!form) return Reply{403, "forbidden"};
        return partnerList(*form);
    }
    auto handler = handlerFor(endpoint);
    if (!handler) return std::nullopt;
    Reply reply;
    reply.body = kRefusal;
    if (config_.maintenance) return reply;
    auto form = parsedForm(body);
    if (!form) return reply;
    // The clock is read once per request, so the week number and the stored time of one catch
    // cannot fall on two sides of midnight.
    reply.body = (this->**handler)(*form, now_());
    return reply;
}

std::optional<GameService::Reply> GameService::answerFromMemory(const std::string& endpoint,
                                                                const std::string& body) const {
    if (endpoint != "stage_ranking.php" || config_.maintenance) return std::nullopt;
    auto form = parsedForm(body);
    auto stage = form ? rankedStage(*form, false) : std::nullopt;
    auto cached = stage ? stageRankings_.get(stageKey(stage->area, stage->stage)) : std::nullopt;
    if (!cached) return std::nullopt;
    Reply reply;
    reply.body = std::move(*cached);
    return reply;
}

// Size is checked before any parsing. The limits on pairs and key length stay at the FormFields
// defaults, 32 each.
std::optional<FormFields> GameService::parsedForm(const std::string& body) const {
    if (body.size() > config_.maxBodyBytes) return std::nullopt;
    FormFields::Limits limits;
    limits.maxValueBytes = config_.maxFieldBytes;
    return FormFields::parse(body, limits);
}

// The sent key is normalized and hashed, then compared with the hash kept for that owner. Without
// askStore, a hash missing from the cache fails just like a wrong key.
std::optional<int> GameService::authorizedOwner(const FormFields& form, const char* ownerField,
                                                bool askStore) const {
    auto ownerNo = form.integer(ownerField);
    auto key = form.text("key");
    if (!inRange(ownerNo, 1, Storage::kOwnerNoLimit - 1) || !key) return std::nullopt;
    auto normalized = TextRules::normalizedOwnerKey(*key);
    if (!normalized) return std::nullopt;
    int owner = static_cast<int>(*ownerNo);
    auto stored = keys_.find(owner);
    if (!stored && askStore) {
        stored = storage_.ownerKeyHash(owner);
        // Only hashes that exist are cached; an unknown number is asked again next time, so an
        // owner created later is found.
        if (stored) keys_.remember(owner, *stored);
    }
    if (!stored || !KeyHash::sameHash(*stored, KeyHash::sha256Hex(*normalized))) return std::nullopt;
    return static_cast<int>(*ownerNo);
}

std::string GameService::registerOwner(const FormFields& form, std::time_t now) const {
    auto name = form.text("ownerName");
    auto uuid = form.text("uuid");
    auto key = form.text("key");
    if (!name || !uuid || !key) return kRefusal;
    auto nickname = TextRules::checkedNickname(*name);
    auto normalized = TextRules::normalizedOwnerKey(*key);
    if (!nickname || !normalized || TextRules::isTrivialOwnerKey(*normalized)) return kRefusal;
    // The key is normalized and hashed just as in authorizedOwner(); if one of the two changed
    // alone, keys would stop matching.
    auto ownerNo = storage_.createOwner(*nickname, *uuid, KeyHash::sha256Hex(*normalized), now);
    return ownerNo ? std::to_string(*ownerNo) : kRefusal;
}

std::string GameService::downloadList(const FormFields&, std::time_t) const {
    return content_.downloadList();
}

std::string GameService::adRatio(const FormFields& form, std::time_t) const {
    if (!authorizedOwner(form, "owner")) return kRefusal;
    return std::to_string(config_.adRatio);
}

std::string GameService::weeklyResult(const FormFields& form, std::time_t now) const {
    auto owner = authorizedOwner(form, "ownerNo");
    if (!owner) return kRefusal;
    // The week before the current one is the last finished week. An owner for whom the store
    // returns no places gets "0,0,0", which is an answer and not a refusal.
    auto places = storage_.takeWeeklyPlaces(*owner, GameCalendar::weekNumber(now) - 1, now);
    if (!places) return "0,0,0";
    return "1," + std::to_string(places->pointPlace) + ',' + std::to_string(places->shipmentPlace);
}

std::string GameService::eventBird(const FormFields& form, std::time_t now) const {
    auto area = form.integer("area_no");
    if (!authorizedOwner(form, "ownerNo") || !inRange(area, 0, 1000)) return kRefusal;
    if (!config_.eventEnabled) return "0,0,0,0";
    // Area numbers up to 1000 are accepted and pulled into the range 1 to 6: 0 becomes 1 and 9
    // becomes 6.
    int areaLimit = static_cast<int>(std::clamp<int64_t>(*area, 1, kAreaCount));
    return picks_.eventBird(GameCalendar::dayNumber(now), areaLimit, content_.eventStages());
}

std::string GameService::serverTime(const FormFields& form, std::time_t now) const {
    if (!authorizedOwner(form, "owner")) return kRefusal;
    // A configured weather of 0 means pick by day. That day turns at midnight in Japan while the
    // time sent is UTC, so the weather can change at 15:00 in the text.
    int weather = config_.weather != 0 ? config_.weather : picks_.weather(GameCalendar::dayNumber(now));
    return std::to_string(weather) + ',' + GameCalendar::utcText(now);
}

std::string GameService::renameOwner(const FormFields& form, std::time_t now) const {
    auto owner = authorizedOwner(form, "ownerNo");
    auto name = form.text("owner");
    if (!owner || !name) return kRefusal;
    auto nickname = TextRules::checkedNickname(*name);
    if (!nickname || !storage_.renameOwner(*owner, *nickname, now)) return kRefusal;
    // Cached rankings hold nicknames, and nothing here tells which stages list this owner, so all
    // of them go. This must follow the store's change, or a request in between could cache the old
    // name again.
    stageRankings_.invalidateAll();
    return "1";
}

// The plain range checks come before the key check, so an upload with a bad field costs no hash
// and no store read.
std::optional<GameService::Upload> GameService::checkedUpload(const FormFields& form, bool askStore) const {
    auto area = form.integer("area_no");
    auto stage = form.integer("stage_no");
    auto point = form.integer("point");
    auto shipment = form.integer("shipment");
    auto pointRecord = form.integer("point_record");
    auto shipmentRecord = form.integer("shipment_record");
    auto status = form.integer("status_info");
    if (!inRange(area, 1, kAreaCount) || !inRange(stage, 1, config_.maxStageNo) ||
        !inRange(point, 0, config_.maxCatchPoint) || !inRange(shipment, 0, config_.maxCatchShipment) ||
        !inRange(pointRecord, 0, config_.maxCatchPoint) ||
        !inRange(shipmentRecord, 0, config_.maxCatchShipment) || !inRange(status, 0, 2))
        return std::nullopt;
    auto owner = authorizedOwner(form, "ownerNo", askStore);
    if (!owner) return std::nullopt;
    return Upload{*owner,
                  {static_cast<int>(*area), static_cast<int>(*stage), *point, *shipment, *pointRecord,
                   *shipmentRecord, static_cast<int>(*status)}};
}

std::string GameService::recordCatch(const FormFields& form, std::time_t now) const {
    auto upload = checkedUpload(form, true);
    if (!upload) return kRefusal;
    return uploadAnswer(
        *upload, storage_.recordCatch(upload->ownerNo, upload->record, GameCalendar::weekNumber(now), now));
}

// Both upload paths end here, after the store has answered, so the ranking is dropped only once a
// new read can see the catch. A fail count of 0 is sent as "0"; only an empty one is a refusal.
std::string GameService::uploadAnswer(const Upload& upload, std::optional<int> failCount) const {
    if (!failCount) return kRefusal;
    stageRankings_.invalidate(stageKey(upload.record.area, upload.record.stage));
    return std::to_string(*failCount);
}

std::optional<GameService::Upload> GameService::uploadFromMemory(const std::string& endpoint,
                                                                 const std::string& body) const {
    if (endpoint != "reg_record.php" || config_.maintenance) return std::nullopt;
    auto form = parsedForm(body);
    return form ? checkedUpload(*form, false) : std::nullopt;
}

// When the store declines the upload, done is called with a refusal before this returns.
void GameService::storeLater(const Upload& upload, std::function<void(Reply)> done) const {
    std::time_t now = now_();
    // The callback may run after this call has returned, so it copies the upload and done; of the
    // service it keeps only a pointer, so the service must outlive the pending writes.
    Storage::CatchDone stored = [this, upload, done](std::optional<int> failCount) {
        Reply reply;
        reply.body = uploadAnswer(upload, failCount);
        done(std::move(reply));
    };
    // A store that is stopping takes no more.
    if (!storage_.recordCatchLater(upload.ownerNo, upload.record, GameCalendar::weekNumber(now), now, stored))
        stored(std::nullopt);
}

// Only type 1 is accepted. The key check stands last, so a request for an impossible stage never
// reaches the store.
std::optional<GameService::Stage> GameService::rankedStage(const FormFields& form, bool askStore) const {
    auto type = form.integer("type");
    auto area = form.integer("area_no");
    auto stage = form.integer("stage_no");
    if (!inRange(type, 1, 1) || !inRange(area, 1, kAreaCount) || !inRange(stage, 1, config_.maxStageNo) ||
        !authorizedOwner(form, "ownerNo", askStore))
        return std::nullopt;
    return Stage{static_cast<int>(*area), static_cast<int>(*stage)};
}

std::string GameService::stageRanking(const FormFields& form, std::time_t) const {
    auto stage = rankedStage(form, true);
    if (!stage) return kRefusal;
    int key = stageKey(stage->area, stage->stage);
    if (auto cached = stageRankings_.get(key)) return *cached;
    // Taken before the rows are read and handed to put() with them, so that an upload or rename
    // that invalidates the stage during the read can be noticed. Taken afterwards, the generation
    // would pass old rows off as new.
    uint64_t generation = stageRankings_.generation(key);
    auto rows = storage_.stageRanking(stage->area, stage->stage, config_.stageRankingLimit);
    std::string out = std::to_string(rows.size());
    for (const auto& r : rows)
        out += ',' + std::to_string(r.score) + ',' + std::to_string(r.ownerNo) + ',' + r.nickname;
    stageRankings_.put(key, generation, out);
    return out;
}

std::string GameService::weeklyPointRanking(const FormFields& form, std::time_t now) const {
    return weeklyRanking(form, now, Storage::WeeklyList::Points);
}

std::string GameService::weeklyShipmentRanking(const FormFields& form, std::time_t now) const {
    return weeklyRanking(form, now, Storage::WeeklyList::Shipment);
}

std::string GameService::weeklyRanking(const FormFields& form, std::time_t now,
                                       Storage::WeeklyList list) const {
    // Kind 1 is the running week so far, kind 2 the final standings of the week before.
    auto kind = form.integer("type");
    if (!authorizedOwner(form, "ownerNo") || !inRange(kind, 1, 2)) return kRefusal;
    long week = GameCalendar::weekNumber(now) - (*kind == 2 ? 1 : 0);
    auto rows = storage_.weeklyRanking(week, list, config_.weeklyRankingLimit);
    std::string out = std::to_string(rows.size());
    int rank = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Equal scores share a place and the next lower one skips ahead: 90, 80, 80, 70 rank 1, 2,
        // 2, 4. This needs the rows in falling order of score.
        if (i == 0 || rows[i].score < rows[i - 1].score) rank = static_cast<int>(i) + 1;
        out += ',' + std::to_string(rows[i].score) + ',' + std::to_string(rows[i].ownerNo) + ',' +
               rows[i].nickname + ',' + std::to_string(rank);
    }
    return out;
}

GameService::Reply GameService::partnerList(const FormFields& form) const {
    auto key = form.text("k");
    if (!key || !KeyHash::sameHash(KeyHash::sha256Hex(*key), KeyHash::sha256Hex(config_.partnerKey)))
        return Reply{403, "forbidden"};
    // Made an array explicitly: a default json value is null, so without partner apps the reply
    // would be "null" instead of "[]".
    nlohmann::json list = nlohmann::json::array();
    for (const auto& app : config_.partnerApps)
        list.push_back({{"packagename", app.packagename}, {"appId", app.appId}});
    return Reply{200, list.dump(), "application/json"};
}

#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/ContentCatalog.h"
#include "server/DailyPicks.h"
#include "server/FormFields.h"
#include "server/OwnerKeyCache.h"
#include "server/RankingCache.h"
#include "server/ServerConfig.h"
#include "server/Storage.h"

// The game endpoints: one form body in, one answer out. Safe to call from many threads.
class GameService {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain; charset=utf-8";
    };
    using Now = std::function<std::time_t()>;

    // The general refusal; the client tells it apart from data only when it is exactly these bytes.
    static constexpr const char* kRefusal = "-9999";

    GameService(const ServerConfig& config, Storage& storage, const ContentCatalog& content, Now now);

    // `endpoint` is the path without the leading '/', e.g. "owners.php". Unknown endpoints get nothing.
    std::optional<Reply> answer(const std::string& endpoint, const std::string& body) const;
    // The same answer when it is in memory (a cached stage ranking for an owner whose key is known), so
    // it can be made without waiting for the store; nothing otherwise, and nothing is changed.
    std::optional<Reply> answerFromMemory(const std::string& endpoint, const std::string& body) const;

    // A record upload checked against memory alone (the owner's key is known), to be stored without
    // making the caller wait.
    struct Upload {
        int ownerNo;
        Storage::CatchRecord record;
    };
    // Nothing when the request is no such upload, or checking it needs the store; nothing is changed.
    std::optional<Upload> uploadFromMemory(const std::string& endpoint, const std::string& body) const;
    // Stores it; `done` gets the reply on the store's writer thread (at once when the store is stopping).
    void storeLater(const Upload& upload, std::function<void(Reply)> done) const;
    // Every endpoint answer() knows.
    static std::vector<std::string> endpointNames();

private:
    using Handler = std::string (GameService::*)(const FormFields&, std::time_t) const;
    static constexpr const char* kPartnerListEndpoint = "getlist.php";
    static const std::map<std::string, Handler>& handlers();
    static std::optional<Handler> handlerFor(const std::string& endpoint);

    std::optional<FormFields> parsedForm(const std::string& body) const;
    // The owner the request names under `ownerField`, when its key= matches the stored hash. Without
    // `askStore` an owner whose hash is not cached is not found.
    std::optional<int> authorizedOwner(const FormFields& form, const char* ownerField,
                                       bool askStore = true) const;

    std::string registerOwner(const FormFields& form, std::time_t now) const;
    std::string downloadList(const FormFields& form, std::time_t now) const;
    std::string adRatio(const FormFields& form, std::time_t now) const;
    std::string weeklyResult(const FormFields& form, std::time_t now) const;
    std::string eventBird(const FormFields& form, std::time_t now) const;
    std::string serverTime(const FormFields& form, std::time_t now) const;
    std::string renameOwner(const FormFields& form, std::time_t now) const;
    std::string recordCatch(const FormFields& form, std::time_t now) const;
    std::optional<Upload> checkedUpload(const FormFields& form, bool askStore) const;
    // The answer to a stored upload (or a failed one), once the stage's ranking no longer shows the past.
    std::string uploadAnswer(const Upload& upload, std::optional<int> failCount) const;
    std::string stageRanking(const FormFields& form, std::time_t now) const;
    struct Stage {
        int area;
        int stage;
    };
    // The stage a ranking request asks for, or nothing when it is refused.
    std::optional<Stage> rankedStage(const FormFields& form, bool askStore) const;
    std::string weeklyPointRanking(const FormFields& form, std::time_t now) const;
    std::string weeklyShipmentRanking(const FormFields& form, std::time_t now) const;
    std::string weeklyRanking(const FormFields& form, std::time_t now, Storage::WeeklyList list) const;
    Reply partnerList(const FormFields& form) const;

    const ServerConfig& config_;
    Storage& storage_;
    const ContentCatalog& content_;
    DailyPicks picks_;
    Now now_;
    mutable OwnerKeyCache keys_;
    mutable RankingCache stageRankings_;
};

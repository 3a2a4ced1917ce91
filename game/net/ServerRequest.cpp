/*
 * Builds the form posts for the game server and the partner list, and sends them. Each builder
 * fills a FormBody from its arguments and the stored settings, and the result is a plain value
 * that holds no link to those settings afterwards. Most game requests end in withKey() and game(),
 * which add the owner key and wrap path, body and log tag. send() then joins the path to the base
 * address of the chosen service and posts the body.
 */
#include "game/net/ServerRequest.h"

#include "engine/core/Node.h"
#include "game/data/SettingsKeys.h"
#include "game/host/GameConfig.h"
#include "game/net/FormBody.h"
#include "game/net/OwnerKey.h"

namespace {

// Shared by five builders, so a log line with this tag does not tell which request it was; the
// path does.
constexpr const char* kOwnerTag = "owner regist";

FormBody& withKey(FormBody& body) {
    return body.text("key", OwnerKey::current());
}

ServerRequest game(const std::string& path, const FormBody& body, const std::string& tag) {
    return ServerRequest{path, body.str(), tag, ServerRequest::Service::Game};
}

}  // namespace

ServerRequest ServerRequest::registOwner(const std::string& nickname, const std::string& uuid,
                                         const std::string& ownerKey) {
    FormBody body;
    // The key comes from the caller here, not from OwnerKey::current() as in withKey().
    body.text("ownerName", nickname).text("uuid", uuid).text("key", ownerKey);
    return game("owners.php", body, kOwnerTag);
}

ServerRequest ServerRequest::downloadList(int cash) {
    int uid = settings::uid.get();
    std::string checkkey = settings::checkkey.get();
    FormBody body;
    body.integer("m", 16)
        .text("p", std::to_string(uid == 0 ? 1 : uid) + "," + (checkkey.empty() ? "start" : checkkey))
        .integer("cash", cash);
    return game("datadl.php", body, "get download list!");
}

ServerRequest ServerRequest::adRatio() {
    FormBody body;
    // The field names differ by endpoint: here and in timeCheck() "owner" carries the number,
    // while changeOwner() sends the nickname as "owner" and the number as "ownerNo". They cannot
    // be unified on this side alone.
    body.integer("owner", settings::ownerNo.get()).text("status", kStatus);
    return game("adRatio.php", withKey(body), "set adRatio");
}

ServerRequest ServerRequest::rankingCheck() {
    FormBody body;
    body.integer("ownerNo", settings::ownerNo.get()).text("status", kStatus);
    return game("check_weekly_ranking.php", withKey(body), "ranking check!!");
}

ServerRequest ServerRequest::eventBirdCheck() {
    int area = settings::clearArea_no.get();
    FormBody body;
    body.integer("ownerNo", settings::ownerNo.get())
        .integer("area_no", area == 0 ? 1 : area)
        .text("status", kStatus);
    return game("event_bird.php", withKey(body), "event check!!");
}

ServerRequest ServerRequest::timeCheck() {
    FormBody body;
    body.integer("owner", settings::ownerNo.get()).text("status", kStatus);
    return game("ntimer_2016.php", withKey(body), "time check");
}

ServerRequest ServerRequest::changeOwner(const std::string& nickname) {
    FormBody body;
    body.text("owner", nickname).integer("ownerNo", settings::ownerNo.get());
    return game("owner_name.php", withKey(body), kOwnerTag);
}

ServerRequest ServerRequest::records(int area, int stage, const std::array<int, 5>& values) {
    FormBody body;
    body.integer("area_no", area)
        .integer("stage_no", stage)
        .integer("point", values[0])
        .integer("shipment", values[1])
        .integer("point_record", values[2])
        .integer("shipment_record", values[3])
        .integer("status_info", values[4])
        .integer("ownerNo", settings::ownerNo.get());
    return game("reg_record.php", withKey(body), kOwnerTag);
}

ServerRequest ServerRequest::stageRanking(int type, int area, int stage) {
    FormBody body;
    body.integer("type", type)
        .integer("area_no", area)
        .integer("stage_no", stage)
        .integer("ownerNo", settings::ownerNo.get());
    return game("stage_ranking.php", withKey(body), kOwnerTag);
}

ServerRequest ServerRequest::weeklyRanking(int type, bool secondList) {
    FormBody body;
    body.integer("type", type).integer("ownerNo", settings::ownerNo.get());
    return game(secondList ? "ranking2.php" : "ranking.php", withKey(body), kOwnerTag);
}

ServerRequest ServerRequest::contentFile(int fileno, const std::string& name, int type, int cash) {
    // Type 2, name "a.png" and cash 7 give the path "dl/hd/a.png?7". The name is inserted as it
    // stands, so it must already have passed a check such as the one in
    // ServerAnswers::downloadList(). The file number becomes the tag, which lets an answer be
    // matched to its file.
    std::string folder = type == 1 || type == 2 ? "dl/hd/" : "dl/";
    return ServerRequest{folder + name + "?" + std::to_string(cash), "", std::to_string(fileno),
                         Service::Game};
}

ServerRequest ServerRequest::partnerList(const std::string& key) {
    FormBody body;
    body.text("k", key);
    return ServerRequest{"getlist.php", body.str(), "getlist", Service::PartnerList};
}

std::string ServerRequest::url() const {
    // No slash is put between the two parts, so the base address has to end with its own.
    return (service == Service::Game ? GameConfig::serverUrl() : GameConfig::partnerListUrl()) + path;
}

void ServerRequest::send(engine::Node* screen, engine::HttpClient::Callback callback) const {
    // The token is tied to the screen's life, which is what lets a callback capture the screen's
    // bare pointer. Without a screen an empty token is passed.
    engine::HttpClient::instance().post(url(), body, tag, std::move(callback),
                                        screen ? screen->lifeToken() : std::weak_ptr<void>());
}

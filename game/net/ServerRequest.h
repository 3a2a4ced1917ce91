#pragma once

#include <array>
#include <string>

#include "engine/svc/HttpClient.h"

namespace engine {
class Node;
}

// One request to the game server or the partner-list service: path below the base address, body and
// log tag. The builders read the owner number and key from the settings; every request that names the
// owner carries the key. send() posts it for a screen: an answer arriving after that screen is gone is
// dropped. Main thread only.
struct ServerRequest {
    enum class Service { Game, PartnerList };

    std::string path;
    std::string body;
    std::string tag;
    Service service = Service::Game;

    static constexpr const char* kStatus = "test";

    static ServerRequest registOwner(const std::string& nickname, const std::string& uuid,
                                     const std::string& ownerKey);
    // cash is the cache buster, 1..100.
    static ServerRequest downloadList(int cash);
    static ServerRequest adRatio();
    static ServerRequest rankingCheck();
    static ServerRequest eventBirdCheck();
    static ServerRequest timeCheck();
    static ServerRequest changeOwner(const std::string& nickname);
    // values: point, shipment, point_record, shipment_record, status_info.
    static ServerRequest records(int area, int stage, const std::array<int, 5>& values);
    static ServerRequest stageRanking(int type, int area, int stage);
    // secondList: the second weekly list ("ranking2.php").
    static ServerRequest weeklyRanking(int type, bool secondList);
    // Pictures and atlases (types 1, 2) live in "dl/hd/", the other files in "dl/".
    static ServerRequest contentFile(int fileno, const std::string& name, int type, int cash);
    static ServerRequest partnerList(const std::string& key);

    std::string url() const;
    void send(engine::Node* screen, engine::HttpClient::Callback callback) const;
};

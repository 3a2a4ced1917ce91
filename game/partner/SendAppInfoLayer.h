#pragma once

#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/svc/HttpClient.h"
#include "game/partner/PartnerList.h"

// The one-time partner-app check after registration: the partner list from its service, the apps the
// host finds installed, each new one reported once ("applist.svd"), and the reward flag for an offer
// ("rewardInfo.svd") that has not ended. Then back to the title screen. Main thread only.
class SendAppInfoLayer : public engine::Layer {
public:
    static constexpr int kTitleTag = 10000;
    static constexpr int kErrorZ = 40000;
    static constexpr float kLeaveSeconds = 3.0f;
    static constexpr const char* kRewardFile = "rewardInfo.svd";
    static constexpr const char* kReportedFile = "applist.svd";

    static engine::Scene* createScene();
    static SendAppInfoLayer* create();
    bool init() override;

    void http_getapplist();

    // Reports the newly found partner apps, rewrites the reported list and stores the reward flag.
    static void checkPartners(const std::vector<PartnerList::Entry>& partners);

private:
    void onList(const engine::HttpResponse& response);
    void showError();
    void leaveForTitle();
};

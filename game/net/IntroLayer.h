#pragma once

#include <string>

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/svc/HttpClient.h"
#include "engine/ui/EditBox.h"

namespace engine {
class Ref;
}

// The title screen and the gate of the game: shared artwork and sounds, the terms of use, the
// registration of a new owner, and for a registered owner the chain of server checks (download list,
// advertising ratio, weekly results, bird event, server time) before the map opens. Main thread only.
class IntroLayer : public engine::Layer, public engine::EditBoxDelegate {
public:
    static constexpr int kTitleTag = 10000;
    static constexpr int kTitleZ = -100;
    static constexpr int kPolicyTag = 994;
    static constexpr int kPolicyFrameTag = 1100;
    static constexpr int kPolicyFrameZ = 50;
    static constexpr int kTermsButtonTag = 2000;
    static constexpr int kPrivacyButtonTag = 2001;
    static constexpr int kDisagreeTag = 60;
    static constexpr int kAgreeTag = 61;
    static constexpr int kFormTag = 100;
    static constexpr int kFormZ = 1;
    static constexpr int kInputTag = 200;
    static constexpr int kInputZ = 20;
    static constexpr int kFormMenuTag = 300;
    static constexpr int kOkButtonTag = 301;
    static constexpr int kNameErrorTag = 2000;
    static constexpr int kNameErrorZ = 2000;
    static constexpr int kServerErrorZ = 40000;
    // Stored `version` from which the tables need no update.
    static constexpr int kAppVersion = 111;
    // Device and server clocks may differ by less than this.
    static constexpr double kClockTolerance = 1800;

    static engine::Scene* createScene();
    static IntroLayer* create();
    bool init() override;

    void popPolicy();
    void pushPolicyBtn(engine::Ref* sender);
    void pushPolicy(engine::Ref* sender);
    void viewEnterForm();
    void pushEnterBtn(engine::Ref* sender);
    // The return key in the nickname box submits the form, as its OK button does.
    void editBoxReturn(engine::EditBox* box) override;

    void http_RegistOwner();
    void get_downloadlist();
    void setAdRatio();
    void rankingCheck();
    void eventBirdCheck();
    void timeCheck();

    static void resetDLData();

private:
    // Loading popup, table update, stop flag, content check and stored atlases, then the checks.
    void startChecks();
    void showLoading();
    void closeLoading();
    // The common error popup over everything; the loading popup goes first unless `keepLoading`.
    void showServerError(int code, bool restart, bool keepLoading = false);
    // Not succeeded -> 100 with restart; "-9999" -> 102 with `refusalRestart`. True when the answer
    // text is there to read.
    bool readAnswer(const engine::HttpResponse& response, bool refusalRestart, std::string& text,
                    bool keepLoading = false);
    void after(float seconds, const std::string& key, void (IntroLayer::*step)());

    void onRegistered(const engine::HttpResponse& response);
    // The first request naming a new owner was refused: the number arrived wrong. The same nickname,
    // device and key register again (the server gives back the same owner) and the number is replaced.
    void registerAgain();
    void onRegisteredAgain(const engine::HttpResponse& response);
    void onDownloadList(const engine::HttpResponse& response);
    void onAdRatio(const engine::HttpResponse& response);
    void onRankingCheck(const engine::HttpResponse& response);
    void onEventBird(const engine::HttpResponse& response);
    void onServerTime(const engine::HttpResponse& response);
    void openMap();

    std::string nickname_;
    // Made for the registration in flight; stored only with the owner number it earns.
    std::string pendingKey_;
    // Once per title screen, so that a server that keeps refusing cannot loop it.
    bool registeredAgain_ = false;
};

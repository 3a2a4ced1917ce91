#pragma once

#include <set>
#include <string>

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/svc/HttpClient.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

// The content download screen: fetches the pending files of the download list one after another,
// each at most once per visit, stores them, imports master files, and returns to the title screen.
// Main thread only.
class DownloadFile : public engine::Layer {
public:
    static constexpr int kTitleTag = 10000;
    static constexpr int kPopupTag = 100;
    static constexpr int kPopupZ = 10;
    static constexpr int kCounterTag = 102;
    static constexpr int kBarTag = 103;
    static constexpr int kBarZ = 5;
    static constexpr float kStepSeconds = 1.0f;
    static constexpr int kErrorZ = 40000;

    static engine::Scene* createScene();
    static DownloadFile* create();
    bool init() override;

    void dlstart();
    void get_downloadfile(int fileno, const std::string& filename, int filetype);
    static void IntToString(std::string& buffer, int n);

    // The master imports, one per master file: the table is renewed from the stored copy and the
    // file marked stored in one step; a failed import leaves both as they were.
    void updateAboutDB();
    void updateStageDB();
    void updateTrapDB();
    void updateFoodDB();
    void updateLevelDB();
    void updatePrizeDB();
    void updateBlockDB();

    int total() const { return total_; }
    int done() const { return done_; }

private:
    void buildPopup();
    void onFile(const engine::HttpResponse& response);
    void importMaster(const std::string& name);
    void showCount();
    // The visit is over: back to the title screen, or the popup first when files stayed pending.
    void finish();
    void showError(int code);
    engine::Node* bar() const;

    int total_ = 0;
    int done_ = 0;
    // File numbers asked for during this visit: a failed file waits for the next visit.
    std::set<int> attempted_;
    // A file of this visit arrived but was not the file (as opposed to a failed transfer).
    bool contentFailed_ = false;
    // The file being imported came without a digest: its lines must all be whole.
    bool wholeLines_ = false;
};

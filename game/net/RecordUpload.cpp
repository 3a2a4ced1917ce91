/*
 * Sends the records of a catch and, when the answer holds a failure count, stores it before `done`
 * runs.
 */
#include "game/net/RecordUpload.h"

#include "engine/svc/Log.h"
#include "game/data/SettingsKeys.h"
#include "game/net/ServerAnswers.h"
#include "game/net/ServerRequest.h"

namespace {

void keepFailCount(int area, int stage, const engine::HttpResponse& response) {
    if (!response.succeeded) return;
    std::string text = ServerAnswers::text(response.body);
    // A refusal is ruled out first, so that its code is not taken for a count.
    auto count = ServerAnswers::isRefusal(text) ? std::nullopt : ServerAnswers::failCount(text);
    if (!count) {
        engine::logWarning("record upload: answer not stored");
        return;
    }
    settings::fail_(area, stage).store(*count);
}

}  // namespace

void RecordUpload::send(engine::Node* screen, int area, int stage, const std::array<int, 5>& values,
                        std::function<void()> done) {
    // The answer arrives after this call has returned, so the handler keeps its own copies of the
    // stage numbers and takes over `done`.
    ServerRequest::records(area, stage, values)
        .send(screen, [area, stage, done = std::move(done)](const engine::HttpResponse& response) {
            keepFailCount(area, stage, response);
            if (done) done();
        });
}

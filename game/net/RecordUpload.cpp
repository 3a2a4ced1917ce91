#include "game/net/RecordUpload.h"

#include "engine/svc/Log.h"
#include "game/data/SettingsKeys.h"
#include "game/net/ServerAnswers.h"
#include "game/net/ServerRequest.h"

void RecordUpload::send(engine::Node* screen, int area, int stage, const std::array<int, 5>& values) {
    ServerRequest::records(area, stage, values)
        .send(screen, [area, stage](const engine::HttpResponse& response) {
            if (!response.succeeded) return;
            std::string text = ServerAnswers::text(response.body);
            auto count = ServerAnswers::isRefusal(text) ? std::nullopt : ServerAnswers::failCount(text);
            if (!count) {
                engine::log("record upload: answer not stored");
                return;
            }
            settings::fail_(area, stage).store(*count);
        });
}

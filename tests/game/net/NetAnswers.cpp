#include "NetAnswers.h"

#include <cmath>
#include <cstdio>

#include "ScriptedServer.h"
#include "engine/svc/Clock.h"
#include "engine/testing/Driver.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/net/OwnerKey.h"

std::string serverTimeAnswer(double offsetSeconds) {
    // The driver steps the clock by one frame between making this answer and handing it to the game:
    // the time the game reads then, so that a second ticking over in that step cannot move the offset.
    double seen = engine::Clock::instance().nowPrecise() + engine::testing::Driver::kFrameSeconds;
    std::time_t t = static_cast<std::time_t>(std::floor(seen)) + static_cast<std::time_t>(offsetSeconds);
    std::tm utc = engine::Clock::utc(t);
    char text[40];
    std::snprintf(text, sizeof text, "2,%04d-%02d-%02d %02d:%02d:%02d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

void answerHealthyChecks(ScriptedServer& server, double offsetSeconds) {
    server.answer("datadl.php", "0");
    server.answer("adRatio.php", "5");
    server.answer("check_weekly_ranking.php", "0,0,0");
    server.answer("event_bird.php", "0,0,0,0");
    server.answerWith("ntimer_2016.php", [offsetSeconds] { return serverTimeAnswer(offsetSeconds); });
}

void makeRegisteredOwner(int ownerNo) {
    Util::init_app();
    Util::init_fileDL();
    Util::regStageData(1, 1);
    settings::ownerNo.set(ownerNo);
    OwnerKey::setting().set(kTestOwnerKey);
    settings::isPolicyOk.set(true);
    settings::isSound.set(true);
    settings::version.set(111);
    settings::ownerConfirmed.set(true);
    settings::flush();
}

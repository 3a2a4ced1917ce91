// Every reader of the game server's answers, on the same bytes.
#include <cstdint>
#include <string>

#include "game/net/ServerAnswers.h"
#include "tests/fuzz/FuzzCheck.h"

// Sends one input through ServerAnswers::text() and hands the result to one reader after another,
// so a single corpus file exercises them all. Calls whose result is dropped are there to show that
// the reader returns on such bytes. The others must also keep their promises: positive numbers,
// safe file names, a ratio of 0 to 100, weather 1 to 4 and stage ranks that never fall, though
// equal ranks may follow each other.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = ServerAnswers::text(std::string(reinterpret_cast<const char*>(data), size));
    ServerAnswers::isRefusal(text);
    ServerAnswers::strictInt(text);
    ServerAnswers::isDateText(text);
    if (auto owner = ServerAnswers::ownerNo(text)) FUZZ_CHECK(*owner > 0);
    if (auto list = ServerAnswers::downloadList(text)) {
        for (const auto& entry : *list) {
            FUZZ_CHECK(entry.fileno > 0);
            FUZZ_CHECK(ServerAnswers::isSafeFileName(entry.name));
        }
    }
    const int ratio = ServerAnswers::adRatio(text);
    FUZZ_CHECK(ratio >= 0 && ratio <= 100);
    ServerAnswers::weeklyResult(text);
    ServerAnswers::eventBird(text);
    if (auto time = ServerAnswers::serverTime(text)) {
        FUZZ_CHECK(time->weather >= 1 && time->weather <= 4);
        FUZZ_CHECK(ServerAnswers::isDateText(time->gmt));
    }
    ServerAnswers::failCount(text);
    const auto stage = ServerAnswers::stageRanking(text);
    for (size_t i = 1; i < stage.size(); ++i) FUZZ_CHECK(stage[i].rank >= stage[i - 1].rank);
    ServerAnswers::weeklyRanking(text);
    return 0;
}

#pragma once

#include <string>

#include "game/data/Setting.h"

// Every key of the settings store, by its stored spelling, with its type. Readers and writers use
// these and never a literal key, so a key cannot be misspelt or read as the wrong kind.
namespace settings {

// Makes the store durable; every write path ends with it.
bool flush();

// Fills a key pattern with its numbers, each written with "%d".
[[gnu::format(printf, 1, 2)]] std::string keyName(const char* pattern, ...);

// Integers.
inline const IntSetting ownerNo{"ownerNo"};
inline const IntSetting silverCoin{"silverCoin"};
inline const IntSetting goldCoin{"goldCoin"};
inline const IntSetting version{"version"};
inline const IntSetting reload_count{"reload_count"};
inline const IntSetting lastView_place{"lastView_place"};
inline const IntSetting stage_no{"stage_no"};
inline const IntSetting area_no{"area_no"};
inline const IntSetting clearArea_no{"clearArea_no"};
inline const IntSetting level_no{"level_no"};
inline const IntSetting step_no{"step_no"};
inline const IntSetting login_count{"login_count"};
inline const IntSetting uid{"uid"};
inline const IntSetting adRatio{"adRatio"};
inline const IntSetting weather_no{"weather_no"};
inline const IntSetting point_rank{"point_rank"};
inline const IntSetting shipment_rank{"shipment_rank"};
inline const IntSetting event_area_no{"event_area_no"};
inline const IntSetting event_stage_no{"event_stage_no"};
inline const IntSetting event_bird_type{"event_bird_type"};
inline const IntSetting event_appear_time{"event_appear_time"};
inline const IntSetting loginCount{"loginCount"};
inline const IntSetting failCount{"failCount"};
inline const IntSetting lastView_map{"lastView_map"};
inline const IntSetting area_x_pos{"area_x_pos"};
inline const IntSetting area_y_pos{"area_y_pos"};
inline const IntSetting gacha_level{"gacha_level"};
// The last egg-gacha turn paid for (a running number), its draws and whether it was the free turn;
// the turn's prizes are drawn once gacha_turns holds its number.
inline const IntSetting gachaTurnPaid{"gachaTurnPaid"};
inline const IntSetting gachaTurnDraws{"gachaTurnDraws"};
inline const BoolSetting gachaTurnBonus{"gachaTurnBonus"};
// The highest owed prize (gacha_owed id) whose feathers reached the settings file.
inline const IntSetting gachaFeathersCredited{"gachaFeathersCredited"};

// Texts.
inline const TextSetting owner{"owner"};
inline const TextSetting checkkey{"checkkey"};
inline const TextSetting lastEventRegDate{"lastEventRegDate"};
inline const TextSetting lastGachaDate{"lastGachaDate"};
inline const TextSetting lastShareDate{"lastShareDate"};
// The day area 6's grass last grew back.
inline const TextSetting lastGrassDate{"lastGrassDate"};

// Booleans.
inline const BoolSetting isSound{"isSound"};
inline const BoolSetting isPush{"isPush"};
inline const BoolSetting isPolicyOk{"isPolicyOk"};
inline const BoolSetting isStopLayer{"isStopLayer"};
inline const BoolSetting isNextStep{"isNextStep"};
inline const BoolSetting isGPIDSend{"isGPIDSend"};
inline const BoolSetting isWeekRankUpdate{"isWeekRankUpdate"};
inline const BoolSetting isCatchEventBird{"isCatchEventBird"};
inline const BoolSetting isGachaBonus{"isGachaBonus"};
inline const BoolSetting isGachaRefresh{"isGachaRefresh"};
inline const BoolSetting shareBirdMode{"shareBirdMode"};
inline const BoolSetting isBirdShareUpdate{"isBirdShareUpdate"};
inline const BoolSetting isShareSuccess{"isShareSuccess"};
inline const BoolSetting isSnsSuccess{"isSnsSuccess"};
inline const BoolSetting isVideoAd{"isVideoAd"};
inline const BoolSetting rewardcheck{"rewardcheck"};
inline const BoolSetting isMusicDo{"isMusicDo"};
inline const BoolSetting done_trap_1{"done_trap_1"};
inline const BoolSetting done_trap_2{"done_trap_2"};
inline const BoolSetting done_trap_6{"done_trap_6"};
inline const BoolSetting done_trap_7{"done_trap_7"};
inline const BoolSetting isViewFirstTrap_5{"isViewFirstTrap_5"};
inline const BoolSetting isFirstTrap6View{"isFirstTrap6View"};
inline const BoolSetting isCatchBird{"isCatchBird"};
inline const BoolSetting isFirstFailView{"isFirstFailView"};
inline const BoolSetting isTreeFailView{"isTreeFailView"};
inline const BoolSetting isManyBirdTutorialView{"isManyBirdTutorialView"};
inline const BoolSetting isHammerDo{"isHammerDo"};
inline const BoolSetting do_kama{"do_kama"};
inline const BoolSetting isGrassCut{"isGrassCut"};
inline const BoolSetting isUseMagic{"isUseMagic"};
inline const BoolSetting isFirstTravelView{"isFirstTravelView"};
inline const BoolSetting isFirstTraveledView{"isFirstTraveledView"};
inline const BoolSetting isFirstPeletView{"isFirstPeletView"};
inline const BoolSetting isFirstTrapsUPView{"isFirstTrapsUPView"};
inline const BoolSetting viewHateTutorial{"viewHateTutorial"};
inline const BoolSetting viewHateTutorial2{"viewHateTutorial2"};
inline const BoolSetting viewHateTutorial3{"viewHateTutorial3"};
inline const BoolSetting isFirstMedalView{"isFirstMedalView"};
inline const BoolSetting isKujyakuTutorialView{"isKujyakuTutorialView"};
inline const BoolSetting isReview{"isReview"};
inline const BoolSetting isFirstListView{"isFirstListView"};
inline const BoolSetting isFirstGachaView{"isFirstGachaView"};
inline const BoolSetting isFirstGachaResultView{"isFirstGachaResultView"};

// Keys of the content download's repair: the last visit left files pending, some of them because they
// failed their checks, and the day ("YYYY-MM-DD") all content was last deleted and fetched anew.
inline const BoolSetting dlUnfinished{"dlUnfinished"};
inline const BoolSetting dlContentFailed{"dlContentFailed"};
inline const TextSetting dlResetDay{"dlResetDay"};
// The server has accepted the owner number and key at least once (false from registration until then).
inline const BoolSetting ownerConfirmed{"ownerConfirmed"};
// The day ("YYYY-MM-DD") of the last copy of the game database, and the code of the popup that tells
// the player at the next title screen what the start-up repaired (0 for none).
inline const TextSetting dbBackupDay{"dbBackupDay"};
inline const IntSetting repairNotice{"repairNotice"};

// Key families formed with numbers.
inline constexpr const char* kFailPattern = "fail_%d_%d";
inline IntSetting fail_(int area, int stage) {
    return IntSetting(keyName(kFailPattern, area, stage));
}
inline constexpr const char* kBadgeSumPattern = "badge_%d_sum";
inline IntSetting badge_sum(int n) {
    return IntSetting(keyName(kBadgeSumPattern, n));
}
inline constexpr const char* kAreaStarLevelPattern = "area%d_star_level";
inline IntSetting area_star_level(int area) {
    return IntSetting(keyName(kAreaStarLevelPattern, area));
}
inline constexpr const char* kIsViewStepPattern = "isViewStep_%d";
inline BoolSetting isViewStep_(int step) {
    return BoolSetting(keyName(kIsViewStepPattern, step));
}
inline constexpr const char* kClearPattern = "clear_%d";
inline BoolSetting clear_(int n) {
    return BoolSetting(keyName(kClearPattern, n));
}
inline constexpr const char* kKamaPattern = "kama_%d_%d";
inline BoolSetting kama_(int area, int stage) {
    return BoolSetting(keyName(kKamaPattern, area, stage));
}
inline constexpr const char* kOpenAreaPattern = "openArea_%d";
inline BoolSetting openArea_(int area) {
    return BoolSetting(keyName(kOpenAreaPattern, area));
}
inline constexpr const char* kViewStartPattern = "viewStart_%d";
inline BoolSetting viewStart_(int n) {
    return BoolSetting(keyName(kViewStartPattern, n));
}
inline constexpr const char* kCActionPattern = "cACtion%d_%d";
inline BoolSetting cACtion(int area, int stage) {
    return BoolSetting(keyName(kCActionPattern, area, stage));
}
inline constexpr const char* kPagePattern = "page_%d";
inline BoolSetting page_(int n) {
    return BoolSetting(keyName(kPagePattern, n));
}
inline constexpr const char* kVerginPattern = "vergin_%d";
inline BoolSetting vergin_(int n) {
    return BoolSetting(keyName(kVerginPattern, n));
}

}  // namespace settings

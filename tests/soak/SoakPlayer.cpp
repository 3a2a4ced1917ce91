#include "tests/soak/SoakPlayer.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Scene.h"
#include "engine/svc/Clock.h"
#include "engine/svc/Log.h"
#include "engine/testing/Driver.h"
#include "engine/testing/NodeInfo.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/app/GameSession.h"
#include "game/data/Database.h"
#include "game/data/RandomSource.h"
#include "game/data/SettingsKeys.h"
#include "game/host/GameConfig.h"
#include "game/host/UrlOpener.h"
#include "game/ui/CounterBar.h"
#include "game/ui/MyErrorLayer.h"
#include "tests/soak/CoinLedger.h"
#include "tests/soak/FrameWatch.h"
#include "tests/soak/SoakChecks.h"
#include "tests/soak/SoakClock.h"
#include "tests/soak/intents/Intents.h"
#include "tests/soak/intents/ScreenItems.h"

namespace {

constexpr float kWidth = 320, kHeight = 568;
// Longest wait for a start to reach the map (registration, partner check, every download).
constexpr double kStartSeconds = 180;
// Headroom a full disk leaves above what the folder's files hold at the start.
constexpr rlim_t kDiskHeadroomBytes = 16 * 1024;
// Longest a counter bar takes to show a stored change: its longest delay (0.8 s) and the roll (0.5 s).
constexpr double kBarSettleSeconds = 1.5;
// The first session's clock: 2030-04-01 09:00 UTC.
constexpr time_t kFirstMorning = 1901232000 + 9 * 3600;
constexpr time_t kBetweenSessions = 60;
// Steps in a hundred that follow a purpose; the others explore.
constexpr int kIntentShare = 75;

// The next buttons of the guide's pages and of its pointer sheets.
const char* const kGuideButtons[] = {"/**/3400/3401", "/**/3500/3501"};

// Log lines that say a picture or frame the game asked for is not there.
bool isMissingPicture(const std::string& line) {
    for (const char* start : {"sprite: no picture or frame ", "sprite: no frame ", "texture: no file "})
        if (line.find(start) != std::string::npos) return true;
    return false;
}

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

double realSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Coins storedCoins() {
    return {settings::silverCoin.get(), settings::goldCoin.get()};
}

class Robot {
public:
    Robot(const PlayerOptions& o, Killer* killer)
        : o_(o),
          killer_(killer),
          random_(o.seed * 7919u + static_cast<uint32_t>(o.session)),
          session_(o.dataDir, o.resourceDir),
          intents_(driver_, random_, say,
                   {[this](double s) { passTime(s); }, [this] { reopen(); }, [this] { setClockRight(); }}) {}

    int run();

private:
    bool start();
    void openGame();
    void step(int number);
    void check(int number);
    MyErrorLayer* shownError() const;
    engine::Vec2 anywhere() { return {uniform(0, kWidth), uniform(0, kHeight)}; }
    float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }
    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }
    void passTime(double seconds);
    void reopen();
    void setClockRight() {
        driver_.advanceClock(-clockShift_);
        clockShift_ = 0;
    }
    // The game's time, a fault's shift aside, for the server's answers and the next session.
    void tellClock() {
        if (!o_.clockFile.empty())
            writeGameTime(o_.clockFile, engine::Clock::instance().now() - static_cast<time_t>(clockShift_));
    }
    void startClock();
    // An index below `count`, later ones (drawn in front: popups, sheets, guides) more likely.
    size_t frontBiased(size_t count);
    // The screens before the map check the clock against the server's; time passes only after them.
    bool startingUp() const;
    std::string errorTitle() const;
    // Feathers and eggs on the counter bar; false when the screen has none.
    bool readBar(Coins& shown) const;
    std::vector<std::string> checkCoins();
    void watchFrames();
    void restartWatch() { frames_.restart(realSeconds(), driver_.networkWaitSeconds()); }

    const PlayerOptions& o_;
    Killer* killer_;
    CoinLedger coins_;
    FrameWatch frames_;
    std::mt19937 random_;
    engine::testing::Driver driver_;
    GameSession session_;
    std::vector<std::string> missingPictures_;
    double simulatedSeconds_ = 0;
    // The start-up fault's shift of the clock, until the robot sets the clock right.
    double clockShift_ = 0;
    int violations_ = 0;
    Intents intents_;
};

bool Robot::start() {
    std::string error;
    if (!session_.prepare(error)) {
        say("cannot start: " + error);
        return false;
    }
    const bool launched = session_.launch();
    // The balances the game read from its settings, before its start-up may change them.
    coins_ = CoinLedger(storedCoins());
    watchFrames();
    return launched;
}

void Robot::watchFrames() {
    restartWatch();
    engine::Director::instance().getScheduler()->scheduleUpdate(
        this,
        [this](float) {
            frames_.frame(realSeconds(), driver_.networkWaitSeconds());
            if (killer_) killer_->frame();
        },
        false);
}

bool Robot::readBar(Coins& shown) const {
    auto feathers = driver_.info(std::to_string(CounterBar::kFeatherNumberTag));
    auto eggs = driver_.info(std::to_string(CounterBar::kEggNumberTag));
    if (!feathers || !eggs || !feathers->text || !eggs->text) return false;
    shown = {std::atol(feathers->text->c_str()), std::atol(eggs->text->c_str())};
    return true;
}

// The bar rolls a stored change in after a delay: a reading counts once it shows what is stored or the
// longest roll is over.
std::vector<std::string> Robot::checkCoins() {
    Coins shown;
    bool bar = readBar(shown);
    if (bar && shown != storedCoins()) {
        driver_.advanceUntil([&] { return readBar(shown) && shown == storedCoins(); }, kBarSettleSeconds);
        bar = readBar(shown);
    }
    if (bar) coins_.saw(shown);
    return coins_.check(storedCoins(), bar ? &shown : nullptr);
}

// The opening as a player sees it: on a first visit the terms and a nickname, then the wait for the
// map (or for an error popup).
void Robot::openGame() {
    driver_.advance(1);
    if (driver_.mainLayerType() == "IntroLayer" && driver_.tapNode("994/**/61")) {
        driver_.advance(0.6);
        if (driver_.tapNode("200") && driver_.type("soak" + std::to_string(o_.seed)))
            driver_.tapNode("300/301");
    }
    driver_.advanceUntil([this] { return !startingUp() || shownError(); }, kStartSeconds);
    say("opened on " + driver_.mainLayerType());
}

MyErrorLayer* Robot::shownError() const {
    engine::Scene* scene = driver_.runningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    for (engine::Node* child : scene->getChildren().front()->getChildren())
        if (auto* popup = dynamic_cast<MyErrorLayer*>(child)) return popup;
    return nullptr;
}

size_t Robot::frontBiased(size_t count) {
    std::vector<double> weights;
    for (size_t i = 0; i < count; ++i) weights.push_back(static_cast<double>((i + 1) * (i + 1)));
    return std::discrete_distribution<size_t>(weights.begin(), weights.end())(random_);
}

bool Robot::startingUp() const {
    const std::string layer = driver_.mainLayerType();
    return layer.empty() || layer == "IntroLayer" || layer == "SendAppInfoLayer" || layer == "DownloadFile";
}

std::string Robot::errorTitle() const {
    MyErrorLayer* popup = shownError();
    if (!popup) return "";
    for (engine::Node* n : popup->getChildren())
        if (n->getTag() == MyErrorLayer::kTextTag) return engine::testing::NodeInfo::of(n).text.value_or("");
    return "(no title)";
}

// Hours pass with the game in the background, as between two plays.
void Robot::passTime(double seconds) {
    session_.application().onEnteredBackground();
    driver_.advanceClock(seconds);
    simulatedSeconds_ += seconds;
    // Before the game is back: its return may ask the server for the time at once.
    tellClock();
    session_.application().onWillEnterForeground();
    driver_.advance(2);
    say("days " + std::to_string(simulatedSeconds_ / 86400));
}

void Robot::reopen() {
    session_.shutdown();
    engine::Director::instance().reset();
    if (!session_.launch()) say("did not launch");
    watchFrames();
    openGame();
}

// A session goes on from the time the last one left (a minute later), the first starts on a fixed
// morning: the same seed plays on the same dates. A start-up fault then shifts the clock.
void Robot::startClock() {
    const time_t last = o_.clockFile.empty() ? 0 : readGameTime(o_.clockFile);
    engine::Clock::instance().fixAt(last > 0 ? last + kBetweenSessions : kFirstMorning);
    clockShift_ = o_.clockShift;
    if (clockShift_ != 0) driver_.advanceClock(clockShift_);
    tellClock();
}

void Robot::step(int number) {
    tellClock();
    std::string action;
    if (below(100) < kIntentShare) action = intents_.step();
    const int roll = action.empty() ? below(100) : -1;
    engine::Node* guide = nullptr;
    for (const char* next : kGuideButtons)
        if (!guide) guide = driver_.find(next);
    if (roll < 0) {
        // A purpose was followed.
    } else if (guide && roll < 35) {
        // A player follows the guide: its next button, most of the time.
        action = "follow the guide";
        const auto box = engine::testing::NodeInfo::of(guide).worldBoundingBox;
        driver_.tap({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
        driver_.advance(0.8);
    } else if (roll < 45) {
        auto items = reachableItems(driver_);
        if (!items.empty()) {
            engine::MenuItem* item = items[frontBiased(items.size())];
            const auto box = engine::testing::NodeInfo::of(item).worldBoundingBox;
            const engine::Vec2 centre(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
            action = "tap item " + std::to_string(item->getTag());
            driver_.tap(centre);
        } else {
            action = "tap anywhere";
            driver_.tap(anywhere());
        }
        driver_.advance(0.5);
    } else if (roll < 55) {
        action = "tap anywhere";
        driver_.tap(anywhere());
        driver_.advance(0.3);
    } else if (roll < 70) {
        // Traps spring with a swipe; most start low and go up or across.
        const engine::Vec2 from(uniform(20, 300), uniform(40, 300)),
            to(uniform(0, kWidth), uniform(0, kHeight));
        action = "swipe";
        driver_.drag(from, to, uniform(0.05f, 0.6f));
        driver_.advance(0.5);
    } else if (roll < 84) {
        action = "wait";
        driver_.advance(uniform(0.5f, 8));
    } else if (roll < 92 && !startingUp()) {
        action = "hours pass";
        passTime(3600.0 * (1 + below(12)));
    } else if (roll < 95) {
        action = "back key";
        driver_.key(engine::KeyCode::Back);
        driver_.advance(0.5);
    } else if (roll < 98) {
        action = "type name";
        driver_.type("soak" + std::to_string(o_.seed));
        driver_.advance(0.5);
    } else {
        action = "close and reopen";
        reopen();
    }
    intents_.look();
    say("step " + std::to_string(number) + " " + action + " on " + driver_.mainLayerType());
    if (!o_.shotsDir.empty())
        driver_.screenshot(o_.shotsDir + "/session" + std::to_string(o_.session) + "-step" +
                           std::to_string(number) + ".png");
}

void Robot::check(int number) {
    std::vector<std::string> broken = databaseViolations(o_.dataDir);
    for (const std::string& what : checkCoins()) broken.push_back(what);
    const std::string stalls = frames_.takeStalls();
    if (!stalls.empty()) broken.push_back(stalls);
    if (!o_.contentFaults && !o_.diskFull)
        for (const std::string& line : missingPictures_) broken.push_back("missing picture: " + line);
    missingPictures_.clear();
    if (!o_.serverFaults && !o_.diskFull && o_.clockShift == 0 && shownError())
        broken.push_back("an error popup no fault explains: " + errorTitle() + " on " +
                         driver_.mainLayerType());
    for (const std::string& what : broken) say("violation " + std::to_string(number) + ": " + what);
    violations_ += static_cast<int>(broken.size());
    say("ledger " + CoinLedger::text(coins_.balance()));
    say("units " + UnitLedger::text(databaseUnits(o_.dataDir)));
    restartWatch();
}

int Robot::run() {
    engine::setLogSink([this](const std::string& line) {
        if (isMissingPicture(line)) missingPictures_.push_back(line);
        // What a full disk refused shows in the session's log.
        if (o_.diskFull) say("log " + line);
    });
    UrlOpener::setProgram("");
    GameConfig::configure(o_.serverUrl);
    RandomSource::setRandomHook(RandomSource::seeded(o_.seed * 7919u + static_cast<uint32_t>(o_.session)));
    RandomSource::setPickHook(RandomSource::seeded(o_.seed * 7919u + static_cast<uint32_t>(o_.session) + 1));
    startClock();
    if (o_.fileSizeLimit) {
        struct stat st {};
        rlim_t used =
            stat((o_.dataDir + Database::kFileName).c_str(), &st) == 0 ? static_cast<rlim_t>(st.st_size) : 0;
        // Writes past the limit fail as on a full disk instead of ending the process.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{used + kDiskHeadroomBytes, used + kDiskHeadroomBytes};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    say("session " + std::to_string(o_.session) + (o_.serverFaults ? ", server faults" : "") +
        (o_.contentFaults ? ", content faults" : "") + (o_.diskFull ? ", full disk" : "") +
        (o_.clockShift != 0 ? ", clock shifted by " + std::to_string(o_.clockShift) + " s" : ""));
    if (killer_) {
        killer_->onKill([this](bool insideCommit) {
            say("kill-coins " + CoinLedger::text(storedCoins()));
            // Inside a commit the database is locked by the game itself.
            if (!insideCommit) say("kill-units " + UnitLedger::text(databaseUnits(o_.dataDir)));
        });
        killer_->stepBegins(0);
    }
    if (!start()) return 3;
    openGame();
    check(0);
    for (int n = 1; n <= o_.steps; ++n) {
        if (killer_) killer_->stepBegins(n);
        step(n);
        check(n);
    }
    if (killer_) killer_->sessionEnds();
    say("longest frame " + std::to_string(frames_.longest()));
    say("booked " + CoinLedger::text(coins_.credited()) + " " + CoinLedger::text(coins_.charged()));
    session_.shutdown();
    engine::Director::instance().reset();
    RandomSource::resetHooks();
    engine::setLogSink(nullptr);
    say("session done");
    return violations_ == 0 ? 0 : 1;
}

}  // namespace

int playSession(const PlayerOptions& options) {
    // Before the game opens its database, so that the commit hook is under its connections.
    std::unique_ptr<Killer> killer;
    if (options.killAt) killer = std::make_unique<Killer>(*options.killAt, options.dataDir);
    Robot robot(options, killer.get());
    return robot.run();
}

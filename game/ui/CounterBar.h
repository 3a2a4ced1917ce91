#pragma once

#include <functional>
#include <vector>

namespace engine {
class Label;
class Node;
}  // namespace engine

// The counters both head bars share, built as children of the screen: feathers (10100, number 11000)
// and eggs (10101, number 11001), each with a plus button (item 1 or 801, each in its own menu); the
// level counter (10102) with its progress (11002), target (11003) and gauge (10110); the level egg
// (10103) with the level (11004). Balance changes are stored here and rolled on the labels by actions
// of the screen, so they end with it. Main thread only.
class CounterBar {
public:
    static constexpr int kFeatherCounterTag = 10100;
    static constexpr int kEggCounterTag = 10101;
    static constexpr int kLevelCounterTag = 10102;
    static constexpr int kLevelEggTag = 10103;
    static constexpr int kGaugeTag = 10110;
    static constexpr int kFeatherNumberTag = 11000;
    static constexpr int kEggNumberTag = 11001;
    static constexpr int kLevelWithinTag = 11002;
    static constexpr int kLevelNeedTag = 11003;
    static constexpr int kLevelNumberTag = 11004;
    static constexpr int kFeatherPlusTag = 1;
    static constexpr int kEggPlusTag = 801;
    static constexpr int kCounterZ = 1200;
    static constexpr int kButtonZ = 1201;
    static constexpr int kLabelZ = 1202;
    static constexpr int kGaugeZ = 199;

    // What a plus button does once its press has played: opens the shop on the feathers page or on
    // the eggs page.
    using PlusAction = std::function<void(bool feathersPage)>;

    // `within` of `need` birds caught at `level`; a need of 0 or less shows a full gauge.
    CounterBar(engine::Node& screen, int level, int within, int need, PlusAction plus);

    // Reads the stored balances, stores the new ones when asked (and flushes), and after `delay`
    // rolls each changed label with min(|change|, 5) ticks, 0.1 s apart. A roll ends on the newest
    // value asked for, so a late roll of an older change never leaves a stale balance on the label.
    void pointChange(int feathers, int eggs, bool store, float delay);
    // After `delay`: the level and target labels show the new standing, the progress label counts to
    // `within` (from 0 when the level rose) and the gauge grows to its new fill in the same time.
    void levelChange(int level, int within, int need, float delay);
    // Stores both balances and flushes.
    static void storeBalances(int feathers, int eggs);
    // Counts the label from `from` to `to` in `seconds`, in at most 100 steps, never below 0.
    void number_roll(long from, long to, float seconds, engine::Label* label);
    // The values a counter shows from `from` to `to`: one per step (at most 100 steps), never below 0,
    // ending with `to`.
    static std::vector<long> rollValues(long from, long to);
    // One counting tick, "button32.mp3".
    void pointMusic();

private:
    void addCounter(const char* picture, float x, int counterTag, int numberTag, int plusTag, int value);
    void addLevel(int level, int within, int need);
    static float gaugeFill(int within, int need);
    void rollLater(int numberTag, long from, long to, float delay);

    engine::Node& screen_;
    PlusAction plus_;
    long newestFeathers_ = 0;
    long newestEggs_ = 0;
};

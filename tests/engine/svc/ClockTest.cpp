/*
 * Checks the shared clock in its two modes, fixed at a given moment or running with an offset, and
 * its conversions between timestamps and calendar dates. The fixture sets the time zone before
 * each test, as the expected local hours depend on it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/svc/Clock.h"

namespace {

// Runs each test in Japan's time zone (no daylight saving) and leaves the clock running.
class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "JST-9", 1);
        ::tzset();
    }
    // The clock is a singleton, so a fixed time or an offset would otherwise carry over into the
    // next test.
    void TearDown() override {
        engine::Clock::instance().release();
        ::unsetenv("TZ");
        ::tzset();
    }
    engine::Clock& clock = engine::Clock::instance();
};

}  // namespace

TEST_F(ClockTest, FixedClockMovesOnlyByStep) {
    clock.fixAt(1473120000);
    EXPECT_TRUE(clock.isFixed());
    EXPECT_EQ(clock.now(), 1473120000);
    clock.step(0.5);
    EXPECT_EQ(clock.now(), 1473120000);
    EXPECT_DOUBLE_EQ(clock.nowPrecise(), 1473120000.5);
    clock.step(3600.5);
    // The two steps add up to 3601 s; the half seconds are kept between steps and not cut off each
    // time.
    EXPECT_EQ(clock.now(), 1473123601);
}

TEST_F(ClockTest, StepOnRunningClockShiftsAndReleaseRestores) {
    std::time_t before = clock.now();
    clock.step(86400);
    EXPECT_FALSE(clock.isFixed());
    EXPECT_GE(clock.now(), before + 86400);
    // The 60 s of slack allow for real time passing between the two readings.
    EXPECT_LT(clock.now(), before + 86400 + 60);
    clock.release();
    EXPECT_LT(clock.now(), before + 60);
}

TEST_F(ClockTest, LocalDatesFollowTheTimeZone) {
    ASSERT_TRUE(clock.fixAtLocal("2016-09-06 09:00:00"));
    // 09:00 in Japan is midnight UTC.
    EXPECT_EQ(clock.now(), 1473120000);
    std::tm utc = engine::Clock::utc(clock.now());
    EXPECT_EQ(utc.tm_hour, 0);
    EXPECT_EQ(utc.tm_mday, 6);
    std::tm local = engine::Clock::local(clock.now());
    EXPECT_EQ(local.tm_hour, 9);
    // tm_year counts from 1900 and tm_mon from 0, so 116 and 8 mean September 2016.
    EXPECT_EQ(local.tm_year, 116);
    EXPECT_EQ(local.tm_mon, 8);
}

TEST_F(ClockTest, UnreadableLocalDatesLeaveTheClockAlone) {
    // A known value, so that any change by a refused text shows. 2016-02-31 is among them because
    // mktime would quietly turn it into 2 March.
    clock.fixAt(1000);
    for (const char* text : {"", "2016-09-06", "2016-13-01 00:00:00", "2016-02-31 10:00:00",
                             "2016-09-06 24:00:00", "2016-09-06 10:00:00 extra", "yesterday"}) {
        EXPECT_FALSE(clock.fixAtLocal(text)) << text;
        EXPECT_EQ(clock.now(), 1000) << text;
    }
}

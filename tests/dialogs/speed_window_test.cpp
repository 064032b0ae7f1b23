/*
 * Checks that the speed window's two sliders write pulses_per_day and extra_days_per_step into the
 * world's day record. A test puts its starting figures into the record before open(), then moves a
 * slider by drag or key and compares the record. The speed-up slider stands one above its stored
 * field, so 50 on the slider is stored as 49. Posted events are delivered before a stored value is
 * checked.
 */
#include "dialogs/speed_window.h"

#include <gtest/gtest.h>

#include <QSlider>
#include <QTest>

#include "support/dialog_test.h"

namespace kestrova {
namespace {

using testing::DialogTest;

class SpeedWindowTest : public DialogTest<SpeedWindow> {
protected:
    SpeedWindow& open() { return show(new SpeedWindow(desktop)); }
    QSlider* slider(const char* name) { return child<QSlider>(name); }
    // The player drags the thumb to the value and lets it go.
    void drag(const char* name, int value) {
        QSlider* s = slider(name);
        // While the slider is down, setValue counts as a drag in progress, and the release is what
        // lets the window store. Events are sent in both phases, so work queued by either is done
        // when the caller checks.
        s->setSliderDown(true);
        s->setValue(value);
        QCoreApplication::sendPostedEvents();
        s->setSliderDown(false);
        QCoreApplication::sendPostedEvents();
    }

    day& today = tiny.world.today;
};

TEST_F(SpeedWindowTest, DefaultsShowFourAndOne) {
    open();
    EXPECT_EQ(window->size(), QSize(264, 118));
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(window->windowTitle(), "Set game speed");
    EXPECT_EQ(slider("day_length")->value(), 4);
    EXPECT_EQ(slider("speed_up")->value(), 1);
    EXPECT_EQ(slider("day_length")->maximum(), 10);
    EXPECT_EQ(slider("speed_up")->maximum(), 100);
}

TEST_F(SpeedWindowTest, DayLengthAloneKeepsTheSpeedUp) {
    open();
    drag("day_length", 2);
    EXPECT_EQ(today.pulses_per_day, 2);
    EXPECT_EQ(today.extra_days_per_step, 0);
}

TEST_F(SpeedWindowTest, NothingIsStoredMidDrag) {
    open();
    QSlider* s = slider("speed_up");
    s->setSliderDown(true);
    s->setValue(50);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(today.extra_days_per_step, 0);
    s->setSliderDown(false);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(today.extra_days_per_step, 49);
}

struct SpeedUpCase {
    const char* name;
    int16_t before;
    int value;
    int16_t stored;
};

void PrintTo(const SpeedUpCase& c, std::ostream* os) {
    *os << c.name;
}

class SpeedUpTest : public SpeedWindowTest, public ::testing::WithParamInterface<SpeedUpCase> {};

TEST_P(SpeedUpTest, StoresDaysPerStepLessOne) {
    today.extra_days_per_step = GetParam().before;
    // 7 differs from the 4 the window shows by default, so storing the speed-up with a reset day
    // length would be noticed at the end.
    today.pulses_per_day = 7;
    open();
    EXPECT_EQ(slider("speed_up")->value(), GetParam().before + 1);
    drag("speed_up", GetParam().value);
    EXPECT_EQ(today.extra_days_per_step, GetParam().stored);
    EXPECT_EQ(today.pulses_per_day, 7);
}

INSTANTIATE_TEST_SUITE_P(Values, SpeedUpTest,
                         ::testing::Values(SpeedUpCase{"Fastest", 0, 100, 99},
                                           SpeedUpCase{"BackToOneDay", 9, 1, 0},
                                           SpeedUpCase{"Middle", 0, 30, 29}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpeedWindowTest, ArrowKeysStoreTheirValue) {
    open();
    QTest::keyClick(slider("day_length"), Qt::Key_Right);
    QCoreApplication::sendPostedEvents();
    // One step up from the default 4. The speed-up below goes from 1 to 2 and is stored as 1.
    EXPECT_EQ(today.pulses_per_day, 5);
    QTest::keyClick(slider("speed_up"), Qt::Key_Right);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(today.extra_days_per_step, 1);
    EXPECT_EQ(today.pulses_per_day, 5);
}

TEST_F(SpeedWindowTest, FiguresOutOfTheSlidersRangeShowAtTheEnds) {
    today.pulses_per_day = 40;
    // Shown as stored plus one this would be -2, so the slider stops at its low end, 1.
    today.extra_days_per_step = -3;
    open();
    EXPECT_EQ(slider("day_length")->value(), 10);
    EXPECT_EQ(slider("speed_up")->value(), 1);
}

}  // namespace
}  // namespace kestrova

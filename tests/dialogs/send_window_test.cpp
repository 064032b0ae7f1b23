/*
 * Checks the dialog that sends troops from one country to another, from parsing a typed amount to
 * the movement recorded on the sender. The amount reader is tested alone first; the window tests
 * then set up two countries, open the dialog, fill its fields and follow a send through
 * validation, the rules and closing. A forecast appears some time after the amounts change, so
 * those tests wait for its text. Refused sends must leave the world untouched and the window open
 * with a reason. Compile-time checks also pin down that windows see the world as read-only.
 */
#include "dialogs/send_window.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <limits>

#include "dialogs/amount_field.h"
#include "simulation/forecast.h"
#include "support/dialog_test.h"

namespace kestrova {
namespace {

using testing::DialogTest;
using testing::settle;
using testing::text_colour;
using testing::TinyWorld;
using BadCase = testing::BadAmountCase;

struct ReadCase {
    const char* name;
    const char* text;
    // When the overflow flag is set, this is the limit of the 64-bit range on the side that was
    // passed.
    int64_t value;
    bool overflow;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadAmountTest : public ::testing::TestWithParam<ReadCase> {};

// Value and flag are checked together, because a saturated result equals a legitimate limit and
// only the flag tells the two apart.
TEST_P(ReadAmountTest, ReadsLikeStrtol) {
    const Amount amount = read_amount(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(amount.value, GetParam().value);
    EXPECT_EQ(amount.overflow, GetParam().overflow);
}

constexpr int64_t int64_min = std::numeric_limits<int64_t>::min();
constexpr int64_t int64_max = std::numeric_limits<int64_t>::max();

// Reading skips leading blanks, takes one optional sign and stops at the first character that is
// not an ASCII digit, so "12abc" gives 12 and "- 5" gives 0. The limits are tested on both sides:
// 9223372036854775807 fits, while one more returns the same value with the overflow flag set.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadAmountTest,
    ::testing::Values(
        ReadCase{"Plain", "250", 250, false}, ReadCase{"LettersEndTheNumber", "12abc", 12, false},
        ReadCase{"Empty", "", 0, false}, ReadCase{"NoDigits", "abc", 0, false},
        ReadCase{"LeadingBlanksAndTab", " \t 7%", 7, false}, ReadCase{"Minus", "-42", -42, false},
        ReadCase{"Plus", "+8", 8, false}, ReadCase{"SignAlone", "-", 0, false},
        ReadCase{"BlankAfterSign", "- 5", 0, false}, ReadCase{"TwoSigns", "+-5", 0, false},
        ReadCase{"DecimalPointEnds", "12.7", 12, false}, ReadCase{"HexIsNotRead", "0x10", 0, false},
        ReadCase{"ExponentIsNotRead", "1e5", 1, false},
        ReadCase{"NonAsciiDigitIsNotADigit", "\xd9\xa3", 0, false},
        ReadCase{"NonBreakingSpaceIsNotABlank",
                 "\xc2\xa0"
                 "5",
                 0, false},
        ReadCase{"Largest", "9223372036854775807", int64_max, false},
        ReadCase{"PastLargest", "9223372036854775808", int64_max, true},
        ReadCase{"FarPastLargest", "99999999999999999999999", int64_max, true},
        ReadCase{"Smallest", "-9223372036854775808", int64_min, false},
        ReadCase{"PastSmallest", "-9223372036854775809", int64_min, true}),
    [](const auto& info) { return std::string(info.param.name); });

class SendWindowTest : public DialogTest<SendWindow> {
protected:
    SendWindowTest() {
        // The player leads the sender's group, as the map requires.
        tiny.world.groups[TinyWorld::hawk]->player = 1;
        // The six holdings all differ, so a label or field wired to the wrong kind of troops shows
        // up as a wrong number.
        from.infantry = 5000;
        from.tank = 20;
        from.marine = 7;
        from.airforce = 4;
        from.missile = 3;
        from.nuke = 2;
    }

    SendWindow& open() { return show(new SendWindow(desktop, from, to)); }
    QLineEdit* field(const char* name) { return child<QLineEdit>(name); }
    QLabel* label(const char* name) { return child<QLabel>(name); }
    QPushButton* button(const char* name) { return child<QPushButton>(name); }
    // Delivers posted events but does not settle, so tests that expect the window to be gone
    // afterwards call settle themselves.
    void click(const char* name) {
        QTest::mouseClick(button(name), Qt::LeftButton);
        QCoreApplication::sendPostedEvents();
    }
    // The order here, infantry, tanks, marine, airforce, missile, nukes, is also the slot order of
    // the amounts in the sender's sent array.
    std::vector<QString> texts() {
        std::vector<QString> t;
        for (const char* name : {"infantry", "tanks", "marine", "airforce", "missile", "nukes"})
            t.push_back(field(name)->text());
        return t;
    }

    Country& from = tiny.add("Aland", TinyWorld::hawk, 100, 100);
    Country& to = tiny.add("Bland", TinyWorld::dove, 130, 100);
};

TEST_F(SendWindowTest, OpensWithTheSendersHoldingsAndDefaultAmounts) {
    // The format specifier and markup must come through in the subtitle unchanged, as plain text.
    to.name = "%s <b>Bland</b>";
    open();
    // The dialog's own 224 pixels and the forecast below them.
    EXPECT_EQ(window->size(), QSize(256, 324));
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(window->windowTitle(), QString());
    EXPECT_EQ(label("title")->text(), "Aland");
    EXPECT_EQ(label("subtitle")->text(), "Send troops to %s <b>Bland</b>");
    EXPECT_EQ(label("subtitle")->textFormat(), Qt::PlainText);
    EXPECT_EQ(text_colour(label("subtitle")), QColor(Qt::black));
    EXPECT_EQ(texts(), (std::vector<QString>{"1000", "0", "0", "0", "0", "0"}));
    // The labels are named holding0 to holding5, numbered in the same order as the fields.
    const char* holdings[] = {"5000", "20", "7", "4", "3", "2"};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(label(("holding" + std::to_string(k)).c_str())->text(), holdings[k]) << k;
    EXPECT_TRUE(button("send")->isDefault());
    EXPECT_TRUE(button("send")->isEnabled());
}

// The forecast of the amounts typed, updated as they change; what it takes
// fills the fields. Each figure is checked against the forecast the core
// gives for the same amounts and seed.
TEST_F(SendWindowTest, TheForecastFollowsTheAmountsAndWhatItTakesFillsThem) {
    to.set_infantry(2000);
    to.set_tank(5);
    from.access_nukes = 0;
    open();
    // Recomputes the forecast independently of the window. The seed is derived from the same world
    // and the same proposed send, which makes the two results comparable; the other arms stay at
    // zero, as in the untouched fields.
    const auto expected = [&](int64_t infantry, int32_t tanks) {
        const ProposedSend send{from.id, to.id, Army{infantry, tanks, 0, 0, 0, 0, 0}};
        ForecastOptions options;
        options.seed = window_forecast_seed(tiny.world, send);
        return forecast(tiny.world, send, options);
    };
    // Gives the text the window is expected to show for an outcome. The three listed ones are
    // searched for with their leading separator, and others fall back to the general name.
    const auto word = [](SendOutcome o) -> QString {
        switch (o) {
            case SendOutcome::taken: return "· taken ";
            case SendOutcome::held: return "· held";
            case SendOutcome::sent_back: return "· sent back";
            default: return outcome_name(o);
        }
    };
    QLabel* shown = label("forecast");
    // The forecast is not ready when the dialog opens, so the test waits up to five seconds for
    // text to appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown->text().isEmpty(); }, 5000));
    // These are the amounts the fields open with: 1000 infantry and no tanks.
    const Forecast few = expected(1000, 0);
    EXPECT_NE(shown->text().indexOf(word(few.copies[0].outcome)), -1) << shown->text().toStdString();
    EXPECT_TRUE(shown->text().startsWith("Forecast: arrives ")) << shown->text().toStdString();

    const QString before = shown->text();
    field("infantry")->setText("5000");
    field("tanks")->setText("20");
    const Forecast many = expected(5000, 20);
    // If both sends ended alike, finding the outcome word later could not show that the forecast
    // had followed the new amounts.
    ASSERT_NE(many.copies[0].outcome, few.copies[0].outcome) << "the test wants two outcomes";
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->text() != before; }, 5000));
    EXPECT_NE(shown->text().indexOf(word(many.copies[0].outcome)), -1)
        << shown->text().toStdString();
    EXPECT_NE(shown->text().indexOf("Your losses: "), -1);
    EXPECT_NE(shown->text().indexOf("At home: "), -1);

    // The percentage is optional, so its presence is asserted before it is dereferenced below.
    ASSERT_TRUE(many.takes_percent);
    EXPECT_EQ(button("takes")->text(), QString("What it takes: %1 %").arg(*many.takes_percent));
    click("takes");
    // The expected amounts are a share of the army that was typed, 5000 infantry and 20 tanks, not
    // of the defaults.
    const Army takes = scaled_army(many.send.army, *many.takes_percent);
    EXPECT_EQ(field("infantry")->text(), QString::number(takes.infantry));
    EXPECT_EQ(field("tanks")->text(), QString::number(takes.tank));
}

// The clock keeps running while the dialog is open: each new day brings the
// forecast of that day's world.
TEST_F(SendWindowTest, EachNewDayBringsANewForecast) {
    to.set_infantry(2000);
    open();
    QLabel* shown = label("forecast");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown->text().isEmpty(); }, 5000));
    ASSERT_NE(shown->text().indexOf("· held"), -1) << shown->text().toStdString();
    // Overnight the target's army melts away.
    to.set_infantry(0);
    // Leaves time for a refresh that should not happen: the target's army has changed, but the day
    // has not, so the old result must still be displayed.
    QTest::qWait(400);
    EXPECT_NE(shown->text().indexOf("· held"), -1) << "the same day, the same forecast";
    // Moving to the next day is what makes the window forecast again, now against a target without
    // infantry.
    tiny.world.today.next();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->text().indexOf("· taken ") != -1; }, 5000))
        << shown->text().toStdString();
}

struct PlusCase {
    const char* name;
    int32_t infantry;
    // Sea access of the target, which decides whether the plus button touches the marine field.
    uint8_t target_sea;
    std::vector<QString> expected;
};

void PrintTo(const PlusCase& c, std::ostream* os) {
    *os << c.name;
}

class SendPlusTest : public SendWindowTest, public ::testing::WithParamInterface<PlusCase> {};

TEST_P(SendPlusTest, FillsInFromTheSender) {
    from.infantry = GetParam().infantry;
    to.access_sea = GetParam().target_sea;
    open();
    // Nine marines is more than the seven held, so a kept entry and one filled from the holding
    // give different texts. One nuke against two held does the same for the nukes field.
    field("marine")->setText("9");
    field("nukes")->setText("1");
    click("plus");
    EXPECT_EQ(texts(), GetParam().expected);
    EXPECT_TRUE(button("send")->isEnabled());
}

// Plus leaves 1000 infantry at home: 5000 gives 4000, while 600 and exactly 1000 both give 0.
// Marines become 7 only when the target has sea access, otherwise the typed 9 stays, and the typed
// nuke count of 1 is kept in every case.
INSTANTIATE_TEST_SUITE_P(
    Senders, SendPlusTest,
    ::testing::Values(
        PlusCase{"TargetWithoutSeaKeepsMarine", 5000, 0, {"4000", "20", "9", "4", "3", "1"}},
        PlusCase{"TargetWithSeaTakesMarine", 5000, 1, {"4000", "20", "7", "4", "3", "1"}},
        PlusCase{"FewerThan1000InfantryWriteZero", 600, 1, {"0", "20", "7", "4", "3", "1"}},
        PlusCase{"Exactly1000InfantryWriteZero", 1000, 1, {"0", "20", "7", "4", "3", "1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SendWindowTest, MinusAfterPlusResetsAllButMarine) {
    open();
    field("nukes")->setText("2");
    click("plus");
    click("minus");
    // Infantry returns to the opening 1000, not to zero, and the 7 marines that plus filled in
    // survive, while the typed nukes are cleared.
    EXPECT_EQ(texts(), (std::vector<QString>{"1000", "0", "7", "0", "0", "0"}));
}

TEST_F(SendWindowTest, SendCutsToTheHoldingStartsAMovementAndCloses) {
    // The field still opens at 1000, more than is held, so the send is cut to 600 and leaves no
    // infantry behind.
    from.infantry = 600;
    open();
    click("send");
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(from.target[0], &to);
    EXPECT_EQ(from.moving[0], 1);
    EXPECT_EQ(from.sent[0][0], 600);
    EXPECT_EQ(from.infantry, 0);
    EXPECT_EQ(from.tank, 20);
    EXPECT_TRUE(tiny.world.today.history.find("Aland sending troops to Bland") !=
                std::string::npos);
}

// A send the rules send nothing for keeps the dialog open with the reason,
// and a later send that goes closes it.
TEST_F(SendWindowTest, ARefusedSendStaysOpenWithTheReason) {
    // Occupies the first movement slot with a wave already bound for the same target, which is
    // what makes the rules refuse a second one.
    from.target[0] = &to;
    from.moving[0] = 1;
    from.move_days[0] = 3;
    open();
    click("send");
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(label("subtitle")->text(), "Nothing was sent: troops are still on their way there.");
    EXPECT_EQ(text_colour(label("subtitle")), QColor(200, 0, 0));
    EXPECT_EQ(from.infantry, 5000);

    from.moving[0] = 0;  // the wave arrived: its slot is refilled
    click("send");
    settle();
    EXPECT_TRUE(window.isNull());
    // The opening amount of 1000 left only with the second attempt; the refused one had taken
    // nothing.
    EXPECT_EQ(from.infantry, 4000);
}

// The windows' world is read-only all the way to its records: a window that
// tried to write a country, group or politic would not compile.
static_assert(std::is_same_v<decltype(Desktop::world), const World&>);
// An ordinary unique_ptr would still hand out a writable object from a const world, so these
// checks require the record holders to pass constness on. The expressions inside decltype are
// never evaluated, so no world is built and no index is read.
static_assert(std::is_same_v<decltype(std::declval<const World&>().countries[2].get()),
                             const Country*>);
static_assert(
    std::is_same_v<decltype(std::declval<const World&>().groups[2].get()), const Group*>);
static_assert(std::is_same_v<decltype(std::declval<const World&>().politics[2].get()),
                             const Politic*>);
// Dereferencing is checked separately from get, since either route could expose a writable
// country.
static_assert(std::is_same_v<decltype(*std::declval<const World&>().countries[2]),
                             const Country&>);

// While the desktop's door is shut (a replay) nothing reaches the rules:
// the world and its record stay as they were, and the dialog says why.
TEST_F(SendWindowTest, AShutDoorRefusesTheSendAndRecordsNothing) {
    desktop.door_open = false;
    // The record may already hold entries, so the test compares against this count: unchanged
    // after the refusal, one higher after the accepted send.
    const size_t recorded = tiny.world.record.entries().size();
    open();
    click("send");
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(label("subtitle")->text(), "No order can be given now.");
    EXPECT_EQ(from.infantry, 5000);
    EXPECT_EQ(from.moving[0], 0);
    EXPECT_EQ(tiny.world.record.entries().size(), recorded);

    // The window that was refused is reused, showing that the door is looked at on each send and
    // not just when the dialog opens.
    desktop.door_open = true;
    click("send");
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(tiny.world.record.entries().size(), recorded + 1);
}

TEST_F(SendWindowTest, EnterSendsWhatTheFieldsReadAsIntegers) {
    open();
    // The three texts read as 12, 0 and 3: letters end a number, an empty field counts as nothing,
    // and a leading blank and plus sign are accepted.
    field("infantry")->setText("12abc");
    field("tanks")->setText("");
    field("airforce")->setText(" +3");
    // Enter in a field triggers the default button, which is send.
    QTest::keyClick(field("airforce"), Qt::Key_Return);
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(from.sent[0], (std::array<int32_t, 6>{12, 0, 0, 3, 0, 0}));
    EXPECT_EQ(from.infantry, 5000 - 12);
    EXPECT_EQ(from.airforce, 1);
}

TEST_F(SendWindowTest, DisabledFieldsAreStillRead) {
    from.access_sea = 0;
    from.access_nukes = 0;
    open();
    EXPECT_FALSE(field("marine")->isEnabled());
    EXPECT_FALSE(field("nukes")->isEnabled());
    EXPECT_TRUE(field("tanks")->isEnabled());
    // Setting text from code works on a disabled field, and the send must still use it: 5 of 7
    // marines leave 2, and 1 of 2 nukes leaves 1.
    field("marine")->setText("5");
    field("nukes")->setText("1");
    click("send");
    EXPECT_EQ(from.sent[0][2], 5);
    EXPECT_EQ(from.sent[0][5], 1);
    EXPECT_EQ(from.marine, 2);
    EXPECT_EQ(from.nuke, 1);
}

TEST_F(SendWindowTest, NukesFieldFollowsAccessToNukes) {
    from.access_nukes = 1;
    open();
    EXPECT_TRUE(field("nukes")->isEnabled());
    EXPECT_TRUE(field("marine")->isEnabled());
}

TEST_F(SendWindowTest, CancelAndEscapeCloseWithoutSending) {
    open();
    click("cancel");
    settle();
    EXPECT_TRUE(window.isNull());
    // The first window is gone by now, so a fresh one is opened to try the Escape key separately.
    open();
    QTest::keyClick(field("tanks"), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(from.target[0], nullptr);
    EXPECT_EQ(from.infantry, 5000);
}

class SendBadAmountTest : public SendWindowTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SendBadAmountTest, RefusesWithTheReasonInRedUntilFixed) {
    open();
    field(GetParam().field)->setText(GetParam().text);
    // An empty reason marks an amount that has to be accepted, so one test body serves both kinds
    // of case.
    const bool refused = *GetParam().reason != 0;
    EXPECT_EQ(button("send")->isEnabled(), !refused);
    EXPECT_EQ(label("subtitle")->text(), refused ? GetParam().reason : "Send troops to Bland");
    EXPECT_EQ(text_colour(label("subtitle")), refused ? QColor(200, 0, 0) : QColor(Qt::black));

    // Even a message that slips past the disabled button sends nothing.
    window->deliver(Message(four_cc("agre")));
    settle();
    if (refused) {
        ASSERT_FALSE(window.isNull());
        EXPECT_EQ(from.target[0], nullptr);
        EXPECT_EQ(from.infantry, 5000);

        // Correcting the text alone must restore the button, the subtitle and its colour, without
        // another attempt to send.
        field(GetParam().field)->setText("1");
        EXPECT_TRUE(button("send")->isEnabled());
        EXPECT_EQ(label("subtitle")->text(), "Send troops to Bland");
        EXPECT_EQ(text_colour(label("subtitle")), QColor(Qt::black));
    } else {
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(from.target[0], &to);
    }
}

// Infantry is allowed the full 64-bit range, so 3000000000 passes there but is too large for
// missiles. The other amounts end at 2147483647, which airforce accepts although only 4 are held;
// 2147483648 is refused. A value of "-0" reads as zero and does not count as negative.
INSTANTIATE_TEST_SUITE_P(
    Amounts, SendBadAmountTest,
    ::testing::Values(
        BadCase{"NegativeTanks", "tanks", "-5", "Tanks: no negative amounts"},
        BadCase{"NegativeInfantry", "infantry", " -1000", "Infantry: no negative amounts"},
        BadCase{"NegativeNukes", "nukes", "-1", "Nukes: no negative amounts"},
        BadCase{"MissilePast32Bits", "missile", "3000000000", "Missile: too large"},
        BadCase{"MarinePast32Bits", "marine", "2147483648", "Marine: too large"},
        BadCase{"InfantryPast64Bits", "infantry", "9223372036854775808", "Infantry: too large"},
        BadCase{"AirforceAtLargest32", "airforce", "2147483647", ""},
        BadCase{"InfantryPast32BitsIsFine", "infantry", "3000000000", ""},
        BadCase{"MinusZeroIsFine", "tanks", "-0", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SendWindowTest, TheFirstBadFieldIsNamed) {
    open();
    // The nukes field goes wrong first, yet tanks is the one reported, so the choice follows field
    // order and not the order of typing. Once tanks is corrected the remaining error takes its
    // place and the button stays disabled.
    field("nukes")->setText("-1");
    field("tanks")->setText("3000000000");
    EXPECT_EQ(label("subtitle")->text(), "Tanks: too large");
    field("tanks")->setText("0");
    EXPECT_EQ(label("subtitle")->text(), "Nukes: no negative amounts");
    EXPECT_FALSE(button("send")->isEnabled());
}

}  // namespace
}  // namespace kestrova

/*
 * Drives the purchase dialog through its fields, buttons and messages, and checks the line costs,
 * the total, the colours and what the country then owns and owes. The fixture opens the dialog on
 * a country of a small world; commit() enters a figure, and the tests read the labels back by
 * object name. A purchase is judged by three signs together: the window is gone, the arms have
 * arrived, and the treasury has fallen by the total. The parameterized suites walk the limits:
 * truncation, 32-bit and 64-bit figures, and treasuries just at or above the cost.
 */
#include "dialogs/buy_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "simulation/command.h"
#include "support/dialog_test.h"

namespace kestrova {
namespace {

using testing::DialogTest;
using testing::settle;
using testing::TinyWorld;
using BadCase = testing::BadAmountCase;

// The position is the kind of arms: the same 0 to 6 ends the names of the labels price0 to price6
// and stands in LineCase::kind and the parameter of BuyChargeTest. Reordering the names would pair
// a field with another kind's price.
const char* const field_names[] = {"infantry", "tanks", "marine", "airforce",
                                   "missile",  "nukes", "dca"};

// The dialog judges the country as it opens, so a test that needs another treasury or other access
// rights sets them before open(). The default of 1000 covers the opening total of 1 with plenty to
// spare.
class BuyWindowTest : public DialogTest<BuyWindow> {
protected:
    // The player leads the country's group, as the main window requires.
    BuyWindowTest() {
        country.money = 1000;
        tiny.world.groups[TinyWorld::hawk]->player = 1;
    }

    // The window pointer turns null once the dialog has closed itself, which is how the tests tell
    // a purchase or a cancel that went through from a refusal. After that open() can be called
    // again within the same test.
    BuyWindow& open() { return show(new BuyWindow(desktop, country)); }
    QLineEdit* field(const char* name) { return child<QLineEdit>(name); }
    QLabel* label(const std::string& name) { return child<QLabel>(QString::fromStdString(name)); }
    QPushButton* buy_button() { return window->findChild<QPushButton*>("buy"); }
    // A player types the figure and leaves the field.
    void commit(const char* name, const QString& text) {
        // setText() does not emit editingFinished, which Qt sends on Return or when focus is lost,
        // so the signal is emitted by hand. The posted events are run before returning, so that
        // checks after commit() see the result.
        field(name)->setText(text);
        emit field(name)->editingFinished();
        QCoreApplication::sendPostedEvents();
    }
    QString subtitle() { return label("subtitle")->text(); }
    QColor subtitle_colour() { return testing::text_colour(label("subtitle")); }

    // Bound by its initializer before the constructor's body runs, which is why the body can
    // already set the money. It refers to the country in the tiny world, so whatever the dialog
    // buys or pays shows here without a new lookup.
    Country& country = tiny.add("Aland", TinyWorld::hawk);
};

// The country's name carries a printf conversion and markup on purpose: the title must show both
// letter by letter. The total of 1 comes from 100 infantry at 0.01 each.
TEST_F(BuyWindowTest, OpensWithOneHundredInfantryForOneMillion) {
    country.name = "%d <i>Aland</i>";
    open();
    EXPECT_EQ(window->size(), QSize(256, 290));
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(label("title")->text(), "%d <i>Aland</i>");
    EXPECT_EQ(label("title")->textFormat(), Qt::PlainText);
    const char* texts[] = {"100", "0", "0", "0", "0", "0", "0"};
    const char* prices[] = {"x 0.01 = 1", "x 6 = 0",  "x 100 = 0", "x 15 = 0",
                            "x 50 = 0",   "x 50 = 0", "x 5 = 0"};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(field(field_names[k])->text(), texts[k]) << k;
        EXPECT_EQ(label("price" + std::to_string(k))->text(), prices[k]) << k;
    }
    EXPECT_EQ(subtitle(), "Total in mio. $: 1");
    EXPECT_EQ(subtitle_colour(), QColor(Qt::black));
    EXPECT_TRUE(buy_button()->isEnabled());
    EXPECT_TRUE(buy_button()->isDefault());
}

struct LineCase {
    const char* name;
    int kind;
    const char* text;
    const char* price_line;
    const char* total;  // with the 100 infantry of the opening when kind != 0
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages;
// without it the struct would be shown as raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class BuyLineTest : public BuyWindowTest, public ::testing::WithParamInterface<LineCase> {};

// Kind 0 overwrites the 100 infantry of the opening: 250 cost 2.5, cut to 2, and the total is 2 as
// well. The other kinds are added to the opening's 1, so 1000 tanks show 6000 on their line and
// 6001 below.
TEST_P(BuyLineTest, ShowsTheLineCostAndTheTotal) {
    open();
    commit(field_names[GetParam().kind], GetParam().text);
    EXPECT_EQ(label("price" + std::to_string(GetParam().kind))->text(), GetParam().price_line);
    EXPECT_EQ(subtitle(), QString("Total in mio. $: ") + GetParam().total);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BuyLineTest,
    ::testing::Values(
        LineCase{"InfantryTruncated", 0, "250", "x 0.01 = 2", "2"},
        LineCase{"InfantryBelowOneMillion", 0, "99", "x 0.01 = 0", "0"},
        LineCase{"ThousandTanks", 1, "1000", "x 6 = 6000", "6001"},
        LineCase{"Marine", 2, "3", "x 100 = 300", "301"},
        LineCase{"Airforce", 3, "2", "x 15 = 30", "31"},
        LineCase{"Missile", 4, "2", "x 50 = 100", "101"},
        LineCase{"Nukes", 5, "1", "x 50 = 50", "51"}, LineCase{"Dca", 6, "10", "x 5 = 50", "51"},
        // Past what 32 bits hold: the sums must not wrap.
        LineCase{"LargestTankOrder", 1, "2147483647", "x 6 = 12884901882", "12884901883"},
        LineCase{"LargestMarineOrder", 2, "2147483647", "x 100 = 214748364700", "214748364701"},
        LineCase{"InfantryPast32Bits", 0, "3000000000", "x 0.01 = 30000000", "30000000"}),
    [](const auto& info) { return std::string(info.param.name); });

// The infantry alone cost about 9.2e16, far above 2^50 (about 1.1e15), and the six other lines add
// roughly 4.9e11. A sum that wrapped to a negative or small number would fail the comparison or
// enable BUY.
TEST_F(BuyWindowTest, LargestFiguresEverywhereStayUnaffordable) {
    country.money = std::numeric_limits<int32_t>::max();
    open();
    commit("infantry", "9223372036854775807");
    for (int k = 1; k < 7; ++k) commit(field_names[k], "2147483647");
    EXPECT_TRUE(subtitle().startsWith("Total in mio. $: "));
    // The prefix is 17 characters long, so mid(17) leaves the bare number.
    EXPECT_GT(subtitle().mid(17).toLongLong(), int64_t(1) << 50);
    EXPECT_FALSE(buy_button()->isEnabled());
    EXPECT_EQ(subtitle_colour(), QColor(200, 0, 0));
}

struct TreasuryCase {
    const char* name;
    int32_t money;
    const char* tanks;
    bool enabled;
};

void PrintTo(const TreasuryCase& c, std::ostream* os) {
    *os << c.name;
}

class BuyTreasuryTest : public BuyWindowTest, public ::testing::WithParamInterface<TreasuryCase> {};

// The comparison is strict. Two tanks and the opening's infantry cost 12 + 1 = 13: a treasury of
// 13 leaves BUY grey, 14 enables it.
TEST_P(BuyTreasuryTest, BuyOnlyWhileTheTreasuryExceedsTheTotal) {
    country.money = GetParam().money;
    open();
    commit("tanks", GetParam().tanks);
    EXPECT_EQ(buy_button()->isEnabled(), GetParam().enabled);
    EXPECT_EQ(subtitle_colour(), GetParam().enabled ? QColor(Qt::black) : QColor(200, 0, 0));
    EXPECT_TRUE(subtitle().startsWith("Total in mio. $: "));

    // The message goes straight to the window, past the button, so a greyed BUY is not enough: the
    // handler itself must refuse what the treasury does not cover.
    window->deliver(Message(four_cc("buya")));
    settle();
    EXPECT_EQ(window.isNull(), GetParam().enabled);
    // An enabled case with "0" tanks still buys the 100 infantry and closes, but leaves the tanks
    // at 0; hence the second condition.
    EXPECT_EQ(country.tank != 0, GetParam().enabled && *GetParam().tanks != '0');
}

INSTANTIATE_TEST_SUITE_P(
    Treasuries, BuyTreasuryTest,
    ::testing::Values(TreasuryCase{"ExactlyTheOpeningTotal", 1, "0", false},
                      TreasuryCase{"OneMoreThanTheOpeningTotal", 2, "0", true},
                      TreasuryCase{"ExactlyTheTotal", 13, "2", false},
                      TreasuryCase{"OneMillionMore", 14, "2", true},
                      TreasuryCase{"InDebt", -5, "0", false},
                      TreasuryCase{"DeepInDebt", std::numeric_limits<int32_t>::min(), "0", false},
                      TreasuryCase{"LargeTreasury", 2000000000, "300000000", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The dialog and the purchase price alike: BUY is offered only for what
// execute() then buys; the dialog's one stricter case is a treasury that
// does not exceed the cost or the charge.
struct AgreementCase {
    const char* name;
    int32_t money;
    const char* infantry;
    const char* tanks;
    const char* dca;
    // enabled is whether the dialog offers BUY, executes whether execute() accepts the same army
    // for the same treasury. They may differ in one direction: executes without enabled.
    bool enabled, executes;
};

void PrintTo(const AgreementCase& c, std::ostream* os) {
    *os << c.name;
}

class BuyAgreementTest : public BuyWindowTest,
                         public ::testing::WithParamInterface<AgreementCase> {};

TEST_P(BuyAgreementTest, BuyIsOfferedOnlyForWhatExecuteBuys) {
    const AgreementCase& c = GetParam();
    // The twin has the same group and treasury and receives the order directly, while the dialog
    // buys for the first country. Neither purchase touches the other's money, so the two
    // treasuries can be compared at the end.
    Country& twin = tiny.add("Bland", TinyWorld::hawk);
    country.money = twin.money = c.money;
    open();
    commit("infantry", c.infantry);
    commit("tanks", c.tanks);
    commit("dca", c.dca);
    EXPECT_EQ(buy_button()->isEnabled(), c.enabled);

    // The values follow the order of field_names, with the four kinds not under test at 0.
    // Infantry is read as 64 bits because the cases go up to 214748364600, the others as int.
    const Army army{QString(c.infantry).toLongLong(),
                    QString(c.tanks).toInt(),
                    0,
                    0,
                    0,
                    0,
                    QString(c.dca).toInt()};
    EXPECT_EQ(execute(tiny.world, {Giver::player(1), Buy{twin.id, army}}).ok(), c.executes);
    EXPECT_TRUE(!c.enabled || c.executes) << "the dialog offers what the rules refuse";

    window->deliver(Message(four_cc("buya")));
    settle();
    EXPECT_EQ(window.isNull(), c.enabled);
    EXPECT_EQ(country.money, c.enabled ? twin.money : c.money);
}

// 100 infantry, one tank and one dca cost 1 + 6 + 5 = 12. With 12 in the treasury execute() buys
// but the dialog does not offer it; with 13 both agree. An empty order on an empty treasury
// differs in the same way, since 0 does not exceed 0.
INSTANTIATE_TEST_SUITE_P(
    Treasuries, BuyAgreementTest,
    ::testing::Values(
        // 134 218 101 infantry cost 1 342 181.01: single precision made it 1 342 180.
        AgreementCase{"JustUnderTheInfantryCost", 1342181, "134218101", "0", "0", false, false},
        AgreementCase{"JustOverTheInfantryCost", 1342182, "134218101", "0", "0", true, true},
        // 1 342 180.99 is charged 1 342 181: the whole treasury.
        AgreementCase{"ChargeRoundsUpToTheTreasury", 1342181, "134218099", "0", "0", false, true},
        AgreementCase{"ExactlyTheCost", 12, "100", "1", "1", false, true},
        AgreementCase{"OneMoreThanTheCost", 13, "100", "1", "1", true, true},
        AgreementCase{"NothingOnAnEmptyTreasury", 0, "0", "0", "0", false, true},
        AgreementCase{"NothingOnOneMillion", 1, "0", "0", "0", true, true},
        AgreementCase{"InDebt", -5, "0", "0", "0", false, false},
        // 2 147 483 646 is charged 2^31 in single precision.
        AgreementCase{"ChargePastTheLargestTreasury", std::numeric_limits<int32_t>::max(),
                      "214748364600", "0", "0", false, true},
        AgreementCase{"LargestTreasury", std::numeric_limits<int32_t>::max(), "200000000000", "0",
                      "0", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The order is the opening player's: once the country has changed hands it
// is refused, and the dialog stays open with the reason instead of the total.
TEST_F(BuyWindowTest, ACountryLostMeanwhileIsRefusedWithTheReason) {
    open();
    commit("tanks", "2");
    country.set_group(TinyWorld::dove);
    // No field has been edited since the country changed hands, so BUY is still enabled and the
    // press goes through to the order, where the refusal arises.
    QTest::mouseClick(buy_button(), Qt::LeftButton);
    settle();
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(subtitle(), "This order's giver does not lead that country's group.");
    EXPECT_EQ(subtitle_colour(), QColor(200, 0, 0));
    EXPECT_FALSE(buy_button()->isEnabled());
    EXPECT_EQ(country.money, 1000);
    EXPECT_EQ(country.tank, 0);

    // Won back, a new edit offers BUY again and the purchase goes through.
    country.set_group(TinyWorld::hawk);
    // The refusal left BUY grey, and winning the country back does not by itself enable it; the
    // edit does. The final 3 tanks also show that the 2 of the refused order were not kept.
    commit("tanks", "3");
    QTest::mouseClick(buy_button(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(country.tank, 3);
}

TEST_F(BuyWindowTest, TreasuryIsReadAfreshAtEveryUpdate) {
    country.money = 1;
    open();
    EXPECT_FALSE(buy_button()->isEnabled());
    country.money = 50;
    // The field already reads "0", so the text does not change: leaving the field must be enough
    // to compare the total with the new treasury.
    commit("tanks", "0");
    EXPECT_TRUE(buy_button()->isEnabled());
}

// The treasury shows under the amounts; when it greys BUY, the line says why.
TEST_F(BuyWindowTest, ShowsTheTreasuryAndWhyBuyIsGreyed) {
    // The expected figures are formatted with the default locale, so the test holds whatever
    // thousands separator the machine uses. 284 dca at 5 each make the 1420 of the first three
    // cases.
    const QLocale locale;
    const auto n = [&](qlonglong v) { return locale.toString(v); };
    const struct {
        int32_t money;
        const char* dca;  // with no infantry: five millions each
        bool enabled;
        QString note;
    } cases[] = {
        {1210, "284", false,
         "Costs " + n(1420) + "; BUY needs a treasury above that; it holds " + n(1210)},
        // The strict test: a treasury equal to the total does not buy.
        {1420, "284", false,
         "Costs " + n(1420) + "; BUY needs a treasury above that; it holds " + n(1420)},
        {1421, "284", true, "Treasury: " + n(1421)},
        {-5, "0", false, "Costs 0; BUY needs a treasury above that; it holds " + n(-5)},
        // A figure refused is the subtitle's reason; the line keeps the treasury.
        {1000, "-1", false, "Treasury: " + n(1000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note.toStdString());
        country.money = c.money;
        open();
        commit("infantry", "0");
        commit("dca", c.dca);
        EXPECT_EQ(buy_button()->isEnabled(), c.enabled);
        QLabel* note = label("treasury");
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->text(), c.note);
        EXPECT_TRUE(note->isVisible());
        // Red text and a tooltip go with a treasury that is too small. For the refused figure "-1"
        // BUY is grey as well, but this line stays black and the tooltip empty.
        const bool why = c.note.startsWith("Costs");
        EXPECT_EQ(testing::text_colour(note), why ? QColor(200, 0, 0) : QColor(Qt::black));
        EXPECT_EQ(buy_button()->toolTip(), why ? c.note : QString());
        // Wholly seen within the window, over the buttons.
        const QRect needs = note->fontMetrics().boundingRect(
            note->contentsRect(), int(note->alignment()) | Qt::TextWordWrap, note->text());
        EXPECT_TRUE(note->contentsRect().contains(needs)) << needs.height();
        EXPECT_LE(note->geometry().bottom(), buy_button()->geometry().top());
        // Nothing was bought, so the dialog is still open; it is removed here before the next case
        // opens its own with another treasury.
        delete window.data();
    }
}

class BuyBadAmountTest : public BuyWindowTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BuyBadAmountTest, RefusesWithTheReasonInRedUntilFixed) {
    open();
    // Checked at every edit, before the field is left.
    field(GetParam().field)->setText(GetParam().text);
    EXPECT_FALSE(buy_button()->isEnabled());
    EXPECT_EQ(subtitle(), GetParam().reason);
    EXPECT_EQ(subtitle_colour(), QColor(200, 0, 0));

    // As with a short treasury, the message is sent past the greyed button: the handler must
    // refuse the bad figure too, leaving money and infantry as they were.
    window->deliver(Message(four_cc("buya")));
    settle();
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(country.money, 1000);
    EXPECT_EQ(country.infantry, 0);

    // With "0" the total is 0 if the field was infantry and 1 otherwise, so the last check looks
    // at the prefix alone.
    field(GetParam().field)->setText("0");
    EXPECT_TRUE(buy_button()->isEnabled());
    EXPECT_EQ(subtitle_colour(), QColor(Qt::black));
    EXPECT_TRUE(subtitle().startsWith("Total in mio. $: "));
}

// The limits differ by kind: 2147483648 is one past the largest 32-bit figure and too large for
// dca, while infantry is accepted up to 9223372036854775807 and refused one above it.
INSTANTIATE_TEST_SUITE_P(
    Amounts, BuyBadAmountTest,
    ::testing::Values(
        BadCase{"NegativeInfantry", "infantry", "-100", "Infantry: no negative amounts"},
        BadCase{"NegativeTanks", "tanks", "-1", "Tanks: no negative amounts"},
        BadCase{"NegativeDca", "dca", "-7", "dca: no negative amounts"},
        BadCase{"NukesPast32Bits", "nukes", "3000000000", "Nukes: too large"},
        BadCase{"DcaPast32Bits", "dca", "2147483648", "dca: too large"},
        BadCase{"InfantryPast64Bits", "infantry", "9223372036854775808", "Infantry: too large"}),
    [](const auto& info) { return std::string(info.param.name); });

// The dca figure is typed but not committed, so Enter must count the field as it stands: 2 x 6 +
// 10 x 5 = 62, leaving 38 of 100. The tanks bought are added to the one already owned.
TEST_F(BuyWindowTest, EnterBuysTheLotAndCloses) {
    country.money = 100;
    country.tank = 1;
    open();
    commit("infantry", "0");
    commit("tanks", "2");
    field("dca")->setText("10");
    QTest::keyClick(field("dca"), Qt::Key_Return);
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(country.money, 38);
    EXPECT_EQ(country.tank, 3);
    EXPECT_EQ(country.dca, 10);
    EXPECT_EQ(country.infantry, 0);
}

TEST_F(BuyWindowTest, DisabledMarineStillCountsAndIsBought) {
    country.access_sea = 0;
    open();
    EXPECT_FALSE(field("marine")->isEnabled());
    EXPECT_FALSE(field("nukes")->isEnabled());
    // A disabled field takes no typing, but setText() still changes it. The figure counts all the
    // same: 2 x 100 + 1 = 201.
    field("marine")->setText("2");
    EXPECT_EQ(subtitle(), "Total in mio. $: 201");
    QTest::mouseClick(buy_button(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(country.marine, 2);
    EXPECT_EQ(country.infantry, 100);
    EXPECT_EQ(country.money, 1000 - 201);
}

// The dialog reckons from the purchase's own prices: for every kind, the
// total it shows is what the treasury then loses.
class BuyChargeTest : public BuyWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(BuyChargeTest, TheTotalShownIsWhatTheTreasuryLoses) {
    country.money = 100000;
    country.access_sea = 1;
    country.access_nukes = 1;
    open();
    commit("infantry", "300");
    // 300 and 700 infantry cost whole millions, 3 and 7. A fraction would be cut off in the total
    // shown but rounded up in the charge, and the two would differ by one. For tanks the total is
    // 3 + 42 = 45.
    commit(field_names[GetParam()], GetParam() == 0 ? "700" : "7");
    const QString shown = subtitle().mid(QString("Total in mio. $: ").size());
    bool number = false;
    const int total = shown.toInt(&number);
    ASSERT_TRUE(number) << subtitle().toStdString();
    QTest::mouseClick(buy_button(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(window.isNull());
    EXPECT_EQ(country.money, 100000 - total);
}

// Range() leaves out its end, so this runs kinds 0 to 6, one for each name in field_names.
INSTANTIATE_TEST_SUITE_P(EveryKind, BuyChargeTest, ::testing::Range(0, 7));

TEST_F(BuyWindowTest, CancelAndEscapeCloseWithoutBuying) {
    open();
    QTest::mouseClick(window->findChild<QPushButton*>("cancel"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(window.isNull());
    open();
    QTest::keyClick(field("tanks"), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(country.money, 1000);
    EXPECT_EQ(country.infantry, 0);
}

}  // namespace
}  // namespace kestrova

/*
 * Drives the orders dialog of one country with real key presses and slider movements, then checks
 * what reaches the country's tax and two climate fields. Values set on the country before the
 * dialog opens become its starting state; later input is followed by delivery of posted events, so
 * stored values are read only after queued work has run. Parameterised cases cover tax parsing and
 * both sliders, and the last test changes the country's group under an open dialog.
 */
#include "dialogs/order_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include "support/desktop_world.h"
#include "support/dialog_test.h"

namespace kestrova {
namespace {

using testing::DialogTest;
using testing::TinyWorld;

class OrderWindowTest : public DialogTest<OrderWindow> {
protected:
    // The player leads the country's group, as the main window requires.
    OrderWindowTest() { tiny.world.groups[TinyWorld::hawk]->player = 1; }

    // Tests that need particular starting orders must set them on the country before calling this,
    // because the dialog is built from the country here.
    OrderWindow& open() { return show(new OrderWindow(desktop, country)); }
    QSlider* slider(const char* name) { return child<QSlider>(name); }
    QLineEdit* tax() { return window->findChild<QLineEdit*>("tax"); }
    // The player types into the tax field and presses Enter.
    void type_tax(const QString& text) {
        tax()->setText(text);
        // Replacing the text alone commits nothing; the Enter key ends the edit, and the posted
        // events are then delivered so the caller can check the country at once.
        QTest::keyClick(tax(), Qt::Key_Return);
        QCoreApplication::sendPostedEvents();
    }

    Country& country = tiny.add("Aland", TinyWorld::hawk);
};

TEST_F(OrderWindowTest, DefaultOrdersOpenAtTheMiddleAndTaxTen) {
    // Markup and a format specifier in the name show that the title is displayed literally,
    // neither rendered as rich text nor used as a format string.
    country.name = "<b>%s</b>";
    open();
    EXPECT_EQ(window->size(), QSize(256, 256));
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(window->windowTitle(), "Set parameters");
    auto* title = window->findChild<QLabel*>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "<b>%s</b>");
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    for (const char* name : {"temperature", "weather"}) {
        // The scale runs from 1 to 5, so the default order of 3 is its midpoint.
        EXPECT_EQ(slider(name)->value(), 3) << name;
        EXPECT_EQ(slider(name)->minimum(), 1) << name;
        EXPECT_EQ(slider(name)->maximum(), 5) << name;
        EXPECT_EQ(slider(name)->tickPosition(), QSlider::TicksBelow) << name;
        EXPECT_EQ(slider(name)->tickInterval(), 1) << name;
    }
    EXPECT_EQ(tax()->text(), "10");
}

TEST_F(OrderWindowTest, OpensWithTheCountrysOrders) {
    country.climate_temperature = 1;
    country.climate_rainfall = 5;
    // A fractional rate can be stored directly, and the field shows it in full, although typing
    // one keeps only the whole part.
    country.set_tax(12.5);
    open();
    EXPECT_EQ(slider("temperature")->value(), 1);
    EXPECT_EQ(slider("weather")->value(), 5);
    EXPECT_EQ(tax()->text(), "12.5");
    // Committed unchanged, the figure is read as an integer.
    type_tax(tax()->text());
    EXPECT_EQ(country.tax, 12.0);
}

struct TaxCase {
    const char* name;
    const char* text;
    double tax;
};

void PrintTo(const TaxCase& c, std::ostream* os) {
    *os << c.name;
}

class OrderTaxTest : public OrderWindowTest, public ::testing::WithParamInterface<TaxCase> {};

TEST_P(OrderTaxTest, StoresTheTypedRateWithinBounds) {
    open();
    type_tax(GetParam().text);
    EXPECT_EQ(country.tax, GetParam().tax);
    // The field keeps what was typed even when the stored rate differs: after "250" the country
    // holds 100 while the text still reads 250.
    EXPECT_EQ(tax()->text(), GetParam().text);
}

// Text is read as a leading integer and then limited to 1 through 100. "lots" has no digits, reads
// as 0 and is raised to 1; "12.7" stops at the point and gives 12; the twenty-digit numbers end at
// the nearest bound instead of wrapping.
INSTANTIATE_TEST_SUITE_P(
    Texts, OrderTaxTest,
    ::testing::Values(TaxCase{"Empty", "", 1}, TaxCase{"NoDigits", "lots", 1},
                      TaxCase{"Negative", "-5", 1}, TaxCase{"Zero", "0", 1},
                      TaxCase{"Plain", "42", 42}, TaxCase{"Hundred", "100", 100},
                      TaxCase{"AboveHundred", "250", 100}, TaxCase{"Fraction", "12.7", 12},
                      TaxCase{"BlankAndPerCent", " 7%", 7},
                      TaxCase{"PastEveryInteger", "99999999999999999999", 100},
                      TaxCase{"BelowEveryInteger", "-99999999999999999999", 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct SliderCase {
    const char* name;
    const char* slider;
    // A pointer to member lets one test body check whichever country field the named slider
    // controls.
    uint8_t Country::*field;
};

void PrintTo(const SliderCase& c, std::ostream* os) {
    *os << c.name;
}

class OrderSliderTest : public OrderWindowTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(OrderSliderTest, StoresWhenTheThumbIsReleased) {
    open();
    QSlider* s = slider(GetParam().slider);
    // Marking the thumb as held before changing the value imitates a drag, during which the
    // country must keep its old order.
    s->setSliderDown(true);
    s->setValue(5);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(country.*GetParam().field, 3) << "stored mid-drag";
    s->setSliderDown(false);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(country.*GetParam().field, 5);
}

TEST_P(OrderSliderTest, StoresWhatTheArrowKeysSet) {
    open();
    // Keyboard changes have no thumb release, so they must be stored by themselves: Left steps
    // from 3 to 2, and End jumps to the maximum of 5.
    QTest::keyClick(slider(GetParam().slider), Qt::Key_Left);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(country.*GetParam().field, 2);
    QTest::keyClick(slider(GetParam().slider), Qt::Key_End);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(country.*GetParam().field, 5);
}

TEST_P(OrderSliderTest, LeavesTheOtherOrderAlone) {
    // The starting orders differ from each other and from the new value 1, so writing to the wrong
    // field or to both would show.
    country.climate_temperature = 2;
    country.climate_rainfall = 4;
    open();
    QSlider* s = slider(GetParam().slider);
    s->setSliderDown(true);
    s->setValue(1);
    s->setSliderDown(false);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(country.*GetParam().field, 1);
    // Comparing member pointers tells which slider is under test, so the expectations below look
    // at the other field: rainfall stays 4 or temperature stays 2.
    const bool temperature = GetParam().field == &Country::climate_temperature;
    EXPECT_EQ(temperature ? country.climate_rainfall : country.climate_temperature,
              temperature ? 4 : 2);
    EXPECT_EQ(country.tax, 10.0);
}

INSTANTIATE_TEST_SUITE_P(
    Sliders, OrderSliderTest,
    ::testing::Values(SliderCase{"Temperature", "temperature", &Country::climate_temperature},
                      SliderCase{"Weather", "weather", &Country::climate_rainfall}),
    [](const auto& info) { return std::string(info.param.name); });

// Orders for a country that changed hands since the dialog opened are
// refused, and an alert says why.
TEST_F(OrderWindowTest, OrdersForALostCountryAreRefusedWithTheReason) {
    testing::AlertRecorder alerts;
    open();
    // The group changes after the dialog was built, so leadership has to be checked when the order
    // is given, not just when the window opens.
    country.set_group(TinyWorld::dove);
    type_tax("40");
    EXPECT_EQ(country.tax, 10.0);
    ASSERT_EQ(alerts.texts.size(), 1u);
    EXPECT_EQ(alerts.texts[0], "This order's giver does not lead that country's group.");

    // With the country back in the led group the same open dialog works again, and the alert count
    // staying at one shows that the accepted order raised none.
    country.set_group(TinyWorld::hawk);
    type_tax("40");
    EXPECT_EQ(country.tax, 40.0);
    EXPECT_EQ(alerts.texts.size(), 1u);
}

}  // namespace
}  // namespace kestrova

// The dialogs' building blocks give a longer text (another language's) the
// room it needs, and keep their drawn places for the English one.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "dialogs/amount_field.h"
#include "platform/text_size.h"
#include "support/clipped_texts.h"
#include "support/window_test.h"

namespace kestrova {
namespace {

using testing::clipped_texts;
using testing::settle;

struct CaptionCase {
    const char* name;
    const char* caption;
    int divider;  // where the field starts; 0: further than drawn
};

void PrintTo(const CaptionCase& c, std::ostream* os) {
    *os << c.name;
}

class AmountCaptionTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(AmountCaptionTest, TheCaptionFitsAndTheFieldKeepsItsRoom) {
    QDialog window;
    window.setFixedSize(256, 100);
    use_dialog_font(&window);
    const QRect frame(4, 10, 120, 22);
    QLineEdit* field =
        add_amount_field(&window, "amount", QString::fromUtf8(GetParam().caption), frame, "100");
    window.show();
    settle();
    if (GetParam().divider > 0)
        EXPECT_EQ(field->x(), frame.left() + GetParam().divider);
    else
        EXPECT_GT(field->x(), frame.left() + 56);
    EXPECT_GE(field->width(), 40);
    EXPECT_EQ(field->geometry().right(), frame.right());
    const QStringList clipped = clipped_texts(&window);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Captions, AmountCaptionTest,
    ::testing::Values(CaptionCase{"english_as_drawn", "Infantry", 56},
                      CaptionCase{"longer_takes_from_the_field", "Infanterie", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A slider's label that needs two lines wraps: the bar, its end labels and
// the control under them move down, and the window grows by as much.
TEST(SliderLabel, ALongLabelWrapsAndPushesWhatIsBelow) {
    for (const bool longer : {false, true}) {
        QDialog window;
        window.setFixedSize(264, 118);
        use_dialog_font(&window);
        const QString label = longer ? QStringLiteral("Combien de secondes faut-il pour une seule "
                                                      "journée de jeu, au plus ?")
                                     : QStringLiteral("How many seconds for a day?");
        QSlider* slider = add_slider(&window, "day_length", QRect(4, 4, 248, 48), label, "1", "10",
                                     1, 10, 3);
        auto* below = new QLabel(QStringLiteral("Next"), &window);
        below->setGeometry(4, 70, 100, 20);
        fit_to_text_size(&window);
        window.show();
        settle();
        if (longer) {
            EXPECT_GT(slider->y(), 4 + 14);
            EXPECT_EQ(below->y() - 70, slider->y() - 18);
            EXPECT_EQ(window.height(), 118 + slider->y() - 18);
        } else {
            EXPECT_EQ(slider->y(), 18);
            EXPECT_EQ(below->y(), 70);
            EXPECT_EQ(window.size(), QSize(264, 118));
        }
        const QStringList clipped = clipped_texts(&window);
        EXPECT_TRUE(clipped.isEmpty()) << longer << ": " << clipped.join("\n").toStdString();
    }
}

}  // namespace
}  // namespace kestrova

// The clipping checker itself: each kind of text it reads is reported when
// its widget is too small for it, and left alone when it fits.
#include "support/clipped_texts.h"

#include <gtest/gtest.h>

#include <QTabBar>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "support/window_test.h"

namespace kestrova {
namespace {

using testing::clipped_texts;

struct ClipCase {
    const char* name;
    // Puts a widget showing text into the window, roomy or cramped.
    std::function<void(QWidget& window, const QString& text, bool roomy)> make;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name when
// a test fails. Without it the struct would be dumped as raw bytes.
void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

class ClippedTextsTest : public ::testing::TestWithParam<ClipCase> {};

// Has to be wider than the cramped boxes and still fit on one line in the roomy width of 560
// pixels, or the roomy pass would report it.
const QString long_text = QStringLiteral("A text far too long for twenty pixels");

// Sized by hand, as the game's dialogs place their controls.
template <class T>
T* placed(QWidget& window, bool roomy, int height = 30) {
    // The window is the parent and so deletes the widget. The caller must not delete it or keep it
    // past the window's life.
    auto* w = new T(&window);
    w->setGeometry(4, 4, roomy ? 560 : 20, height);
    return w;
}

// Runs a case twice, roomy and then cramped. The cramped pass wants exactly one report, so a
// widget reported twice fails as surely as one missed.
TEST_P(ClippedTextsTest, ReportsTheCrampedTextAndNotTheRoomyOne) {
    for (const bool roomy : {true, false}) {
        // A fresh window for each pass takes the previous pass's widgets with it, so the roomy
        // widget cannot add to the cramped count.
        QWidget window;
        window.resize(600, 300);
        GetParam().make(window, long_text, roomy);
        window.show();
        testing::settle();
        const QStringList clipped = clipped_texts(&window);
        if (roomy)
            EXPECT_TRUE(clipped.isEmpty()) << clipped.join("\n").toStdString();
        else
            EXPECT_EQ(clipped.size(), 1) << clipped.join("\n").toStdString();
    }
}

// The last argument turns the case's name into the test's name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ClippedTextsTest,
    ::testing::Values(
        ClipCase{"label",
                 [](QWidget& w, const QString& t, bool roomy) {
                     placed<QLabel>(w, roomy)->setText(t);
                 }},
        ClipCase{"label_too_low",
                 [](QWidget& w, const QString& t, bool roomy) {
                     auto* label = new QLabel(t, &w);
                     // The width is 560 in both passes, so a report can come only from the height,
                     // 6 pixels against 30.
                     label->setGeometry(4, 4, 560, roomy ? 30 : 6);
                 }},
        ClipCase{"wrapped_label_too_low",
                 [](QWidget& w, const QString& t, bool roomy) {
                     // Wrapped in 60 pixels it needs several lines.
                     auto* label = new QLabel(t, &w);
                     label->setWordWrap(true);
                     // The width stays at 60, so both passes wrap alike. Only the height changes:
                     // 200 holds the lines, 20 does not.
                     label->setGeometry(4, 4, 60, roomy ? 200 : 20);
                 }},
        ClipCase{"rich_label",
                 [](QWidget& w, const QString& t, bool roomy) {
                     // The tags make QLabel take the text as rich text, so its size has to be
                     // measured without counting the tags as letters.
                     placed<QLabel>(w, roomy)->setText("<b>" + t + "</b>");
                 }},
        ClipCase{"label_outside_its_window",
                 [](QWidget& w, const QString& t, bool roomy) {
                     auto* label = new QLabel(QStringLiteral("Hi"), &w);
                     // The label keeps its size and only moves. From x = 590 its 40 pixels reach
                     // 630, past the window's width of 600.
                     label->setGeometry(roomy ? 4 : 590, 4, 40, 30);
                     (void)t;
                 }},
        ClipCase{"push_button",
                 [](QWidget& w, const QString& t, bool roomy) {
                     placed<QPushButton>(w, roomy)->setText(t);
                 }},
        ClipCase{"push_button_mnemonic",
                 [](QWidget& w, const QString& t, bool roomy) {
                     // The ampersand marks the next letter as the shortcut and is not drawn as a
                     // character of its own.
                     placed<QPushButton>(w, roomy)->setText("&" + t);
                 }},
        ClipCase{"check_box",
                 [](QWidget& w, const QString& t, bool roomy) {
                     placed<QCheckBox>(w, roomy)->setText(t);
                 }},
        ClipCase{"radio_button",
                 [](QWidget& w, const QString& t, bool roomy) {
                     placed<QRadioButton>(w, roomy)->setText(t);
                 }},
        ClipCase{"group_box_title",
                 [](QWidget& w, const QString& t, bool roomy) {
                     placed<QGroupBox>(w, roomy, 60)->setTitle(t);
                 }},
        ClipCase{"line_edit",
                 [](QWidget& w, const QString& t, bool roomy) {
                     placed<QLineEdit>(w, roomy)->setText(t);
                 }},
        ClipCase{"combo_box",
                 [](QWidget& w, const QString& t, bool roomy) {
                     // The first item added to an empty combo box becomes the current one, so this
                     // is the text the closed box shows.
                     placed<QComboBox>(w, roomy)->addItem(t);
                 }},
        ClipCase{"tab",
                 [](QWidget& w, const QString& t, bool roomy) {
                     auto* tabs = new QTabBar(&w);
                     // Keeps a lone tab from being stretched over the bar, and the next line keeps
                     // scroll buttons from taking over when the tab is too wide.
                     tabs->setExpanding(false);
                     tabs->setUsesScrollButtons(false);
                     tabs->addTab(t);
                     tabs->setGeometry(4, 4, roomy ? 560 : 60, 30);
                 }},
        ClipCase{"menu_item",
                 [](QWidget& w, const QString& t, bool roomy) {
                     auto* button = new QPushButton(QStringLiteral("Menu"), &w);
                     button->setGeometry(4, 4, 100, 30);
                     // setMenu does not take ownership, so the button is made the menu's parent to
                     // have it deleted.
                     auto* menu = new QMenu(button);
                     menu->addAction(t);
                     button->setMenu(menu);
                     // The button fits its own short text in both passes and the menu is not
                     // opened here, so the one report must come from an item in a closed menu.
                     if (!roomy) menu->setFixedWidth(20);
                 }},
        ClipCase{"menu_bar_item", [](QWidget& w, const QString& t, bool roomy) {
                     auto* bar = new QMenuBar(&w);
                     auto* layout = new QVBoxLayout(&w);
                     // The window is a plain widget, not a QMainWindow, so the layout has to give
                     // the bar its place along the top.
                     layout->setMenuBar(bar);
                     QMenu* menu = bar->addMenu(QStringLiteral("Game"));
                     menu->addAction(QStringLiteral("Save")) ->setShortcut(QKeySequence("Ctrl+S"));
                     QMenu* inner = menu->addMenu(QStringLiteral("More"));
                     inner->addAction(t);
                     // Only the inner menu is narrowed. The checker must go from the bar through
                     // Game to More, and Save with its shortcut must not add a second report.
                     if (!roomy) inner->setFixedWidth(30);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Several faults in one window are each reported, and named.
TEST(ClippedTextsReport, NamesEachClippedWidget) {
    QWidget window;
    window.resize(400, 200);
    auto* a = new QLabel(long_text, &window);
    a->setObjectName("first");
    a->setGeometry(0, 0, 30, 20);
    auto* b = new QPushButton(long_text, &window);
    b->setObjectName("second");
    b->setGeometry(0, 40, 30, 20);
    auto* hidden = new QLabel(long_text, &window);
    hidden->setGeometry(0, 80, 30, 20);
    // A child hidden by its own call stays hidden when the window is shown. It is as cramped as
    // the first label, so a count of 2 proves that hidden widgets are skipped.
    hidden->hide();
    window.show();
    testing::settle();
    const QStringList clipped = clipped_texts(&window);
    // Must stop the test on a wrong count, because the next lines index the list. They also fix
    // the order: the label made first is reported first.
    ASSERT_EQ(clipped.size(), 2) << clipped.join("\n").toStdString();
    EXPECT_TRUE(clipped[0].contains("first")) << clipped[0].toStdString();
    EXPECT_TRUE(clipped[1].contains("second")) << clipped[1].toStdString();
}

}  // namespace
}  // namespace kestrova

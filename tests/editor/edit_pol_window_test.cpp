/*
 * Drives EditPolWindow with simulated slider, combo box, keyboard and list input, then compares
 * the politic stored in the world with what the window shows. The fixture keeps an optional
 * EditGrpWindow next to the window, because a rename has to reach the group editor's list and a
 * pick there has to switch the politic being edited. Tests open the window, act on its widgets and
 * read politic(i). Relations are stored as numbers: 0 shows as Friend, 1 as Ennemy, 2 as Neutral.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <cmath>
#include <limits>

#include "editor/edit_grp_window.h"
#include "editor/edit_pol_window.h"
#include "platform/message_event.h"
#include "support/editor_test.h"
#include "world/country.h"
#include "world/editing.h"

namespace kestrova {
namespace {

using testing::EditorTest;
using testing::pick;
using testing::settle;

// Drags the thumb to a value and lets it go.
void slide(QSlider* slider, int value) {
    // QSlider emits sliderPressed and sliderReleased from setSliderDown, so the window gets the
    // release that a mouse drag would end with; setValue alone would emit no release.
    slider->setSliderDown(true);
    slider->setValue(value);
    slider->setSliderDown(false);
    settle();
}

class PoliticEditorTest : public EditorTest<EditPolWindow> {
protected:
    void TearDown() override {
        // Both pointers are null if the window is already gone or was never made, and deleting
        // null does nothing, so tests may close or delete windows themselves.
        delete window.data();
        delete group_window.data();
        settle();
    }

    QPointer<EditGrpWindow> group_window;
};

TEST_F(PoliticEditorTest, OpensOnThePoliticOfTheSelectedCountrysGroup) {
    open();
    EXPECT_EQ(window->windowTitle(), "Edit Politic");
    EXPECT_EQ(window->size(), QSize(280, 470));
    EXPECT_EQ(desktop.state.politic_editor_open, 1);
    EXPECT_EQ(desktop.selection.selected_politic, 1);
    EXPECT_EQ(child<QLineEdit>("name")->text(), "Democracy");
    EXPECT_EQ(child<QSlider>("repression")->value(), 10);
    EXPECT_EQ(child<QSlider>("propaganda")->value(), 10);
    // Democracy toward politics 0..6: 2 0 1 2 1 1 2.
    const char* const shown[7] = {"Neutral", "Friend", "Ennemy", "Neutral",
                                  "Ennemy",  "Ennemy", "Neutral"};
    for (int i = 0; i <= 6; ++i)
        EXPECT_EQ(window->view().relation_row(i)->currentText(), shown[i]) << i;

    window->close();
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(desktop.state.politic_editor_open, 0);
}

TEST_F(PoliticEditorTest, ARelationPickChangesOneEntryOfTheEditedPoliticOnly) {
    // Politic 1 starts with relation 3 at 2, so each pick really changes the entry: 2, 1, 2, 0, 1.
    const struct {
        const char* item;
        uint8_t stored;
    } picks[] = {{"Ennemy", 1}, {"Neutral", 2}, {"Friend", 0}, {"Ennemy", 1}};
    open();
    for (const auto& p : picks) {
        const auto before = politic(1).relations;
        const auto others = politic(3).relations;
        pick(window->view().relation_row(3), p.item);
        EXPECT_EQ(politic(1).relations[3], p.stored) << p.item;
        // The earlier array with only entry 3 replaced: comparing whole arrays also catches a
        // write to a wrong index.
        auto expected = before;
        expected[3] = p.stored;
        EXPECT_EQ(politic(1).relations, expected) << p.item;
        EXPECT_EQ(politic(3).relations, others) << p.item;
        EXPECT_EQ(window->view().relation_row(3)->currentText(), p.item);
    }
}

TEST_F(PoliticEditorTest, RowsAre20PixelsApartAndAllCanBeScrolledTo) {
    for (uint8_t politics : {7, 20, 64}) {
        // last_politic is an index, so the count is one more. The world outlives each round, so 20
        // and 64 are reached by adding to what the round before left.
        while (today.last_politic + 1 < politics)
            ASSERT_EQ(add_politic(world.world, desktop.selection.selected_group), EditOutcome::done);
        open();
        EditorPolView& view = window->view();
        for (int i = 0; i < politics; ++i) {
            QComboBox* row = view.relation_row(i);
            ASSERT_NE(row, nullptr) << i;
            EXPECT_EQ(row->parentWidget()->geometry().top(), 4 + 20 * i) << i;
            EXPECT_EQ(row->parentWidget()->parentWidget(), view.relations_box());
        }
        EXPECT_EQ(view.relation_row(politics), nullptr);
        // The box holds every row with its margins; beyond what shows, it scrolls.
        const int content = 20 * politics + 8;
        const int shown = view.relations_scroll()->viewport()->height();
        // With 7 politics the content is 148 pixels and must fit; the box is then stretched to the
        // viewport's height, leaving nothing to scroll. With 64 it is 1288 pixels and must
        // overflow.
        EXPECT_EQ(view.relations_box()->height(), std::max(content, shown));
        QScrollBar* bar = view.relations_scroll()->verticalScrollBar();
        EXPECT_EQ(bar->maximum(), std::max(0, content - shown));
        if (politics == 7) {
            EXPECT_EQ(bar->maximum(), 0);
        }
        if (politics == 64) {
            EXPECT_GT(bar->maximum(), 0);
        }
        delete window.data();
        settle();
    }
}

TEST_F(PoliticEditorTest, SlidersStoreWholeLevelsWhenSetAndNeverWhenShown) {
    // Shown levels drop the fraction and are held within 0 to 100, and NaN shows as 0.
    const struct {
        float stored;
        int shown;
    } levels[] = {{42.9f, 42},   {100.0f, 100}, {0.0f, 0},
                  {250.0f, 100}, {-3.0f, 0},    {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& level : levels) {
        politic(1).repression = level.stored;
        open();
        auto* repression = child<QSlider>("repression");
        EXPECT_EQ(repression->value(), level.shown) << level.stored;
        // Opening stores nothing.
        EXPECT_TRUE(politic(1).repression == level.stored ||
                    (std::isnan(level.stored) && std::isnan(politic(1).repression)));
        // The next release of either slider stores what both show.
        slide(child<QSlider>("propaganda"), 55);
        // A release writes both sliders: moving propaganda to 55 also turns a stored repression of
        // 42.9 into 42 and 250 into 100.
        EXPECT_EQ(politic(1).propaganda, 55.0f);
        EXPECT_EQ(politic(1).repression, float(level.shown)) << level.stored;
        delete window.data();
        settle();
    }
    open();
    slide(child<QSlider>("repression"), 37);
    EXPECT_EQ(politic(1).repression, 37.0f);
}

TEST_F(PoliticEditorTest, RenamingRelabelsItsRowAndTheGroupEditorsList) {
    group_window = new EditGrpWindow(desktop);
    group_window->show();
    settle();
    open();
    // Row 5 starts as Ennemy, so finding Neutral there afterwards proves that the rebuilt rows
    // read the stored relation.
    pick(window->view().relation_row(5), "Neutral");

    auto* name = child<QLineEdit>("name");
    name->setFocus();
    name->setText("People's 100% <i>Rule</i>");
    QTest::keyClick(name, Qt::Key_Return);
    settle();

    EXPECT_EQ(politic(1).name, "People's 100% <i>Rule</i>");
    QComboBox* own = window->view().relation_row(1);
    ASSERT_NE(own, nullptr);
    const QList<QLabel*> labels = own->parentWidget()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), "People's 100% <i>Rule</i>");
    // Plain text is required because QLabel's automatic format would take the tags in this name
    // for rich text.
    EXPECT_EQ(labels[0]->textFormat(), Qt::PlainText);
    // The rows were rebuilt and still show what is stored.
    EXPECT_EQ(window->view().relation_row(5)->currentText(), "Neutral");
    EXPECT_EQ(window->view().relation_row(2)->currentText(), "Ennemy");
    auto* politics = group_window->findChild<QListWidget*>("politic_list");
    EXPECT_EQ(politics->item(1)->text(), "People's 100% <i>Rule</i>");
}

TEST_F(PoliticEditorTest, TheGroupEditorsPoliticPickReloadsIt) {
    group_window = new EditGrpWindow(desktop);
    group_window->show();
    settle();
    open();
    auto* politics = group_window->findChild<QListWidget*>("politic_list");
    QTest::mouseClick(politics->viewport(), Qt::LeftButton, {},
                      politics->visualItemRect(politics->item(4)).center());
    settle();
    EXPECT_EQ(child<QLineEdit>("name")->text(), "Kingdom");
    // The same window now edits politic 4, so the pick must land there while politic 1 keeps its
    // starting 2.
    pick(window->view().relation_row(0), "Ennemy");
    EXPECT_EQ(politic(4).relations[0], 1);
    EXPECT_EQ(politic(1).relations[0], 2);
}

}  // namespace
}  // namespace kestrova

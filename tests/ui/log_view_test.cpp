/*
 * Runs the log window on a world of three countries and checks which chronicle entries its rows
 * show, how they are worded and how the list behaves. Entries go straight into the chronicle,
 * filters are set through the view's own controls, and the rows are read back through its model as
 * chronicle indices. New entries, a changed selection and a changed player reach the rows at the
 * next Pulse(), while the search field and the check boxes take effect at once. World, desktop and
 * view live in one fixture, so each test starts with an empty log.
 */
#include "ui/log_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop.h"
#include "simulation/command.h"
#include "support/tiny_world.h"
#include "world/group.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

constexpr uint8_t calm = TinyWorld::calm, hawk = TinyWorld::hawk, dove = TinyWorld::dove;
// The numbers the countries get from the order in which the constructor adds them, the first being
// 2. Adding them in another order would break the expectations below.
constexpr uint8_t aland = 2, bria = 3, cora = 4;

// The date is fixed so that row texts can be written out in full. Both groups are passed beside
// the countries because "My group" matches either side: a hawk player also sees the entry where
// the dove's country was conquered by the hawk.
Event event(EventKind kind, uint8_t country, uint8_t other, uint8_t group, uint8_t other_group) {
    Event e;
    e.year = 2066;
    e.month = 3;
    e.day_of_month = 14;
    e.kind = kind;
    e.country = country;
    e.other = other;
    e.group = group;
    e.other_group = other_group;
    return e;
}

class LogViewTest : public ::testing::Test {
protected:
    LogViewTest() {
        tiny.add("Aland", hawk);
        tiny.add("Bria", dove);
        tiny.add("Cora", calm);
        // Player 1 leads the hawk, Aland's group, unless a test says otherwise before its first
        // pulse.
        tiny.world.groups[hawk]->player = 1;
        // Low enough that a few hundred rows must scroll, and shown so that the list has a real
        // layout for scrolling and clicks.
        view.resize(700, 200);
        view.show();
    }
    day& today() { return tiny.world.today; }
    // The log of a short game: two lines of an older save among events.
    void fill() {
        // Entries 0 and 6 are text only and carry no event. A country filter has to find the names
        // in their words, and "My group" leaves them out since they name no group.
        today().chronicle.record_text(2066, 1, 2, "Old line: Aland conquered by Bria");
        today().add_event(event(EventKind::attack, aland, bria, hawk, dove),
                          "Aland attacking Bria");
        today().add_event(event(EventKind::conquered, bria, aland, dove, hawk),
                          "Bria conquered by Aland");
        today().add_event(event(EventKind::troops_sent, cora, aland, calm, hawk),
                          "Cora sending troops to Aland");
        // A revolution has no second country or group, which no_index stands for on both.
        today().add_event(event(EventKind::revolution, cora, no_index, calm, no_index),
                          "Revolution in Cora! New government installed!");
        // The event has no line from the rules, so the view words it itself: "Nuclear strike on
        // Bria from Aland", with country as the target and other as the source.
        today().add_event(event(EventKind::nuclear_strike, bria, aland, dove, hawk), "");
        today().chronicle.record_text(2067, 5, 6, "Cora had a quiet year");
    }
    // The entries the rows show, in order.
    std::vector<size_t> shown() {
        // Entry indices and not row numbers, so an expectation reads the same whichever rows a
        // filter has dropped.
        std::vector<size_t> entries;
        LogModel& model = view.model();
        for (int row = 0; row < model.rowCount(); ++row)
            entries.push_back(
                size_t(model.data(model.index(row), LogModel::entry_role).toULongLong()));
        return entries;
    }
    QString row_text(int row) {
        return view.model().data(view.model().index(row), Qt::DisplayRole).toString();
    }
    // The label must match an item's text exactly. A failed ASSERT leaves just this helper, so the
    // calling test goes on with the kind chosen before.
    void choose_kind(const QString& label) {
        const int at = view.kind_choice().findText(label);
        ASSERT_GE(at, 0) << label.toStdString();
        view.kind_choice().setCurrentIndex(at);
    }

    TinyWorld tiny;
    Desktop desktop{tiny.world};
    LogView view{desktop};
};

// Each case sets the kind, both check boxes and the text, so no case leans on the filters of the
// one before it.
TEST_F(LogViewTest, EachFilterKeepsItsEntries) {
    fill();
    view.Pulse();
    struct Case {
        const char* what;
        QString kind;  // "" for all kinds
        bool my_group;
        int selected;  // -1: the check is off
        QString text;
        std::vector<size_t> expected;
    };
    // Indices are those of fill(). For Aland, 0 names it in its text, 1 has it as country, and 2,
    // 3 and 5 have it as other; 4 and 6 speak of Cora alone. With everything at once, entry 2 is
    // the one conquest, has the hawk as its other group, and names both Bria and Aland.
    const Case cases[] = {
        {"nothing chosen", "", false, -1, "", {0, 1, 2, 3, 4, 5, 6}},
        {"a kind", "Attacks", false, -1, "", {1}},
        {"a kind without text", "Nuclear strikes", false, -1, "", {5}},
        {"my group", "", true, -1, "", {1, 2, 3, 5}},
        {"the selected country", "", false, cora, "", {3, 4, 6}},
        {"another selected country", "", false, aland, "", {0, 1, 2, 3, 5}},
        {"a text, any case", "", false, -1, "CONQUERED", {0, 2}},
        {"the shown text of an entry the rules wrote none for",
         "",
         false,
         -1,
         "nuclear strike",
         {5}},
        {"all at once", "Conquests", true, bria, "aland", {2}},
        {"nothing matches", "", false, -1, "Zanzibar", {}},
    };
    for (const Case& c : cases) {
        choose_kind(c.kind.isEmpty() ? QString("All kinds") : c.kind);
        view.my_group_choice().setChecked(c.my_group);
        // With the check off, the selection of an earlier case stays in place and must not matter.
        if (c.selected >= 0) desktop.selection.selected_country = uint8_t(c.selected);
        view.selected_country_choice().setChecked(c.selected >= 0);
        view.search_field().setText(c.text);
        // A pulse with the selection as the case left it.
        view.Pulse();
        EXPECT_EQ(shown(), c.expected) << c.what;
        // Left checked, the next case's setChecked(true) would be no change and so give no signal.
        view.selected_country_choice().setChecked(false);
    }
}

// The player leads the dove, which the editor's deletion of the calm moves
// into slot 0: the calm's entries are not the player's.
TEST_F(LogViewTest, AfterTheEditorsDeleteOnlyThePlayersOwnEntriesStandOut) {
    tiny.world.groups[hawk]->player = 0;
    tiny.world.groups[dove]->player = 1;
    fill();
    view.my_group_choice().setChecked(true);
    view.Pulse();
    // The entries with the dove on either side. Entries 3 and 4 are the calm's, whose slot the
    // dove is about to take.
    const std::vector<size_t> doves = {1, 2, 5};
    ASSERT_EQ(shown(), doves);
    ASSERT_TRUE(execute(tiny.world, {Giver::editor(), DeleteGroup{calm}}).ok());
    // Proves that the dove really moved into the deleted slot; otherwise the checks below would
    // pass without testing anything.
    ASSERT_EQ(tiny.world.groups[calm]->name, "Dove Group");
    view.Pulse();
    EXPECT_EQ(shown(), doves);
    // With no filter left, row n shows entry n, which lets the loop compare row numbers with the
    // dove's entries.
    view.my_group_choice().setChecked(false);
    view.Pulse();
    ASSERT_EQ(view.model().rowCount(), 7);
    for (int row = 0; row < 7; ++row) {
        const bool own = std::count(doves.begin(), doves.end(), size_t(row)) == 1;
        const QVariant font = view.model().data(view.model().index(row), Qt::FontRole);
        // A row that is not the player's may return no font at all, so an invalid value counts as
        // not bold.
        EXPECT_EQ(font.isValid() && font.value<QFont>().bold(), own) << row;
    }
}

// Player 1 leads the calm and the dove; the calm, the lower slot, is the
// player's. It is deleted and the dove takes its slot: the player's group
// keeps its index, but "My group" now shows the dove's.
TEST_F(LogViewTest, MyGroupFollowsADeleteThatKeepsThePlayersSlot) {
    tiny.world.groups[hawk]->player = 0;
    tiny.world.groups[calm]->player = 1;
    tiny.world.groups[dove]->player = 1;
    fill();
    view.my_group_choice().setChecked(true);
    view.Pulse();
    // Of the two groups player 1 leads, the calm's entries alone are shown: its troops sent to the
    // hawk and its revolution.
    ASSERT_EQ(shown(), (std::vector<size_t>{3, 4}));
    ASSERT_TRUE(execute(tiny.world, {Giver::editor(), DeleteGroup{calm}}).ok());
    // No control is touched after the deletion, so the pulse itself has to notice that the slot
    // now means another group.
    view.Pulse();
    EXPECT_EQ(shown(), (std::vector<size_t>{1, 2, 5}));
}

TEST_F(LogViewTest, RowsShowDateAndTextAndThePlayersStandOut) {
    fill();
    view.Pulse();
    ASSERT_EQ(view.model().rowCount(), 7);
    // A row is the date, three spaces and the text. Months count from 1, so month 1 reads as
    // January.
    EXPECT_EQ(row_text(0), "January 2, 2066   Old line: Aland conquered by Bria");
    EXPECT_EQ(row_text(1), "March 14, 2066   Aland attacking Bria");
    EXPECT_EQ(row_text(5), "March 14, 2066   Nuclear strike on Bria from Aland");
    EXPECT_EQ(row_text(6), "May 6, 2067   Cora had a quiet year");
    // The rows that have the hawk on either side, the same four that "My group" keeps.
    const std::set<int> players = {1, 2, 3, 5};
    for (int row = 0; row < 7; ++row) {
        const QModelIndex index = view.model().index(row);
        const QVariant font = view.model().data(index, Qt::FontRole);
        const bool bold = font.isValid() && font.value<QFont>().bold();
        EXPECT_EQ(bold, players.count(row) == 1) << row;
        EXPECT_EQ(view.model().data(index, LogModel::player_role).toBool(), players.count(row) == 1)
            << row;
    }
    // Row 0 is text only and row 1 is the hawk's attack. Comparing lightness leaves the exact
    // colours free to change.
    const QColor plain =
        view.model().data(view.model().index(0), Qt::ForegroundRole).value<QColor>();
    const QColor own = view.model().data(view.model().index(1), Qt::ForegroundRole).value<QColor>();
    EXPECT_GT(own.lightness(), plain.lightness());
}

TEST_F(LogViewTest, NewEntriesComeAtThePulseAndThroughTheFilter) {
    // The filter is set while the log is still empty, so it has to apply to entries that arrive
    // later.
    view.search_field().setText("bria");
    fill();
    EXPECT_EQ(view.model().rowCount(), 0);  // nothing before the pulse
    view.Pulse();
    // Entry 5 has no text of its own and is found by the wording the view gives it.
    EXPECT_EQ(shown(), (std::vector<size_t>{0, 1, 2, 5}));
    today().add_event(event(EventKind::attack, cora, bria, calm, dove), "Cora attacking Bria");
    today().add_event(event(EventKind::attack, cora, aland, calm, hawk), "Cora attacking Aland");
    view.Pulse();
    // The two new entries are 7 and 8; 8 does not name Bria and is held back.
    EXPECT_EQ(shown(), (std::vector<size_t>{0, 1, 2, 5, 7}));
    // The chronicle began again (a new game): the rows follow it.
    today().chronicle.clear();
    // The chronicle has gone from nine entries to one, so the view has to start over instead of
    // reading on from entry 9.
    today().add_event(event(EventKind::attack, cora, bria, calm, dove), "Cora attacking Bria");
    view.Pulse();
    EXPECT_EQ(shown(), (std::vector<size_t>{0}));
}

TEST_F(LogViewTest, TheListStaysAtItsEndUnlessThePlayerScrolledUp) {
    for (int i = 0; i < 300; ++i)
        today().add_event(event(EventKind::troops_sent, cora, bria, calm, dove),
                          "Cora sending troops to Bria");
    view.Pulse();
    // The list lays out its rows and updates the scroll range while events are handled; before
    // that the bar's maximum may be stale.
    QApplication::processEvents();
    QScrollBar* bar = view.list().verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    today().add_event(event(EventKind::attack, cora, bria, calm, dove), "Cora attacking Bria");
    view.Pulse();
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), bar->maximum());
    // Stands for the player scrolling up: the bar is no longer at its end, so the next entry must
    // not pull the list down.
    bar->setValue(10);
    const int max_before = bar->maximum();
    today().add_event(event(EventKind::attack, cora, bria, calm, dove), "Cora attacking Bria");
    view.Pulse();
    QApplication::processEvents();
    // The range has grown, which shows that the entry did arrive although the list stayed where it
    // was.
    EXPECT_GT(bar->maximum(), max_before);
    EXPECT_EQ(bar->value(), 10);
}

TEST_F(LogViewTest, AClickOnAnEntryNamesItsCountry) {
    fill();
    view.Pulse();
    QApplication::processEvents();
    std::vector<int> clicked;
    // Row 2 must give Bria although its text also names Aland: an entry with an event reports the
    // event's country.
    view.on_country_clicked = [&](uint8_t c) { clicked.push_back(c); };
    for (int row : {0, 1, 2, 3, 6}) {
        // A row outside the visible part has no point to click, so it is scrolled in first. The
        // click goes to the viewport because visualRect() gives the viewport's coordinates.
        view.list().scrollTo(view.model().index(row));
        QTest::mouseClick(view.list().viewport(), Qt::LeftButton, {},
                          view.list().visualRect(view.model().index(row)).center());
    }
    // The older save's lines: the country named first.
    EXPECT_EQ(clicked, (std::vector<int>{aland, aland, bria, cora, cora}));
}

TEST_F(LogViewTest, AQuarterMillionEntriesLoadWithoutAWidgetEach) {
    for (int i = 0; i < 250000; ++i) {
        // Every tenth entry is text only, which makes 25,000 lines about Cora and 225,000 attacks
        // by the hawk, the two counts checked below.
        if (i % 10 == 0)
            today().chronicle.record_text(2066, 1, 1, "Old line about Cora");
        else
            today().add_event(event(EventKind::attack, aland, bria, hawk, dove),
                              "Aland attacking Bria");
    }
    view.Pulse();
    QApplication::processEvents();
    EXPECT_EQ(view.model().rowCount(), 250000);
    // With uniform sizes QListView need not measure each row, which matters at this length.
    EXPECT_TRUE(view.list().uniformItemSizes());
    // A fixed bound far below the number of rows: it fails as soon as rows get widgets of their
    // own.
    EXPECT_LT(view.findChildren<QWidget*>().size(), 60);
    // The newest in view at the bottom.
    const QRect last = view.list().visualRect(view.model().index(249999));
    EXPECT_TRUE(view.list().viewport()->rect().contains(last.center()));
    // No pulse follows here or below: changing a control refilters the rows at once.
    view.search_field().setText("CORA");
    EXPECT_EQ(view.model().rowCount(), 25000);
    view.search_field().clear();
    view.my_group_choice().setChecked(true);
    EXPECT_EQ(view.model().rowCount(), 225000);
}

TEST_F(LogViewTest, EveryKindHasItsOwnLabelInTheChoice) {
    std::set<QString> labels;
    for (int i = 0; i < view.kind_choice().count(); ++i)
        labels.insert(view.kind_choice().itemText(i));
    // One more than the kinds, for "All kinds". The set has to be as large as the list, since
    // findText() would reach just the first of two equal labels.
    EXPECT_EQ(view.kind_choice().count(), int(event_kinds) + 1);
    EXPECT_EQ(labels.size(), event_kinds + 1);
}

TEST_F(LogViewTest, TheSelectedCountryFilterFollowsTheSelection) {
    fill();
    desktop.selection.selected_country = cora;
    view.selected_country_choice().setChecked(true);
    view.Pulse();
    EXPECT_EQ(shown(), (std::vector<size_t>{3, 4, 6}));
    // Written straight into the selection, with no signal to the log, so the pulse has to read it
    // again.
    desktop.selection.selected_country = bria;
    view.Pulse();
    EXPECT_EQ(shown(), (std::vector<size_t>{0, 1, 2, 5}));
}

TEST_F(LogViewTest, MyGroupShowsNothingUntilTheGameHasAPlayer) {
    fill();
    // With the hawk given up, no group has a player. "My group" then means no entries, not all of
    // them.
    tiny.world.groups[hawk]->player = 0;
    view.my_group_choice().setChecked(true);
    view.Pulse();
    EXPECT_EQ(shown(), std::vector<size_t>{});
    tiny.world.groups[calm]->player = 1;
    view.Pulse();
    EXPECT_EQ(shown(), (std::vector<size_t>{3, 4}));
}

TEST_F(LogViewTest, TheSearchReadsTheTextShownForEntriesTheRulesWroteNoneFor) {
    // Two ways to the same wording, one giving a std::string and one a QString. If they differed,
    // a search could miss words that the row shows.
    const std::function<std::string(const Event&)> describe = textless_describer(tiny.world);
    for (const EventKind kind : {EventKind::nuclear_strike, EventKind::attack_repelled}) {
        // The second country is a real one, a number far beyond the three that exist, and none at
        // all. The cast keeps the three pairs of one type, which the braced list needs.
        for (const auto& [a, b] :
             {std::pair{aland, bria}, std::pair{cora, uint8_t(200)}, std::pair{bria, no_index}}) {
            const Event e = event(kind, a, b, hawk, dove);
            EXPECT_EQ(describe(e), textless_entry_text(tiny.world, e).toStdString())
                << event_kind_name(kind) << " " << int(b);
        }
    }
    today().add_event(event(EventKind::attack_repelled, bria, cora, dove, calm), "");
    today().add_event(event(EventKind::attack_repelled, aland, no_index, hawk, dove), "");
    view.search_field().setText("BRIA HELD against the attack from cora");
    view.Pulse();
    EXPECT_EQ(shown(), std::vector<size_t>{0});
    // An uprising held comes from no country.
    view.search_field().setText("held against its resistance");
    EXPECT_EQ(shown(), std::vector<size_t>{1});
    // The filter has left one row, so entry 1 is now row 0.
    EXPECT_EQ(row_text(0), "March 14, 2066   Aland held against its resistance");
}

// Every message Qt writes while it lives, in place of the terminal's.
class QtMessages {
public:
    // A message handler is a plain function pointer, so the lambda can capture nothing and reaches
    // the list through the static seen(). The list outlives each object and is emptied here so
    // that a test does not see messages from an earlier one.
    QtMessages() {
        seen().clear();
        before_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&,
                                            const QString& text) { seen().push_back(text); });
    }
    // Puts back the handler that was in place before, so that later messages go where they used
    // to.
    ~QtMessages() { qInstallMessageHandler(before_); }
    static std::vector<QString>& seen() {
        static std::vector<QString> messages;
        return messages;
    }

private:
    QtMessageHandler before_;
};

TEST_F(LogViewTest, AnAttackHeldWritesItsNamesAndNoWarning) {
    // Named so that it lives to the end of the test; an unnamed temporary would restore the old
    // handler at once.
    const QtMessages messages;
    const struct {
        uint8_t from;
        const char* text;
    } cases[] = {
        {no_index, "Aland held against its resistance"},
        {bria, "Aland held against the attack from Bria"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textless_entry_text(tiny.world,
                                      event(EventKind::attack_repelled, aland, c.from, hawk, dove))
                      .toStdString(),
                  c.text);
    EXPECT_EQ(
        textless_entry_text(tiny.world, event(EventKind::nuclear_strike, aland, bria, hawk, dove))
            .toStdString(),
        "Nuclear strike on Aland from Bria");
    // Shown in the log too, as the player reads it.
    today().add_event(event(EventKind::attack_repelled, aland, no_index, hawk, dove), "");
    view.Pulse();
    EXPECT_EQ(row_text(0), "March 14, 2066   Aland held against its resistance");
    // Any message fails the test. QString::arg, for one, warns when a text has no placeholder left
    // for its argument, as could happen if the resistance wording were given a country too.
    for (const QString& message : QtMessages::seen()) ADD_FAILURE() << message.toStdString();
}

TEST_F(LogViewTest, ReturnOrEscapeInTheSearchGivesTheKeysBack) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        view.activateWindow();
        view.search_field().setFocus();
        // focusWidget() of the view tells which child holds the focus inside it, even if the
        // platform has not made the window active.
        ASSERT_EQ(view.focusWidget(), &view.search_field());
        QTest::keyClicks(&view.search_field(), "Bria");
        QTest::keyClick(&view.search_field(), key);
        EXPECT_NE(view.focusWidget(), &view.search_field()) << int(key);
        EXPECT_EQ(view.search_field().text(), "Bria");  // the search stays
        // Emptied for the next key, whose typing would otherwise make "BriaBria".
        view.search_field().clear();
    }
}

// Between the width where everything fits on one row and the width where
// the check boxes go below, the search was squeezed to a sliver.
TEST_F(LogViewTest, TheSearchKeepsRoomForWhatItIsForAtEveryWidth) {
    QFont big = view.font();
    // Twice the font size makes every control wider, so the narrow widths below are really tight.
    big.setPointSizeF(big.pointSizeF() * 2);
    view.setFont(big);
    view.show();
    const QFontMetrics metrics = view.search_field().fontMetrics();
    // The room needed is the placeholder text's width in the field's own font, measured after the
    // font has changed.
    const int wanted = metrics.horizontalAdvance(view.search_field().placeholderText());
    for (int width = 500; width <= 1600; width += 25) {
        view.resize(width, 200);
        QApplication::processEvents();
        EXPECT_GE(view.search_field().width(), wanted) << "at a width of " << width;
    }
}

}  // namespace
}  // namespace kestrova

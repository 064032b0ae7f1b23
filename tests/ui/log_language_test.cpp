// The log in the player's language: every line the rules write for an
// event is read back into its names and worded in the language; in English
// that wording is the rules' line itself, byte for byte; an older save's
// lines, which carry no event, stay as written.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTranslator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/headless_game.h"
#include "platform/desktop.h"
#include "platform/wording_text.h"
#include "ui/log_view.h"
#include "world/event_wording.h"
#include "world/game_archive.h"
#include "world/wording.h"

namespace kestrova {
namespace {

// One decade of the default world, played once for every test here.
class PlayedDecade : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        game_ = std::make_unique<HeadlessGame>();
        std::string error;
        ASSERT_TRUE(game_->load_map(KESTROVA_SOURCE_DATA "/qvs", error)) << error;
        game_->warp();
        game_->start();
        game_->play(3650);
    }
    static void TearDownTestSuite() { game_.reset(); }
    static const World& world() { return game_->world; }
    static const Chronicle& log() { return game_->world.today.chronicle; }
    // The entries the rules wrote a line for.
    template <typename F>
    static void each_line(F&& f) {
        for (size_t i = 0; i < log().size(); ++i)
            if (log().entry(i).has_kind && !log().text(i).empty()) f(i);
    }
    static std::unique_ptr<HeadlessGame> game_;
};
std::unique_ptr<HeadlessGame> PlayedDecade::game_;

TEST_F(PlayedDecade, InEnglishEveryLineIsWordedAsTheRulesWroteIt) {
    const LineTranslation english;
    std::set<size_t> wordings;
    size_t lines = 0;
    each_line([&](size_t i) {
        const Event& e = log().entry(i).event;
        const std::string_view text = log().text(i);
        // Read by a template, not merely left as written.
        const auto reading = read_line(world(), e, text);
        ASSERT_TRUE(reading) << text;
        wordings.insert(reading->wording);
        EXPECT_EQ(english.line(world(), e, text), std::string(text));
        EXPECT_EQ(log_entry_text(world(), log(), i).toStdString(), text);
        ++lines;
    });
    // The decade is busy: 13 of the templates are in it (not the game's
    // end, nor the fixed words for an attacker gone).
    EXPECT_GT(lines, 10000u);
    EXPECT_GE(wordings.size(), 13u);
    // And the log's rows are the date and that very line.
    LogModel model(world());
    ASSERT_EQ(size_t(model.rowCount()), log().size());
    for (int row = 0; row < model.rowCount(); ++row) {
        const size_t i = model.entry_of(row);
        if (!log().entry(i).has_kind || log().text(i).empty()) continue;
        ASSERT_EQ(model.data(model.index(row), Qt::DisplayRole).toString().toStdString(),
                  (log_date_text(log().entry(i).event) + "   ").toStdString() +
                      std::string(log().text(i)));
    }
}

class InALanguage : public PlayedDecade, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(translator.load(QStringLiteral("kestrova_") + GetParam(), KESTROVA_QM_DIR));
        QCoreApplication::installTranslator(&translator);
    }
    void TearDown() override { QCoreApplication::removeTranslator(&translator); }
    QTranslator translator;
};

bool has_placeholder(const QString& text) {
    return text.contains(QRegularExpression(QStringLiteral("%[0-9]")));
}

// Every template has its own words in the language, keeps the names it is
// given, and leaves no placeholder.
TEST_P(InALanguage, EveryTemplateIsTranslated) {
    const LineTranslation lines = translated_lines();
    EXPECT_FALSE(lines.is_source());
    const auto wordings = line_wordings();
    for (size_t i = 0; i < wordings.size(); ++i) {
        const std::string& format = lines.format(i);
        EXPECT_NE(format, wordings[i].source) << wordings[i].source;
        const QString filled = QString::fromStdString(filled_in(format, {"Ostland", "Westmark"}));
        EXPECT_FALSE(has_placeholder(filled)) << format;
        EXPECT_EQ(filled.contains("Ostland"), wordings[i].arguments >= 1) << format;
        EXPECT_EQ(filled.contains("Westmark"), wordings[i].arguments >= 2) << format;
    }
}

TEST_P(InALanguage, TheDecadesLinesAreAllInTheLanguage) {
    const LineTranslation lines = translated_lines();
    each_line([&](size_t i) {
        const Event& e = log().entry(i).event;
        const std::string text(log().text(i));
        const auto reading = read_line(world(), e, text);
        ASSERT_TRUE(reading) << text;
        const QString shown = log_entry_text(world(), log(), i);
        if (lines.format(reading->wording) != line_wordings()[reading->wording].source) {
            EXPECT_NE(shown.toStdString(), text);
        }
        EXPECT_FALSE(has_placeholder(shown)) << shown.toStdString();
        // The names stay as the rules wrote them.
        for (size_t a = 0; a < line_wordings()[reading->wording].arguments; ++a)
            ASSERT_TRUE(shown.contains(
                QString::fromUtf8(reading->names[a].data(), qsizetype(reading->names[a].size()))))
                << shown.toStdString();
    });
}

// The log's search finds what its rows show, in the words they show.
TEST_P(InALanguage, TheSearchFindsTheShownWords) {
    const QString word = QString(GetParam()) == "fr" ? "ENVOIE des troupes" : "schickt TRUPPEN";
    std::vector<size_t> expected;
    for (size_t i = 0; i < log().size(); ++i)
        if (log_entry_text(world(), log(), i).contains(word, Qt::CaseInsensitive))
            expected.push_back(i);
    ASSERT_GT(expected.size(), 100u);
    Desktop desktop{game_->world};
    LogView view(desktop);
    for (const auto& [search, wanted] :
         {std::pair{word, expected}, std::pair{QString("sending troops"), std::vector<size_t>{}}}) {
        view.search_field().setText(search);
        std::vector<size_t> rows;
        for (int row = 0; row < view.model().rowCount(); ++row)
            rows.push_back(view.model().entry_of(row));
        EXPECT_EQ(rows, wanted) << search.toStdString();
    }
}

// An older save's log has no events: its lines stay as written, in the
// language's log as in the English one.
TEST_P(InALanguage, AnOlderSavesLinesStayAsWritten) {
    World world;
    std::string error;
    ASSERT_TRUE(
        load_game_file(KESTROVA_SOURCE_DATA "/../tests/compat/v1-game.kestrova", world, error))
        << error;
    const Chronicle& old = world.today.chronicle;
    ASSERT_GT(old.size(), 1000u);
    Desktop desktop{world};
    LogView view(desktop);
    ASSERT_EQ(size_t(view.model().rowCount()), old.size());
    for (int row = 0; row < view.model().rowCount(); ++row) {
        const size_t i = view.model().entry_of(row);
        ASSERT_FALSE(old.entry(i).has_kind);
        const std::string text(old.text(i));
        ASSERT_EQ(log_entry_text(world, old, i).toStdString(), text);
        ASSERT_TRUE(view.model()
                        .data(view.model().index(row), Qt::DisplayRole)
                        .toString()
                        .endsWith(QString::fromStdString(text)))
            << text;
    }
}

INSTANTIATE_TEST_SUITE_P(FrenchAndGerman, InALanguage, ::testing::Values("fr", "de"));

}  // namespace
}  // namespace kestrova

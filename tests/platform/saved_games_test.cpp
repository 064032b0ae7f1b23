/*
 * Checks that saves and autosaves lie in separate folders side by side, and that pruning deletes
 * surplus autosaves by age while leaving other entries alone. The fixture points XDG_DATA_HOME at
 * a temporary folder before a test asks for either folder, and puts the old value back afterwards.
 * Modification times are set by hand, so the order of age does not hang on how fast the tests run.
 */
#include "platform/saved_games.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace kestrova {
namespace {

// The data location in a folder of the test's own, never the real home.
class SavedGamesTest : public testing::Test {
protected:
    SavedGamesTest() : old_home_(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", home_.path().toLocal8Bit());
    }
    // This body runs before home_ is destroyed, so the variable has stopped naming the temporary
    // folder by the time that folder is deleted.
    ~SavedGamesTest() override { qputenv("XDG_DATA_HOME", old_home_); }

    // A file written the given number of minutes after a fixed moment.
    static void write(const QString& path, int minute) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write("saved");
        file.close();
        // Reopened after the close so that no buffered write can follow and replace the time set
        // below. ReadWrite keeps the contents, where WriteOnly alone would truncate them.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QDateTime when = QDateTime(QDate(2024, 5, 1), QTime(12, 0)).addSecs(60 * minute);
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
    static QStringList names(const QString& folder) {
        return QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir home_;
    QByteArray old_home_;
};

TEST_F(SavedGamesTest, AutosavesHaveAFolderOfTheirOwnBesideTheSaves) {
    const QString saves = saved_games_folder(), autosaves = autosaves_folder();
    EXPECT_TRUE(saves.startsWith(home_.path()));
    EXPECT_NE(saves, autosaves);
    EXPECT_EQ(QFileInfo(saves).absolutePath(), QFileInfo(autosaves).absolutePath());
    EXPECT_TRUE(QFileInfo(autosaves).isDir());
    EXPECT_EQ(autosave_path(2071), autosaves + "/autosave-2071.kestrova");
    EXPECT_TRUE(is_autosave_name(QFileInfo(autosave_path(2071)).fileName()));
}

TEST_F(SavedGamesTest, PruningKeepsTheNewestAutosavesAndTouchesNothingElse) {
    const QString saves = saved_games_folder(), autosaves = autosaves_folder();
    // The player's own files, in the saves and among the autosaves alike.
    write(saves + "/autosave-before-invasion.kestrova", 0);
    write(saves + "/autosave-2066.kestrova", 0);
    const QStringList players = {
        "autosave-before-invasion.kestrova",
        "autosave-2067.kestrova.bak",
        "autosave-.kestrova",
        "Autosave-2068.kestrova",
        "autosave-2069.kestrova ",
        "my-autosave-2070.kestrova",
        "autosave-2071.kestrova/",  // a folder
        "autosave-2072.kestrova",   // a link
        "autosave-2073.kestrova",   // a pipe
    };
    // Only the first six can be made as plain files; the last three names become a folder, a link
    // and a pipe below.
    for (int i = 0; i < 6; ++i) write(autosaves + "/" + players[i], 1);
    ASSERT_TRUE(QDir(autosaves).mkdir("autosave-2071.kestrova"));
    ASSERT_TRUE(
        QFile::link(saves + "/autosave-2066.kestrova", autosaves + "/autosave-2072.kestrova"));
    ASSERT_EQ(::mkfifo((autosaves + "/autosave-2073.kestrova").toLocal8Bit().constData(), 0600), 0);
    // The game's own: written in an order that is not the years' order.
    const QList<std::pair<int, int>> written = {{2080, 10}, {2081, 11}, {2095, 12},
                                                {2082, 13}, {2100, 14}, {2083, 9}};
    for (const auto& [year, minute] : written) write(autosave_path(year), minute);

    // By time the newest three are 2100, 2082 and 2095 (minutes 14, 13 and 12). Going by year
    // would keep 2083 instead of 2082, though at minute 9 it is the oldest.
    prune_autosaves(3);
    QStringList expected = {"autosave-2082.kestrova", "autosave-2095.kestrova",
                            "autosave-2100.kestrova", "autosave-2071.kestrova",
                            "autosave-2072.kestrova", "autosave-2073.kestrova"};
    for (int i = 0; i < 6; ++i) expected.append(players[i]);
    expected.sort();
    EXPECT_EQ(names(autosaves), expected);
    EXPECT_EQ(names(saves),
              (QStringList{"autosave-2066.kestrova", "autosave-before-invasion.kestrova"}));

    // Written at the same moment, the later year is the newer.
    write(autosave_path(999), 20);
    // As unpadded text 999 sorts after 1000, so the years have to be compared as numbers for 1000
    // to win the tie.
    write(autosave_path(1000), 20);
    prune_autosaves(1);
    EXPECT_TRUE(QFile::exists(autosave_path(1000)));
    EXPECT_FALSE(QFile::exists(autosave_path(999)));
    EXPECT_FALSE(QFile::exists(autosave_path(2100)));
    // One autosave, and the player's nine entries: six files, a folder, a link and a pipe.
    EXPECT_EQ(names(autosaves).size(), 1 + 9);
}

}  // namespace
}  // namespace kestrova

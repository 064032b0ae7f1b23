/*
 * Checks the loading of pictures, the alerts for files that cannot be opened, the placing of
 * windows and the trimming of titles. The fixture fills a temporary folder with one good picture
 * and several bad entries, and AlertRecorder collects alert texts in place of boxes on screen.
 * FetchBitmap is silent and gives a null image on failure, while load_flag, load_bmp and
 * open_help_page raise an alert when the file cannot be opened.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>

#include "platform/help.h"
#include "platform/pictures.h"
#include "platform/window_pos.h"
#include "support/desktop_world.h"
#include "world/day.h"

namespace kestrova {
namespace {

using testing::AlertRecorder;

// A data folder of our own: the files are written into it, the day points at it.
class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath("qvs"));
        QImage flag(80, 48, QImage::Format_RGB32);
        flag.fill(QColor(10, 200, 30));
        ASSERT_TRUE(flag.save(path("good.png")));
        write(path("garbage.png"), "not a picture at all");
        write(path("empty.png"), "");
        // A directory with a picture's name: it exists, yet cannot be read as a file.
        ASSERT_TRUE(QDir(folder.path()).mkpath("qvs/folder.png"));
        // A pipe nobody writes to would hang a reader that simply opened it, so FetchBitmap has to
        // give up on it without waiting.
        ASSERT_EQ(mkfifo(path("pipe.png").toLocal8Bit().constData(), 0600), 0);
    }
    QString path(const char* name) const { return folder.path() + "/qvs/" + name; }
    // The stream is a temporary, so the file is flushed and closed when the statement ends.
    static void write(const QString& file, const char* bytes) {
        std::ofstream(file.toStdString()) << bytes;
    }

    QTemporaryDir folder;
    day today{1970};
};

TEST_F(PictureFiles, FetchBitmapDecodesOrGivesNullSilently) {
    AlertRecorder alerts;
    EXPECT_EQ(FetchBitmap(path("good.png").toStdString()).size(), QSize(80, 48));
    for (const char* bad : {"garbage.png", "empty.png", "folder.png", "pipe.png", "missing.png"})
        EXPECT_TRUE(FetchBitmap(path(bad).toStdString()).isNull()) << bad;
    EXPECT_TRUE(alerts.texts.empty());
}

TEST_F(PictureFiles, LoadFlagKeepsThePlaceholderWhenMissingAndIsEmptyWhenUndecodable) {
    // load_flag reads the program's data folder; enough "../" from there
    // reach the root whatever its depth, and our folder from the root.
    AlertRecorder alerts;
    const QImage placeholder = placeholder_flag();
    EXPECT_EQ(placeholder.size(), QSize(80, 48));
    EXPECT_EQ(placeholder.pixelColor(40, 20), QColor(100, 100, 100));

    today.app_dir();
    // The folder's path is absolute and brings its own slash, which is why the dots end without
    // one. Extra ".." steps at the root stay at the root.
    const std::string back =
        "../../../../../../../../../../.." + folder.path().toStdString() + "/qvs/";
    // The same image goes through three calls: a missing file leaves it alone, an undecodable one
    // empties it, and a good one fills it again.
    QImage flag = placeholder;
    load_flag(today, back + "missing.png", flag);
    // Stops the test if no alert came, since the next lines index the first one.
    ASSERT_EQ(alerts.texts.size(), 1u);
    EXPECT_EQ(alerts.texts[0], "For some reason, I could not load bitmap named:\n" +
                                   today.data_path(back + "missing.png"));
    EXPECT_EQ(alerts.buttons_shown[0], std::vector<std::string>{"oops..."});
    EXPECT_EQ(flag.pixelColor(5, 5), QColor(100, 100, 100));

    load_flag(today, back + "garbage.png", flag);
    EXPECT_TRUE(flag.isNull());
    EXPECT_EQ(alerts.texts.size(), 1u);  // no alert for a file that opens

    load_flag(today, back + "good.png", flag);
    EXPECT_EQ(flag.pixelColor(5, 5), QColor(10, 200, 30));
}

// The split is between opening and decoding: a missing file gives one alert and a null image, and
// the game's own title gives neither.
TEST_F(PictureFiles, LoadBmpAlertsOnlyWhenTheFileCannotBeOpened) {
    AlertRecorder alerts;
    today.app_dir();
    EXPECT_FALSE(load_bmp(today, "title.png").isNull());  // the game's own data folder
    EXPECT_TRUE(load_bmp(today, "no-such-picture.png").isNull());
    ASSERT_EQ(alerts.texts.size(), 1u);
    EXPECT_EQ(alerts.texts[0], "For some reason, I could not load bitmap named:\n" +
                                   today.data_path("no-such-picture.png"));
}

TEST_F(PictureFiles, APictureLargerThanAnyOfTheGamesIsNotDecoded) {
    // Within Qt's own limits, but far beyond a flag or a title: decoding it
    // would take 100 MB, and a hostile file could claim more.
    QImage large(5000, 5000, QImage::Format_Grayscale8);
    // 5000 by 5000 is 25 million pixels, 100 MB at four bytes each. One flat colour keeps the file
    // itself small, so a check on the file's size would not catch it.
    large.fill(40);
    ASSERT_TRUE(large.save(path("large.png")));
    EXPECT_TRUE(FetchBitmap(path("large.png").toStdString()).isNull());
    // A side of 4096 must still be accepted. This picture has just 65536 pixels, so the width
    // alone is put to the test.
    QImage fits(4096, 16, QImage::Format_Grayscale8);
    fits.fill(40);
    ASSERT_TRUE(fits.save(path("wide.png")));
    EXPECT_EQ(FetchBitmap(path("wide.png").toStdString()).size(), QSize(4096, 16));
}

TEST(WindowPosTest, GivesTheAskedSizeOnScreen) {
    const QRect frame = find_win_pos(280, 340);
    EXPECT_EQ(frame.width(), 280);
    EXPECT_EQ(frame.height(), 340);
    EXPECT_GE(frame.left(), 0);
    EXPECT_GE(frame.top(), 0);
}

TEST_F(PictureFiles, AHelpPageThatCannotBeOpenedGivesAnAlertNamingIt) {
    AlertRecorder alerts;
    // A directory counts as a page that cannot be opened, just like a missing file, and each
    // failure gives one alert.
    for (const char* page : {"missing.html", "folder.png"}) {
        EXPECT_FALSE(open_help_page(path(page).toStdString()));
        EXPECT_EQ(alerts.texts.back(),
                  "Could not open the help page:\n" + path(page).toStdString());
    }
    EXPECT_EQ(alerts.texts.size(), 2u);
}

// Titles padded for another desktop's title tabs lose only their trailing
// blanks.
TEST(TrimmedTitleTest, DropsTrailingBlanksOnly) {
    // Twenty trailing blanks go and a title of nothing but blanks becomes empty, while the two
    // leading blanks of "  Edit Group" stay.
    const std::pair<QString, QString> cases[] = {
        {"Set game speed" + QString(20, ' '), "Set game speed"},
        {QString(29, ' '), ""},
        {"  Edit Group", "  Edit Group"},
        {"Set parameters", "Set parameters"},
        {"", ""},
    };
    for (const auto& [title, shown] : cases)
        EXPECT_EQ(trimmed_title(title), shown) << "'" << title.toStdString() << "'";
}

}  // namespace
}  // namespace kestrova

/*
 * Checks that settings pass from one Settings object to the next, that a stored value the game
 * cannot use gives its default, and that only a suitable file is read or written. Settings objects
 * are short-lived here: one stores values and goes out of scope before another is made to read
 * them. raw() changes single keys without going through the setters, while SettingsFileTest puts a
 * pipe, a link or other bytes where the file should be. The tests that put garbage or a folder at
 * the path take it away again.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <random>

#include "support/named_pipe.h"

namespace kestrova {
namespace {

const QList<QRect> one_screen = {QRect(0, 0, 1920, 1080)};

// The raw store under the game's names, as another run would find it.
QSettings raw() {
    // QSettings cannot be copied; returning the temporary directly works because C++17 builds it
    // in the caller's place. It takes any key and value, so a test can store what the setters of
    // Settings have no way to pass.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Kestrova", "Kestrova");
}

TEST(SettingsTest, TheTestsKeepTheirSettingsAwayFromThePlayers) {
    // Asked of the object rather than assumed, since the tests below delete and overwrite whatever
    // is at this path.
    const QString file = Settings().file_name();
    EXPECT_FALSE(file.startsWith(QDir::homePath() + "/.config")) << file.toStdString();
    EXPECT_TRUE(file.endsWith("Kestrova/Kestrova.conf")) << file.toStdString();
}

// Every value is its default.
void expect_all_defaults(const Settings& s) {
    EXPECT_FALSE(s.window_frame(one_screen));
    EXPECT_TRUE(s.window_maximized());
    EXPECT_EQ(s.log_height(), Settings::default_log_height);
    EXPECT_FALSE(s.zoom());
    EXPECT_TRUE(s.show_tooltips());
    EXPECT_TRUE(s.autosave());
    // This asks whether a value is there at all, not whether it is zero: nothing remembered and a
    // remembered 0 are different answers.
    EXPECT_FALSE(s.log_resistance());
    EXPECT_EQ(s.palette(), PaletteKind::as_designed);
    EXPECT_FALSE(s.group_marks());
    EXPECT_EQ(s.language(), QString());
    EXPECT_EQ(s.text_size(), 100);
}

TEST(SettingsTest, NothingRememberedGivesTheDefaults) {
    expect_all_defaults(Settings());
}

TEST(SettingsTest, WhatIsRememberedComesBackInTheNextRun) {
    {
        // The flags are set to the opposite of their defaults, so a getter that ignored the file
        // would be caught. The block ends the object's life before anything is read back.
        Settings s;
        s.set_window(QRect(40, 60, 1024, 700), false);
        s.set_log_height(180);
        s.set_zoom({2.5, 311.25, 402.5, false});
        s.set_show_tooltips(false);
        s.set_autosave(false);
        s.set_log_resistance(0);
        s.set_palette(PaletteKind::allegiance);
        s.set_group_marks(true);
        s.set_language("de");
        s.set_text_size(175);
    }
    // From the file, not from this run's cache of it.
    ASSERT_TRUE(QFileInfo::exists(Settings().file_name()));
    const Settings s;
    EXPECT_EQ(s.window_frame(one_screen), QRect(40, 60, 1024, 700));
    EXPECT_FALSE(s.window_maximized());
    EXPECT_EQ(s.log_height(), 180);
    const auto zoom = s.zoom();
    ASSERT_TRUE(zoom);
    EXPECT_DOUBLE_EQ(zoom->scale, 2.5);
    EXPECT_DOUBLE_EQ(zoom->centre_x, 311.25);
    EXPECT_DOUBLE_EQ(zoom->centre_y, 402.5);
    EXPECT_FALSE(zoom->fitted);
    EXPECT_FALSE(s.show_tooltips());
    EXPECT_FALSE(s.autosave());
    // A remembered 0 has to come back as a value. Were it taken for "nothing remembered", the
    // comparison with uint8_t(0) would fail.
    EXPECT_EQ(s.log_resistance(), uint8_t(0));
    EXPECT_EQ(s.palette(), PaletteKind::allegiance);
    EXPECT_TRUE(s.group_marks());
    EXPECT_EQ(s.language(), "de");
    EXPECT_EQ(s.text_size(), 175);

    // Each Settings() is a temporary that is gone at the end of its statement, so the next one has
    // to find the zoom in the store. The first round had fitted false; this one covers true.
    Settings().set_zoom({3, 10, 10, true});
    ASSERT_TRUE(Settings().zoom());
    EXPECT_TRUE(Settings().zoom()->fitted);
}

// One value that no longer fits, or never did; the getter gives its default.
struct BadValue {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* key;
    QVariant value;
    // True when the getter that reads this key gives its default again.
    std::function<bool(const Settings&)> fell_back;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadValue. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadValue& c, std::ostream* os) {
    *os << c.name;
}

class SettingsBadValueTest : public ::testing::TestWithParam<BadValue> {};

TEST_P(SettingsBadValueTest, FallsBackToTheDefault) {
    const BadValue& c = GetParam();
    {
        // Good values go in first, so that the one bad key is the only reason for a fallback. With
        // window/width at 12, for example, x, y and height are still those of a usable frame.
        // Tooltips are stored as false because their default is true; a leftover false would show.
        Settings s;
        s.set_window(QRect(100, 100, 800, 600), false);
        s.set_log_height(200);
        s.set_zoom({2, 500, 300, false});
        s.set_show_tooltips(false);
        s.set_log_resistance(0);
    }
    // The temporary QSettings writes its change when it is destroyed at the end of this statement,
    // before the Settings on the next line is made.
    raw().setValue(c.key, c.value);
    EXPECT_TRUE(c.fell_back(Settings()));
}

// One bad number of the four drops the whole frame; the getter does not mend it with parts of a
// default.
const auto no_frame = [](const Settings& s) { return !s.window_frame(one_screen); };
// The same holds for the zoom: a bad scale, centre or fitted flag leaves no zoom at all.
const auto no_zoom = [](const Settings& s) { return !s.zoom(); };
const auto designed = [](const Settings& s) { return s.palette() == PaletteKind::as_designed; };
const auto plain_text = [](const Settings& s) { return s.text_size() == 100; };
const auto default_log = [](const Settings& s) {
    return s.log_height() == Settings::default_log_height;
};

// Each row spoils one key. At x 50000 the frame starts far to the right of the 1920 pixel wide
// screen; at y -5000 its 600 rows end at -4401, above row 0. Wrong types and numbers out of range
// are both tried for several keys, since text that fails to convert and a number that converts but
// does not fit are refused for different reasons. The lambda at the end names each test after its
// row.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsBadValueTest,
    ::testing::Values(BadValue{"window_off_every_screen", "window/x", 50000, no_frame},
                      BadValue{"window_above_the_screen", "window/y", -5000, no_frame},
                      BadValue{"window_too_narrow", "window/width", 12, no_frame},
                      BadValue{"window_too_tall", "window/height", 900000, no_frame},
                      BadValue{"window_not_a_number", "window/x", "left", no_frame},
                      BadValue{"maximized_not_a_flag", "window/maximized", "perhaps",
                               [](const Settings& s) { return s.window_maximized(); }},
                      BadValue{"text_size_between_steps", "view/text_size", 130, plain_text},
                      BadValue{"text_size_too_large", "view/text_size", 400, plain_text},
                      BadValue{"text_size_negative", "view/text_size", -150, plain_text},
                      BadValue{"text_size_not_a_number", "view/text_size", "huge", plain_text},
                      BadValue{"log_too_low", "layout/log_height", 3, default_log},
                      BadValue{"log_too_high", "layout/log_height", 123456, default_log},
                      BadValue{"log_not_a_number", "layout/log_height", "tall", default_log},
                      BadValue{"zoom_not_a_number", "zoom/scale", "banana", no_zoom},
                      BadValue{"zoom_infinite", "zoom/scale", "inf", no_zoom},
                      BadValue{"zoom_negative", "zoom/scale", -2.0, no_zoom},
                      BadValue{"zoom_zero", "zoom/scale", 0.0, no_zoom},
                      BadValue{"zoom_centre_nan", "zoom/centre_x", "nan", no_zoom},
                      BadValue{"zoom_fitted_not_a_flag", "zoom/fitted", 7, no_zoom},
                      BadValue{"tooltips_not_a_flag", "options/show_tooltips", "sometimes",
                               [](const Settings& s) { return s.show_tooltips(); }},
                      BadValue{"log_resistance_out_of_range", "options/log_resistance", 2,
                               [](const Settings& s) { return !s.log_resistance(); }},
                      BadValue{"colours_past_the_last", "view/colours", 3, designed},
                      BadValue{"colours_negative", "view/colours", -1, designed},
                      BadValue{"colours_not_a_number", "view/colours", "safe", designed},
                      BadValue{"group_patterns_not_a_flag", "view/group_patterns", 2,
                               [](const Settings& s) { return !s.group_marks(); }},
                      BadValue{"language_not_one_the_game_speaks", "options/language", "xx",
                               [](const Settings& s) { return s.language().isEmpty(); }},
                      BadValue{"language_a_path", "options/language", "../../etc/passwd",
                               [](const Settings& s) { return s.language().isEmpty(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsTest, AGarbageFileGivesTheDefaults) {
    const QString path = Settings().file_name();
    // The folder may not exist yet if nothing has been saved, and opening a file for writing does
    // not create it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    // The seed is fixed and the output of mt19937 is laid down by the standard, so the garbage is
    // the same in each run and a failure can be repeated.
    std::mt19937 bytes(7);
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i) garbage.append(char(bytes() & 0xFF));
    // Keys the game reads, with values no reader of ours takes.
    garbage.append("\n[window]\nx=\"\\x\nwidth=@Rect(\n[zoom]\nscale=1e999\nfitted=@Variant(\\0\n");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(garbage);
    file.close();
    expect_all_defaults(Settings());
    // Removed so that a later test does not start from the garbage.
    QFile::remove(path);
}

TEST(SettingsTest, AFolderWhereTheFileShouldBeGivesTheDefaults) {
    const QString path = Settings().file_name();
    // mkpath cannot make a folder where a regular file already has the name, so the file has to go
    // first.
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path));
    expect_all_defaults(Settings());
    QDir(path).removeRecursively();
}

TEST(SettingsTest, ForgettingAllLeavesNothingRemembered) {
    {
        // Values away from their defaults, so that forgetting them makes a difference. The block
        // closes before forget_all, so no object with these values is still alive when the store
        // is emptied.
        Settings s;
        s.set_window(QRect(10, 10, 900, 700), false);
        s.set_show_tooltips(false);
        s.set_log_resistance(0);
    }
    Settings::forget_all();
    expect_all_defaults(Settings());
}

TEST(SettingsTest, AFrameFitsWhenEnoughOfItIsOnAScreen) {
    // Side by side: the first covers x 0 to 1919, the second x 1920 to 3199 and only 1024 rows.
    const QList<QRect> two = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    struct Case {
        QRect frame;
        bool fits;
    };
    // The visible part is what counts. A frame 800 wide at x -760 shows 800 - 760 = 40 columns and
    // is refused, while at -736 it shows 64 and fits. At y 1060 only 1080 - 1060 = 20 rows are
    // left above the lower edge.
    const Case cases[] = {
        {QRect(100, 100, 800, 600), true},
        {QRect(2000, 100, 800, 600), true},    // on the second screen
        {QRect(-760, 100, 800, 600), false},   // 40 pixels on the left edge
        {QRect(-736, 100, 800, 600), true},    // 64 of them
        {QRect(100, 1060, 800, 600), false},   // 20 pixels at the bottom
        {QRect(4000, 2000, 800, 600), false},  // off every screen
        {QRect(-5000, -5000, 800, 600), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame_on_screens(c.frame, two), c.fits) << c.frame.x() << "," << c.frame.y();
    // With no screens known nothing fits, not even a frame at the origin.
    EXPECT_FALSE(frame_on_screens(QRect(0, 0, 800, 600), {}));
}

// Where the settings file should be: anything but a regular file of a
// bounded size is not read (nothing waits on a pipe) and never written over;
// the game starts from the defaults and says so in one line.
class SettingsFileTest : public ::testing::Test {
protected:
    SettingsFileTest() : path(Settings().file_name()) {
        QFile::remove(path);
        // EXPECT and not ASSERT, because a fatal assertion returns from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    }
    // Takes away whatever a test left at the path. Of a link it removes the link itself, not the
    // target.
    ~SettingsFileTest() override { QFile::remove(path); }

    // Reads the settings and sets one, as an Options item does; what the
    // read found and what it printed.
    std::string read_and_set(bool& defaults) {
        ::testing::internal::CaptureStderr();
        {
            // The object lives in a block of its own so that anything it writes or prints when
            // destroyed falls before the captured text is collected.
            Settings s;
            // Read before the set below, which would otherwise change the answer. The log height
            // is the telling half: remembered holds 300 for it, but has tooltips true, the same as
            // the default.
            defaults = s.log_height() == Settings::default_log_height && s.show_tooltips();
            s.set_show_tooltips(false);
        }
        return ::testing::internal::GetCapturedStderr();
    }
    static void write(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray read(const QString& file) {
        QFile f(file);
        // A file that cannot be opened gives the same empty array as an empty file, so a
        // comparison with known bytes fails in both cases.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static bool one_line(const std::string& text) {
        // The first newline must also be the last character, which rules out a second line and a
        // missing line end. The empty check comes first because size() - 1 would wrap round to
        // npos, the very value find gives when there is no newline. The rfind from position 0
        // tests the prefix only.
        return !text.empty() && text.find('\n') == text.size() - 1 &&
               text.rfind("kestrova: ", 0) == 0;
    }

    const QString path;
    QTemporaryDir elsewhere;
    // The height of 300 shows whether the file was read, and the tooltips turning false shows
    // whether it was written.
    const QByteArray remembered = "[layout]\nlog_height=300\n[options]\nshow_tooltips=true\n";
};

TEST_F(SettingsFileTest, APipeInPlaceOfTheFileGivesTheDefaultsAtOnceAndStaysAPipe) {
    testing::NamedPipe pipe(path);
    ASSERT_TRUE(pipe.made());
    // Starts as the opposite of what is expected, so the result must come from the call.
    bool defaults = false;
    const std::string said = read_and_set(defaults);
    EXPECT_FALSE(pipe.waited_on()) << "the settings waited on a pipe";
    EXPECT_TRUE(defaults);
    EXPECT_TRUE(one_line(said)) << said;
    EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;
    EXPECT_TRUE(pipe.still_a_pipe());

    // Forgetting them (kestrova --reset-settings) neither waits nor replaces it.
    ::testing::internal::CaptureStderr();
    Settings::forget_all();
    const std::string forgot = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(pipe.waited_on());
    EXPECT_TRUE(pipe.still_a_pipe());
    EXPECT_TRUE(one_line(forgot)) << forgot;
}

TEST_F(SettingsFileTest, AFileLargerThanTheBoundIsNotReadNorWrittenOver) {
    QByteArray large = remembered;
    // The padding alone is as long as the bound, so the file is over it by the length of
    // remembered. Blank lines change no setting, which leaves the size as the only ground for
    // refusing it.
    large.append(QByteArray(qsizetype(Settings::max_file_bytes), '\n'));
    write(path, large);
    bool defaults = false;
    const std::string said = read_and_set(defaults);
    EXPECT_TRUE(defaults) << "a remembered value of an oversize file was read";
    EXPECT_TRUE(one_line(said)) << said;
    EXPECT_NE(said.find("too large"), std::string::npos) << said;
    // The same bytes as before, although a setting was changed in between: the change was not
    // saved over the file.
    EXPECT_EQ(read(path), large);

    // Just under the bound, it reads.
    write(path, remembered +
                    QByteArray(qsizetype(Settings::max_file_bytes) - remembered.size() - 1, '\n'));
    // The same settings with one byte less than the bound, so the 300 is now found.
    EXPECT_EQ(Settings().log_height(), 300);
}

// Through a link: a regular file (or none yet) is read and replaced, the
// link staying a link; anything else is left as it is.
TEST_F(SettingsFileTest, ALinkIsFollowedOnlyToARegularFileOrNothing) {
    const QString target = elsewhere.filePath("dotfiles.conf");
    write(target, remembered);
    ASSERT_TRUE(QFile::link(target, path));
    bool defaults = true;
    // No output at all: following a link to a regular file is nothing to warn about.
    EXPECT_EQ(read_and_set(defaults), "");
    EXPECT_FALSE(defaults);
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(read(target).contains("show_tooltips=false")) << read(target).toStdString();
    // The height was not set here, so it can only have been carried over from the old contents of
    // the target.
    EXPECT_TRUE(read(target).contains("log_height=300"));

    // A link to a name not yet there: the file is made there.
    QFile::remove(path);
    const QString fresh = elsewhere.filePath("fresh.conf");
    // A symbolic link can be made before its target exists, so the path is now a link that leads
    // nowhere.
    ASSERT_TRUE(QFile::link(fresh, path));
    EXPECT_EQ(read_and_set(defaults), "");
    EXPECT_TRUE(defaults);
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(read(fresh).contains("show_tooltips=false"));

    // A link to what is not a regular file (a pipe standing for /dev/full,
    // a folder): not read, not written, not replaced.
    QFile::remove(path);
    testing::NamedPipe pipe(elsewhere.filePath("device"));
    ASSERT_TRUE(pipe.made());
    ASSERT_TRUE(QFile::link(elsewhere.filePath("device"), path));
    std::string said = read_and_set(defaults);
    EXPECT_TRUE(defaults);
    EXPECT_FALSE(pipe.waited_on());
    EXPECT_TRUE(pipe.still_a_pipe());
    EXPECT_TRUE(one_line(said)) << said;
    ::testing::internal::CaptureStderr();
    Settings::forget_all();
    said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(pipe.still_a_pipe());
    EXPECT_TRUE(one_line(said)) << said;

    // Removes only the link; the pipe stays in the other folder.
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(elsewhere.filePath("folder")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("folder"), path));
    said = read_and_set(defaults);
    EXPECT_TRUE(defaults);
    EXPECT_TRUE(one_line(said)) << said;
    EXPECT_TRUE(QFileInfo(elsewhere.filePath("folder")).isDir());
    // Still empty, so no file was made inside the folder by way of the link.
    EXPECT_TRUE(QDir(elsewhere.filePath("folder")).isEmpty());
}

// A file that does not read as settings is kept as it is too: the player
// may want what is in it.
TEST_F(SettingsFileTest, WhatIsNotReadIsNotWrittenOverButForgettingEmptiesIt) {
    // The section header is never closed and neither is the quoted value. The file is small and
    // regular, so it is refused for its contents alone.
    const QByteArray unreadable = "[window\nx=\"\\x\n";
    write(path, unreadable);
    bool defaults = false;
    const std::string said = read_and_set(defaults);
    EXPECT_TRUE(defaults);
    EXPECT_EQ(read(path), unreadable);
    EXPECT_TRUE(one_line(said)) << said;
    // Asked for, the reset empties a regular file whatever it holds.
    QByteArray large = remembered;
    large.append(QByteArray(qsizetype(Settings::max_file_bytes), '\n'));
    write(path, large);
    // Reading refuses a file of this size, but the reset does not have to read it. The file stays
    // in place with no bytes left.
    Settings::forget_all();
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(QFileInfo(path).size(), 0);
    bool fresh = false;
    // An empty file counts as readable: the defaults apply and no line is printed.
    EXPECT_EQ(read_and_set(fresh), "");
    EXPECT_TRUE(fresh);
}

}  // namespace
}  // namespace kestrova

#include "platform/settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <random>

namespace kestrova {
namespace {

const QList<QRect> one_screen = {QRect(0, 0, 1920, 1080)};

// The raw store under the game's names, as another run would find it.
QSettings raw() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Kestrova", "Kestrova");
}

TEST(SettingsTest, TheTestsKeepTheirSettingsAwayFromThePlayers) {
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
    EXPECT_FALSE(s.log_resistance());
}

TEST(SettingsTest, NothingRememberedGivesTheDefaults) {
    expect_all_defaults(Settings());
}

TEST(SettingsTest, WhatIsRememberedComesBackInTheNextRun) {
    {
        Settings s;
        s.set_window(QRect(40, 60, 1024, 700), false);
        s.set_log_height(180);
        s.set_zoom({2.5, 311.25, 402.5, false});
        s.set_show_tooltips(false);
        s.set_autosave(false);
        s.set_log_resistance(0);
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
    EXPECT_EQ(s.log_resistance(), uint8_t(0));

    Settings fitted;
    fitted.set_zoom({3, 10, 10, true});
    ASSERT_TRUE(Settings().zoom());
    EXPECT_TRUE(Settings().zoom()->fitted);
}

// One value that no longer fits, or never did; the getter gives its default.
struct BadValue {
    const char* name;
    const char* key;
    QVariant value;
    std::function<bool(const Settings&)> fell_back;
};

void PrintTo(const BadValue& c, std::ostream* os) {
    *os << c.name;
}

class SettingsBadValueTest : public ::testing::TestWithParam<BadValue> {};

TEST_P(SettingsBadValueTest, FallsBackToTheDefault) {
    const BadValue& c = GetParam();
    {
        Settings s;
        s.set_window(QRect(100, 100, 800, 600), false);
        s.set_log_height(200);
        s.set_zoom({2, 500, 300, false});
        s.set_show_tooltips(false);
        s.set_log_resistance(0);
    }
    raw().setValue(c.key, c.value);
    EXPECT_TRUE(c.fell_back(Settings()));
}

const auto no_frame = [](const Settings& s) { return !s.window_frame(one_screen); };
const auto no_zoom = [](const Settings& s) { return !s.zoom(); };
const auto default_log = [](const Settings& s) {
    return s.log_height() == Settings::default_log_height;
};

INSTANTIATE_TEST_SUITE_P(
    Values, SettingsBadValueTest,
    ::testing::Values(BadValue{"window_off_every_screen", "window/x", 50000, no_frame},
                      BadValue{"window_above_the_screen", "window/y", -5000, no_frame},
                      BadValue{"window_too_narrow", "window/width", 12, no_frame},
                      BadValue{"window_too_tall", "window/height", 900000, no_frame},
                      BadValue{"window_not_a_number", "window/x", "left", no_frame},
                      BadValue{"maximized_not_a_flag", "window/maximized", "perhaps",
                               [](const Settings& s) { return s.window_maximized(); }},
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
                               [](const Settings& s) { return !s.log_resistance(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsTest, AGarbageFileGivesTheDefaults) {
    const QString path = Settings().file_name();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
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
    QFile::remove(path);
}

TEST(SettingsTest, AFolderWhereTheFileShouldBeGivesTheDefaults) {
    const QString path = Settings().file_name();
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path));
    expect_all_defaults(Settings());
    QDir(path).removeRecursively();
}

TEST(SettingsTest, ForgettingAllLeavesNothingRemembered) {
    {
        Settings s;
        s.set_window(QRect(10, 10, 900, 700), false);
        s.set_show_tooltips(false);
        s.set_log_resistance(0);
    }
    Settings::forget_all();
    expect_all_defaults(Settings());
}

TEST(SettingsTest, AFrameFitsWhenEnoughOfItIsOnAScreen) {
    const QList<QRect> two = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    struct Case {
        QRect frame;
        bool fits;
    };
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
    EXPECT_FALSE(frame_on_screens(QRect(0, 0, 800, 600), {}));
}

}  // namespace
}  // namespace kestrova

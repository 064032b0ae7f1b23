/*
 * Keeps the player's choices between runs. The constructor reads the whole file into values_;
 * getters check what they find there and fall back to a default or to nothing; setters change
 * memory only, in values_ and changes_. The destructor reads the file again, lays changes_ over it
 * and replaces it, so a change reaches the disk when the object goes. Failures are noted on
 * standard error and never thrown. QSettings works on a temporary copy, between read_bytes and
 * write_file_atomically.
 */
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/language.h"
#include "platform/text_size.h"
#include "world/save_file.h"

namespace kestrova {

namespace {
constexpr const char* frame_x = "window/x";
constexpr const char* frame_y = "window/y";
constexpr const char* frame_width = "window/width";
constexpr const char* frame_height = "window/height";
constexpr const char* maximized_key = "window/maximized";
constexpr const char* log_height_key = "layout/log_height";
constexpr const char* zoom_scale = "zoom/scale";
constexpr const char* zoom_x = "zoom/centre_x";
constexpr const char* zoom_y = "zoom/centre_y";
constexpr const char* zoom_fitted = "zoom/fitted";
constexpr const char* tooltips_key = "options/show_tooltips";
constexpr const char* forecast_key = "options/show_forecast";
constexpr const char* autosave_key = "options/autosave";
constexpr const char* minimap_key = "view/show_minimap";
constexpr const char* palette_key = "view/colours";
constexpr const char* group_marks_key = "view/group_patterns";
constexpr const char* text_size_key = "view/text_size";
constexpr const char* language_key = "options/language";
constexpr const char* log_resistance_key = "options/log_resistance";
// Bounds a stored x or y to 1048576 pixels either way, so that adding a width to it cannot
// overflow an int.
constexpr int max_position = 1 << 20;
}  // namespace

namespace {
// One line on standard error: the game goes on without its settings.
void note(const std::string& text) {
    std::fprintf(stderr, "kestrova: %s\n", text.c_str());
}

// The file's bytes, none when it is not there; false with why when it is
// there but not a regular file of at most Settings::max_file_bytes (looked
// at before it is opened: nothing waits on a pipe, no device is opened).
bool read_bytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& why) {
    bytes.clear();
    FileTarget target;
    if (!resolve_file_target(path, target, why)) return false;
    // No file is a success with no bytes, so a first start gets the defaults and may still save.
    if (!target.exists) return true;
    if (!target.regular) {
        why = "it is not a regular file";
        return false;
    }
    return read_file_capped(path, Settings::max_file_bytes, bytes, why);
}

// QSettings reads and writes its format on a private copy: the player's
// file is only ever read and replaced by read_bytes and write_file_atomically.
class Scratch {
public:
    explicit Scratch(const std::vector<uint8_t>& bytes) {
        QFile file(path());
        // A short write counts as failure, or QSettings would take half a file for the whole one.
        ok_ = dir_.isValid() && file.open(QIODevice::WriteOnly) &&
              file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) ==
                  qint64(bytes.size());
    }
    bool ok() const { return ok_; }
    QString path() const { return dir_.filePath(QStringLiteral("settings.conf")); }
    std::vector<uint8_t> bytes() const {
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QByteArray all = file.readAll();
        return std::vector<uint8_t>(all.begin(), all.end());
    }

private:
    // The folder is deleted with this object, so a QSettings opened on path() must go first; both
    // users declare theirs after the Scratch.
    QTemporaryDir dir_;
    bool ok_ = false;
};

// The values in bytes, or false when they do not read as settings.
bool parse(const std::vector<uint8_t>& bytes, QVariantMap& values) {
    values.clear();
    // An empty file is valid and holds no settings; forget_all relies on this.
    if (bytes.empty()) return true;
    const Scratch scratch(bytes);
    if (!scratch.ok()) return false;
    const QSettings ini(scratch.path(), QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) return false;
    // Copied after the status check, so a failed parse leaves values empty rather than half
    // filled.
    for (const QString& key : ini.allKeys()) values.insert(key, ini.value(key));
    return true;
}
}  // namespace

QString Settings::default_file_name() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" +
           organisation + "/" + application + ".conf";
}

Settings::Settings() : path_(default_file_name()) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!read_bytes(path_.toStdString(), bytes, why)) {
        note("the settings in '" + path_.toStdString() + "' are not read (" + why +
             "): the game starts from the defaults and keeps none of them");
        return;
    }
    if (!parse(bytes, values_)) {
        note("the settings in '" + path_.toStdString() +
             "' are not read (they do not read as settings): the game starts from the defaults "
             "and keeps none of them");
        return;
    }
    // Set last, after both the read and the parse succeeded. Without it the destructor writes
    // nothing, so a file that could not be understood is left as it is.
    writable_ = true;
}

Settings::~Settings() {
    if (changes_.isEmpty() || !writable_) return;
    // What the file holds now, with this object's changes on top: another
    // Settings may have written since this one read.
    const std::string path = path_.toStdString();
    std::vector<uint8_t> bytes;
    std::string why;
    if (!read_bytes(path, bytes, why)) {
        note("the settings are not saved in '" + path + "': " + why);
        return;
    }
    const Scratch scratch(bytes);
    if (!scratch.ok()) {
        note("the settings are not saved: no room for them in the temporary folder");
        return;
    }
    {
        QSettings ini(scratch.path(), QSettings::IniFormat);
        if (ini.status() != QSettings::NoError) {
            note("the settings are not saved in '" + path + "': it does not read as settings");
            return;
        }
        // Just the changed keys are set, so what another Settings saved under other keys survives.
        // When both changed the same key, the one destroyed last wins.
        for (auto i = changes_.cbegin(); i != changes_.cend(); ++i)
            ini.setValue(i.key(), i.value());
        // setValue may only change memory; sync writes the copy out, so the status after it tells
        // whether the bytes read back below are complete.
        ini.sync();
        if (ini.status() != QSettings::NoError) {
            note("the settings are not saved: they cannot be written out");
            return;
        }
    }
    // On a first save the settings' folder may not exist yet.
    QDir().mkpath(QFileInfo(path_).path());
    if (!write_file_atomically(path, scratch.bytes(), why))
        note("the settings are not saved: " + why);
}

// Empties the file instead of deleting it. A Settings object alive at that moment keeps its
// values, and its pending changes are still written when it is destroyed.
void Settings::forget_all() {
    const std::string path = default_file_name().toStdString();
    FileTarget target;
    std::string why;
    if (!resolve_file_target(path, target, why)) {
        note("the settings are not forgotten: " + why);
        return;
    }
    if (!target.exists) return;
    if (!write_file_atomically(path, {}, why)) note("the settings are not forgotten: " + why);
}

QVariant Settings::value(const char* key) const {
    return values_.value(QString::fromUtf8(key));
}

void Settings::set(const QString& key, const QVariant& value) {
    // Into both maps: values_ lets this object's getters see the change at once, changes_ tells
    // the destructor what to write.
    values_.insert(key, value);
    changes_.insert(key, value);
}

std::optional<int> Settings::whole(const char* key, int low, int high) const {
    // A file that did not read gives nothing at all, not half of it.
    const QVariant v = value(key);
    if (!v.isValid()) return std::nullopt;
    bool ok = false;
    // Read through text because a value from the file is a string while one just set is a number.
    // The range is tested on 64 bits before narrowing: 5000000000 is refused, not wrapped into
    // some int.
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    if (!ok || n < low || n > high) return std::nullopt;
    return int(n);
}

std::optional<double> Settings::number(const char* key) const {
    const QVariant v = value(key);
    if (!v.isValid()) return std::nullopt;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<bool> Settings::flag(const char* key) const {
    // Both 0/1 and true/false are understood. Other text, such as "2" or "yes", gives nothing, and
    // the caller's default applies.
    const auto n = whole(key, 0, 1);
    if (!n) {
        // QSettings writes bools as "true" and "false".
        const QString text = value(key).toString().trimmed();
        if (text == QLatin1String("true")) return true;
        if (text == QLatin1String("false")) return false;
        return std::nullopt;
    }
    return *n == 1;
}

// Asks that one screen alone show at least 64 x 32 pixels of the frame; parts on two screens are
// not added up. On a screen 1920 wide starting at 0, a frame at x = 1856 still shows 64 columns
// and passes, while one at x = 1900 shows 20 and fails.
bool frame_on_screens(const QRect& frame, const QList<QRect>& screens) {
    for (const QRect& screen : screens) {
        const QRect common = frame & screen;
        if (common.width() >= 64 && common.height() >= 32) return true;
    }
    return false;
}

std::optional<QRect> Settings::window_frame(const QList<QRect>& screens) const {
    const auto x = whole(frame_x, -max_position, max_position);
    const auto y = whole(frame_y, -max_position, max_position);
    const auto w = whole(frame_width, min_window_width, max_window_side);
    const auto h = whole(frame_height, min_window_height, max_window_side);
    // All or nothing: one missing or out-of-range number discards the whole frame, rather than
    // mixing stored and default sides.
    if (!x || !y || !w || !h) return std::nullopt;
    const QRect frame(*x, *y, *w, *h);
    if (!frame_on_screens(frame, screens)) return std::nullopt;
    return frame;
}

std::optional<QRect> Settings::window_frame() const {
    QList<QRect> screens;
    // The available geometry leaves out panels and docks, so a frame hidden behind one does not
    // count as visible. This needs a running QGuiApplication.
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    return window_frame(screens);
}

bool Settings::window_maximized() const {
    return flag(maximized_key).value_or(true);
}

void Settings::set_window(const QRect& frame, bool maximized) {
    set(frame_x, frame.x());
    set(frame_y, frame.y());
    set(frame_width, frame.width());
    set(frame_height, frame.height());
    set(maximized_key, maximized);
}

int Settings::log_height() const {
    // A height out of range gives the default; it is not clamped to the nearest limit.
    return whole(log_height_key, min_log_height, max_log_height).value_or(default_log_height);
}

void Settings::set_log_height(int pixels) {
    set(log_height_key, pixels);
}

std::optional<Settings::Zoom> Settings::zoom() const {
    const auto fitted = flag(zoom_fitted);
    if (!fitted) return std::nullopt;
    // A fitted map needs no scale or centre, so the stored ones are ignored and may even be
    // missing or malformed.
    if (*fitted) return Zoom{1, 0, 0, true};
    const auto scale = number(zoom_scale);
    const auto x = number(zoom_x);
    const auto y = number(zoom_y);
    // A scale of zero or below is refused along with a missing number; the centre may be any
    // finite value.
    if (!scale || !x || !y || !(*scale > 0)) return std::nullopt;
    return Zoom{*scale, *x, *y, false};
}

void Settings::set_zoom(const Zoom& zoom) {
    set(zoom_fitted, zoom.fitted);
    set(zoom_scale, zoom.scale);
    set(zoom_x, zoom.centre_x);
    set(zoom_y, zoom.centre_y);
}

bool Settings::show_tooltips() const {
    return flag(tooltips_key).value_or(true);
}

void Settings::set_show_tooltips(bool on) {
    set(tooltips_key, on);
}

bool Settings::show_forecast() const {
    return flag(forecast_key).value_or(true);
}

void Settings::set_show_forecast(bool on) {
    set(forecast_key, on);
}

bool Settings::show_minimap() const {
    return flag(minimap_key).value_or(true);
}

void Settings::set_show_minimap(bool on) {
    set(minimap_key, on);
}

int Settings::text_size() const {
    const int percent = whole(text_size_key, 0, 1000).value_or(100);
    // Being in range is not enough: a percentage that is not one of the steps also falls back to
    // 100.
    return is_text_size_step(percent) ? percent : 100;
}

void Settings::set_text_size(int percent) {
    set(text_size_key, percent);
}

PaletteKind Settings::palette() const {
    // The range is checked before the cast, so no number outside the enumeration gets through. The
    // file stores the number itself, so reordering PaletteKind would change what players have
    // chosen.
    return PaletteKind(whole(palette_key, 0, palette_kinds - 1).value_or(0));
}

void Settings::set_palette(PaletteKind kind) {
    set(palette_key, int(kind));
}

bool Settings::group_marks() const {
    return flag(group_marks_key).value_or(false);
}

void Settings::set_group_marks(bool on) {
    set(group_marks_key, on);
}

QString Settings::language() const {
    const QString code = value(language_key).toString().trimmed();
    // An unknown code reads as empty, which language_to_use takes as no choice and answers from
    // the desktop's languages.
    return is_game_language(code) ? code : QString();
}

void Settings::set_language(const QString& code) {
    set(language_key, is_game_language(code) ? code : QString());
}

std::optional<bool> Settings::alert_shown(const QString& kind) const {
    // The temporary UTF-8 bytes live until the end of this full expression, long enough for flag;
    // a pointer to them must not be kept. Nothing is returned for a kind never set, which lets the
    // caller tell that from a stored false.
    return flag(QString(QStringLiteral("alerts/") + kind).toUtf8().constData());
}

void Settings::set_alert_shown(const QString& kind, bool on) {
    set(QStringLiteral("alerts/") + kind, on);
}

bool Settings::autosave() const {
    return flag(autosave_key).value_or(true);
}

void Settings::set_autosave(bool on) {
    set(autosave_key, on);
}

std::optional<uint8_t> Settings::log_resistance() const {
    // Nothing stored stays distinct from a stored 0, so the caller can keep its own value.
    const auto n = whole(log_resistance_key, 0, 1);
    if (!n) return std::nullopt;
    return uint8_t(*n);
}

// Any nonzero value is stored as 1, because log_resistance() accepts nothing beyond 0 and 1.
void Settings::set_log_resistance(uint8_t on) {
    set(log_resistance_key, on ? 1 : 0);
}

}  // namespace kestrova

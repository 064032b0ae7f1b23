#include "platform/settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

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
constexpr const char* autosave_key = "options/autosave";
constexpr const char* minimap_key = "view/show_minimap";
constexpr const char* log_resistance_key = "options/log_resistance";
constexpr int max_position = 1 << 20;
}  // namespace

Settings::Settings()
    : settings_(QSettings::NativeFormat, QSettings::UserScope, organisation, application) {}

void Settings::forget_all() {
    Settings s;
    s.settings_.clear();
    s.settings_.sync();
}

std::optional<int> Settings::whole(const char* key, int low, int high) const {
    // A file that did not read gives nothing at all, not half of it.
    if (settings_.status() != QSettings::NoError) return std::nullopt;
    const QVariant v = settings_.value(key);
    if (!v.isValid()) return std::nullopt;
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    if (!ok || n < low || n > high) return std::nullopt;
    return int(n);
}

std::optional<double> Settings::number(const char* key) const {
    if (settings_.status() != QSettings::NoError) return std::nullopt;
    const QVariant v = settings_.value(key);
    if (!v.isValid()) return std::nullopt;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<bool> Settings::flag(const char* key) const {
    const auto n = whole(key, 0, 1);
    if (!n) {
        // QSettings writes bools as "true" and "false".
        if (settings_.status() != QSettings::NoError) return std::nullopt;
        const QString text = settings_.value(key).toString().trimmed();
        if (text == QLatin1String("true")) return true;
        if (text == QLatin1String("false")) return false;
        return std::nullopt;
    }
    return *n == 1;
}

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
    if (!x || !y || !w || !h) return std::nullopt;
    const QRect frame(*x, *y, *w, *h);
    if (!frame_on_screens(frame, screens)) return std::nullopt;
    return frame;
}

std::optional<QRect> Settings::window_frame() const {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    return window_frame(screens);
}

bool Settings::window_maximized() const {
    return flag(maximized_key).value_or(true);
}

void Settings::set_window(const QRect& frame, bool maximized) {
    settings_.setValue(frame_x, frame.x());
    settings_.setValue(frame_y, frame.y());
    settings_.setValue(frame_width, frame.width());
    settings_.setValue(frame_height, frame.height());
    settings_.setValue(maximized_key, maximized);
}

int Settings::log_height() const {
    return whole(log_height_key, min_log_height, max_log_height).value_or(default_log_height);
}

void Settings::set_log_height(int pixels) {
    settings_.setValue(log_height_key, pixels);
}

std::optional<Settings::Zoom> Settings::zoom() const {
    const auto fitted = flag(zoom_fitted);
    if (!fitted) return std::nullopt;
    if (*fitted) return Zoom{1, 0, 0, true};
    const auto scale = number(zoom_scale);
    const auto x = number(zoom_x);
    const auto y = number(zoom_y);
    if (!scale || !x || !y || !(*scale > 0)) return std::nullopt;
    return Zoom{*scale, *x, *y, false};
}

void Settings::set_zoom(const Zoom& zoom) {
    settings_.setValue(zoom_fitted, zoom.fitted);
    settings_.setValue(zoom_scale, zoom.scale);
    settings_.setValue(zoom_x, zoom.centre_x);
    settings_.setValue(zoom_y, zoom.centre_y);
}

bool Settings::show_tooltips() const {
    return flag(tooltips_key).value_or(true);
}

void Settings::set_show_tooltips(bool on) {
    settings_.setValue(tooltips_key, on);
}

bool Settings::show_minimap() const {
    return flag(minimap_key).value_or(true);
}

void Settings::set_show_minimap(bool on) {
    settings_.setValue(minimap_key, on);
}

std::optional<bool> Settings::alert_shown(const QString& kind) const {
    return flag(QString(QStringLiteral("alerts/") + kind).toUtf8().constData());
}

void Settings::set_alert_shown(const QString& kind, bool on) {
    settings_.setValue(QStringLiteral("alerts/") + kind, on);
}

bool Settings::autosave() const {
    return flag(autosave_key).value_or(true);
}

void Settings::set_autosave(bool on) {
    settings_.setValue(autosave_key, on);
}

std::optional<uint8_t> Settings::log_resistance() const {
    const auto n = whole(log_resistance_key, 0, 1);
    if (!n) return std::nullopt;
    return uint8_t(*n);
}

void Settings::set_log_resistance(uint8_t on) {
    settings_.setValue(log_resistance_key, on ? 1 : 0);
}

}  // namespace kestrova

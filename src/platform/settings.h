#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QVariantMap>
#include <cstddef>
#include <optional>

#include "map/group_palette.h"

namespace kestrova {

// What the desktop remembers between runs: the window, the log's height, the
// map's zoom and the Options. Kept in QSettings' format and place for
// "Kestrova"/"Kestrova" ($XDG_CONFIG_HOME/Kestrova/Kestrova.conf), but the
// file is read and written as a saved game is: read only when it is a
// regular file (or none) of at most max_file_bytes, written whole through a
// temporary file and only over a regular file (through links, too) or
// nothing. A file that cannot be read so gives the defaults, is never
// written over, and says why in one line on standard error. Every getter
// bounds what it reads; a value that is missing, unreadable or no longer
// fits gives the default, silently. A saved game holds none of it.
class Settings {
public:
    static constexpr const char* organisation = "Kestrova";
    static constexpr const char* application = "Kestrova";
    // Ours holds a few dozen lines.
    static constexpr size_t max_file_bytes = size_t(1) << 20;

    // Reads the file; what is set is written when the object goes.
    Settings();
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Forgets everything remembered (kestrova --reset-settings): the file is
    // replaced by an empty one, by the same rule as any write.
    static void forget_all();
    // Where the settings are kept.
    QString file_name() const { return path_; }
    static QString default_file_name();

    // The window's frame (its normal one when maximized): none when it was
    // never remembered, does not read as a frame, or lies off every screen.
    static constexpr int min_window_width = 320, min_window_height = 240;
    static constexpr int max_window_side = 32767;
    std::optional<QRect> window_frame(const QList<QRect>& screens) const;
    // The same for the screens there are.
    std::optional<QRect> window_frame() const;
    bool window_maximized() const;  // default: yes, as the game starts
    void set_window(const QRect& frame, bool maximized);

    // The history log's height under the map, in pixels.
    static constexpr int default_log_height = 150, min_log_height = 40, max_log_height = 4000;
    int log_height() const;
    void set_log_height(int pixels);

    struct Zoom {
        double scale = 1;
        double centre_x = 0, centre_y = 0;  // the map point at the view's centre
        bool fitted = true;
    };
    // None unless every part reads as a finite number and the scale is
    // positive; the map view refuses what does not fit its bounds.
    std::optional<Zoom> zoom() const;
    void set_zoom(const Zoom& zoom);

    bool show_tooltips() const;  // default: on
    void set_show_tooltips(bool on);
    bool show_forecast() const;  // default: on
    void set_show_forecast(bool on);
    bool autosave() const;  // default: on
    void set_autosave(bool on);
    bool show_minimap() const;  // default: on
    void set_show_minimap(bool on);
    // View > Colours: the palette the groups are shown in (default: as
    // designed); View > Group Patterns (default: off).
    PaletteKind palette() const;
    void set_palette(PaletteKind kind);
    bool group_marks() const;
    void set_group_marks(bool on);
    // View > Text Size, in per cent: one of text_size_steps (text_size.h);
    // anything else reads as 100.
    int text_size() const;
    void set_text_size(int percent);
    // The language chosen in Options > Language: one of the game's
    // languages' codes (language.h), or empty for the desktop's own, which
    // is also what any other text in the file gives.
    QString language() const;
    void set_language(const QString& code);
    // Whether a kind of alert (by its key name, alert_kind_name) reaches the
    // alert list; none when never chosen.
    std::optional<bool> alert_shown(const QString& kind) const;
    void set_alert_shown(const QString& kind, bool on);
    // Options that a saved game also holds: a loaded game's own win.
    std::optional<uint8_t> log_resistance() const;
    void set_log_resistance(uint8_t on);

private:
    std::optional<int> whole(const char* key, int low, int high) const;
    std::optional<double> number(const char* key) const;
    std::optional<bool> flag(const char* key) const;
    QVariant value(const char* key) const;
    void set(const QString& key, const QVariant& value);

    QString path_;
    QVariantMap values_;     // as read
    QVariantMap changes_;    // set since, to be written
    bool writable_ = false;  // it read (or there was none): it may be replaced
};

// A frame fits when at least a corner of its title bar's worth (64 x 32
// pixels) lies on one of the screens.
bool frame_on_screens(const QRect& frame, const QList<QRect>& screens);

}  // namespace kestrova

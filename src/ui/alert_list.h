#pragma once

#include <QString>
#include <QWidget>
#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>

#include "world/alert_rules.h"
#include "world/event.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace kestrova {

struct Desktop;
class World;

// The Options menu's label of a kind of alert.
QString alert_kind_label(AlertKind kind);
// The short line of an alert, under its date.
QString alert_text(const World& world, AlertKind kind, const Event& event);
// The country an alert points at (the player's, or the one the player
// fought for); 255 for the alerts about a group or the game.
uint8_t alert_country(AlertKind kind, const Event& event);

// Beside the log: what touched the player, oldest first, until dismissed. A
// click on one selects its country, centres the map on it and makes it
// flash. Nothing here is modal or stops the clock.
class AlertList : public QWidget {
    Q_OBJECT
public:
    struct Alert {
        AlertKind kind;
        Event event;
        uint8_t country;
        // Activated once (clicked, or reached by the key): no longer news.
        bool read = false;
    };
    using Kinds = std::bitset<alert_kinds>;
    // Enough to scroll back through; older alerts give way.
    static constexpr int kept = 200;

    explicit AlertList(Desktop& desktop, QWidget* parent = nullptr);

    // The main window's one-second pulse: the alerts of the entries
    // recorded since the last one.
    void Pulse();
    // Another game: its log is no news.
    void reload();

    Kinds chosen_kinds() const { return chosen_; }
    // Alerts of the kinds turned off no longer come in; those shown stay.
    void set_chosen_kinds(Kinds kinds) { chosen_ = kinds; }

    // The group whose alerts come in: the player's, or the strongest one of
    // a watched game.
    uint8_t followed_group() const { return followed_.group; }

    int count() const { return int(alerts_.size()); }
    const Alert& alert(int i) const { return alerts_[size_t(i)]; }
    // What a click on the alert does.
    // Marks it read.
    void activate(int i);
    // The oldest alert not yet read becomes the list's current row and is
    // activated; false, changing nothing, when every alert has been read.
    bool activate_next_unread();
    int unread_count() const;
    void dismiss(int i);
    void dismiss_all();

    // Selects and centres on the country, and makes it flash.
    std::function<void(uint8_t country)> on_country_clicked;

    QListWidget& list() { return *list_; }

private:
    void add(const Alert& alert);
    int row_of(const QWidget* row) const;
    void show_read(int i);
    void update_title();

    Desktop& desktop_;
    QLabel* title_ = nullptr;
    QPushButton* dismiss_all_ = nullptr;
    QListWidget* list_ = nullptr;
    std::deque<Alert> alerts_;
    Kinds chosen_ = default_alert_kinds();
    FollowedGroup followed_;
    size_t seen_size_ = 0;
    uint64_t seen_recorded_ = 0;
};

}  // namespace kestrova

#pragma once

#include <QAbstractListModel>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "world/chronicle_filter.h"
#include "world/event_wording.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListView;

class QHBoxLayout;

namespace kestrova {

struct Desktop;
class World;

// The name of a kind of entry, for the filter and the Options.
QString event_kind_label(EventKind kind);

// What the log shows of an entry, in the player's language where the rules
// wrote nothing.
QString log_date_text(const Event& event);
// An entry with an event in the player's language (the names as the rules
// wrote them); a line without one as written.
QString log_entry_text(const World& world, const Chronicle& chronicle, size_t index);
QString log_entry_text(const World& world, const Chronicle& chronicle, size_t index,
                       const LineTranslation& lines);
// The text shown for the kinds the rules write none for.
QString textless_entry_text(const World& world, const Event& event);
// The same as plain text, made fast for the filter's search over many entries.
std::function<std::string(const Event&)> textless_describer(const World& world);
// The country a click on the entry selects: the one it is about, else the
// one named first in its text (an entry without a kind); 255 when none.
uint8_t entry_country(const World& world, const Chronicle& chronicle, size_t index);

// The rows of the log: one per entry of the chronicle that passes the
// filter, made only when the list draws them.
class LogModel : public QAbstractListModel {
public:
    enum Role { entry_role = Qt::UserRole + 1, player_role };

    explicit LogModel(const World& world, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Filters the whole chronicle again.
    void set_filter(LogFilter filter);
    const LogFilter& filter() const { return filter_; }
    // Takes the entries recorded since the last look; begins again when the
    // chronicle shrank or lost its oldest entries, or the editor renumbered
    // the groups its entries name.
    void sync();
    // Forgets what it had seen: the chronicle is another game's.
    void reload();
    // The player's entries stand out.
    void set_player_group(uint8_t group);
    size_t entry_of(int row) const;

private:
    bool shows_all() const;

    const World& world_;
    LogFilter filter_;
    std::vector<uint32_t> rows_;  // unused while every entry is shown
    size_t seen_size_ = 0;
    uint64_t seen_recorded_ = 0;
    uint32_t seen_renumbered_ = 0;
    uint8_t player_group_ = no_index;
    // The rules' templates in the language spoken when the rows were made.
    LineTranslation lines_;
};

// The whole game's log under a filter bar: a kind, "My group", "Selected
// country" and a search field. New entries come in at each pulse; the list
// stays at its end unless the player scrolled up.
class LogView : public QWidget {
    Q_OBJECT
public:
    explicit LogView(Desktop& desktop, QWidget* parent = nullptr);

    // The main window's one-second pulse.
    void Pulse();
    // The chronicle now belongs to another game (a load, a new game).
    void reload();

    // A click on an entry that names a country.
    std::function<void(uint8_t country)> on_country_clicked;

    LogModel& model() { return *model_; }
    QListView& list() { return *list_; }
    QComboBox& kind_choice() { return *kind_; }
    QCheckBox& my_group_choice() { return *my_group_; }
    QCheckBox& selected_country_choice() { return *selected_country_; }
    QLineEdit& search_field() { return *search_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void apply_filter();
    // The filters on one row, or, where a large text leaves them too
    // little room, the two check boxes on a row of their own.
    void arrange_filters();
    LogFilter chosen_filter() const;

    Desktop& desktop_;
    LogModel* model_ = nullptr;
    QListView* list_ = nullptr;
    QComboBox* kind_ = nullptr;
    QCheckBox* my_group_ = nullptr;
    QCheckBox* selected_country_ = nullptr;
    QLineEdit* search_ = nullptr;
    QHBoxLayout* bar_ = nullptr;
    QHBoxLayout* second_bar_ = nullptr;
    bool two_rows_ = false;
    uint8_t filtered_country_ = no_index;
    uint8_t filtered_group_ = no_index;
};

}  // namespace kestrova

/*
 * Shows the game's chronicle as a filtered list of text rows. The controls of the filter bar are
 * gathered into one filter, which the model runs over the whole chronicle; a row leads back to its
 * entry, and its text is worded only when the list asks for it. At each pulse the view checks
 * whether the filter still fits the selection and the player's group, then takes in just the
 * entries added since the last look, or starts over when the chronicle changed in another way.
 */
#include "ui/log_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <memory>

#include "platform/desktop.h"
#include "platform/wording_text.h"
#include "world/alert_rules.h"
#include "world/country.h"
#include "world/group.h"
#include "world/wording.h"

namespace kestrova {

namespace {

QString text_of(const char* source) {
    return QCoreApplication::translate("LogView", source);
}

// The kind combo's labels, in the kinds' order.
constexpr std::array<const char*, event_kinds> kKindLabels = {
    QT_TRANSLATE_NOOP("LogView", "Troops sent"),
    QT_TRANSLATE_NOOP("LogView", "Attacks blocked"),
    QT_TRANSLATE_NOOP("LogView", "Resistance attacks"),
    QT_TRANSLATE_NOOP("LogView", "Reinforcements"),
    QT_TRANSLATE_NOOP("LogView", "Attacks"),
    QT_TRANSLATE_NOOP("LogView", "Retreats"),
    QT_TRANSLATE_NOOP("LogView", "Surrenders"),
    QT_TRANSLATE_NOOP("LogView", "Attackers too weak"),
    QT_TRANSLATE_NOOP("LogView", "Liberations"),
    QT_TRANSLATE_NOOP("LogView", "Conquests"),
    QT_TRANSLATE_NOOP("LogView", "Revolutions"),
    QT_TRANSLATE_NOOP("LogView", "End of the game"),
    QT_TRANSLATE_NOOP("LogView", "Groups eliminated"),
    QT_TRANSLATE_NOOP("LogView", "Ideologies destroyed"),
    QT_TRANSLATE_NOOP("LogView", "Nuclear strikes"),
    QT_TRANSLATE_NOOP("LogView", "Attacks repelled")};

const QColor kBackground(0, 32, 0);
const QColor kText(0, 220, 0);
const QColor kPlayerText(170, 255, 170);

bool is_word_char(QChar c) {
    return c.isLetterOrNumber();
}

}  // namespace

QString event_kind_label(EventKind kind) {
    const size_t i = size_t(kind);
    return i < kKindLabels.size() ? text_of(kKindLabels[i]) : QString();
}

QString log_date_text(const Event& event) {
    return date_words(event.year, std::clamp(int(event.month), 1, 12), event.day_of_month);
}

// A kind with no format of its own falls back to its filter label. textless_describer makes the
// same choice, and the two must stay in step for the search to find what the rows show.
QString textless_entry_text(const World& world, const Event& event) {
    if (textless_event_format(event).empty()) return event_kind_label(event.kind);
    return textless_event_text(world, event);
}

std::function<std::string(const Event&)> textless_describer(const World& world) {
    // Made once per filter: a search may describe many thousand entries.
    struct Texts {
        // By kind, then with the country it came from or without.
        std::array<std::array<std::string, 2>, event_kinds> formats;
        std::array<std::string, 256> names;
    };
    // The returned function may be copied, as std::function needs; the shared pointer lets the
    // copies use one table and keeps it alive as long as one of them exists.
    auto texts = std::make_shared<Texts>();
    for (size_t k = 0; k < event_kinds; ++k)
        for (size_t from_nowhere = 0; from_nowhere < 2; ++from_nowhere) {
            // The format may depend on whether the event has another country, so a probe is made
            // for both cases: other 0 fills slot 0 and no_index slot 1, the slots the lookup below
            // picks by the same test.
            Event probe;
            probe.kind = EventKind(k);
            probe.other = from_nowhere ? no_index : 0;
            const std::string_view format = textless_event_format(probe);
            texts->formats[k][from_nowhere] = !format.empty()
                                                  ? translated(format).toStdString()
                                                  : event_kind_label(EventKind(k)).toStdString();
        }
    for (size_t i = 0; i < texts->names.size(); ++i)
        texts->names[i] = country_name_text(world, uint8_t(i)).toStdString();
    // Formats and names are those of the moment this function was made; a country renamed later
    // shows here only once chosen_filter makes a new one.
    return [texts](const Event& e) {
        const std::string& format =
            texts->formats[size_t(e.kind) % event_kinds][e.other == no_index ? 1 : 0];
        std::string text;
        text.reserve(format.size() + 40);
        // One pass over the format: %1 becomes the name of the event's country and %2 that of the
        // other. Names are copied in without being looked at again, so a percent sign in a name
        // stays as it is. A % at the very end or before another character is copied too.
        for (size_t i = 0; i < format.size(); ++i) {
            if (format[i] == '%' && i + 1 < format.size() &&
                (format[i + 1] == '1' || format[i + 1] == '2')) {
                text += texts->names[format[i + 1] == '1' ? e.country : e.other];
                ++i;
            } else {
                text += format[i];
            }
        }
        return text;
    };
}

// Picks the wording by what the entry holds: without a kind, the stored line as written; with a
// kind but no text, the wording for textless events; otherwise the stored text put through the
// given templates. LogModel passes templates it fetched once, while the shorter form below fetches
// them at each call.
QString log_entry_text(const World& world, const Chronicle& chronicle, size_t index,
                       const LineTranslation& lines) {
    const std::string_view text = chronicle.text(index);
    const Chronicle::Entry& entry = chronicle.entry(index);
    if (!entry.has_kind) return QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (text.empty()) return textless_entry_text(world, entry.event);
    return event_line_text(world, entry.event, text, lines);
}

QString log_entry_text(const World& world, const Chronicle& chronicle, size_t index) {
    return log_entry_text(world, chronicle, index, translated_lines());
}

// For an entry with a kind, the event's country comes first and the other one second, each only if
// it still exists in the world; the text is not searched then. For a line without a kind, each
// country's name is looked for in the text.
uint8_t entry_country(const World& world, const Chronicle& chronicle, size_t index) {
    const Chronicle::Entry& entry = chronicle.entry(index);
    const auto exists = [&](uint8_t id) { return id != no_index && world.countries[id]; };
    if (entry.has_kind) {
        if (exists(entry.event.country)) return entry.event.country;
        if (exists(entry.event.other)) return entry.event.other;
        return no_index;
    }
    // An older save's line: the country named first, the longest name where
    // two start at the same place ("Niger" inside "Nigeria" is no match).
    const QString text =
        QString::fromUtf8(chronicle.text(index).data(), qsizetype(chronicle.text(index).size()));
    const day& today = world.today;
    qsizetype best_at = text.size();
    qsizetype best_length = 0;
    uint8_t best = no_index;
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* c = world.countries[size_t(i)].get();
        if (!c || c->name.empty()) continue;
        const QString name = QString::fromStdString(c->name);
        // Tries each place the name occurs until one stands as a word of its own. In "Nigeria and
        // Niger" the search for "Niger" hits 0, sees a letter behind it and goes on to 12.
        for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1)) {
            const qsizetype end = at + name.size();
            if ((at > 0 && is_word_char(text[at - 1])) ||
                (end < text.size() && is_word_char(text[end])))
                continue;
            // An earlier match wins, and at the same place the longer name: in "Guinea-Bissau",
            // "Guinea" also matches at 0, since a hyphen is no letter, but length 13 beats 6
            // whichever is tried first.
            if (at < best_at || (at == best_at && name.size() > best_length)) {
                best_at = at;
                best_length = name.size();
                best = uint8_t(i);
            }
            break;
        }
    }
    return best;
}

LogModel::LogModel(const World& world, QObject* parent)
    : QAbstractListModel(parent), world_(world) {
    reload();
}

// With no condition set, rows and entries have the same numbers, so rows_ stays empty. rowCount
// and entry_of must both follow this answer, or rows would lead to the wrong entries.
bool LogModel::shows_all() const {
    return filter_.all_kinds && filter_.group == no_index && filter_.country == no_index &&
           filter_.text.empty();
}

// Counts what was there at the last reload or sync, not what the chronicle holds now, because a
// view must hear of new rows before the count grows. A valid parent has no children: the list is
// flat.
int LogModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return int(shows_all() ? seen_size_ : rows_.size());
}

size_t LogModel::entry_of(int row) const {
    return shows_all() ? size_t(row) : size_t(rows_[size_t(row)]);
}

QVariant LogModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const Chronicle& chronicle = world_.today.chronicle;
    const size_t i = entry_of(index.row());
    // The chronicle can shrink between two syncs while the row count still stands at the old size;
    // such a row is shown empty until then.
    if (i >= chronicle.size()) return {};
    const Chronicle::Entry& entry = chronicle.entry(i);
    // An entry is the player's when their group is on either side of the event. A player group of
    // no_index is ruled out first, so it cannot match an event whose group is also no_index.
    const bool players =
        entry.has_kind && player_group_ != no_index &&
        (entry.event.group == player_group_ || entry.event.other_group == player_group_);
    switch (role) {
        case Qt::DisplayRole:
            return log_date_text(entry.event) + QStringLiteral("   ") +
                   log_entry_text(world_, chronicle, i, lines_);
        case Qt::FontRole:
            if (players) {
                QFont bold = QApplication::font();
                bold.setBold(true);
                return bold;
            }
            return {};
        case Qt::ForegroundRole:
            return players ? kPlayerText : kText;
        case entry_role:
            return qulonglong(i);
        case player_role:
            return players;
        default:
            return {};
    }
}

void LogModel::set_filter(LogFilter filter) {
    filter_ = std::move(filter);
    reload();
}

void LogModel::set_player_group(uint8_t group) {
    if (group == player_group_) return;
    player_group_ = group;
    // The player's group changes only colour and weight, not which rows exist, so a redraw is
    // enough. An empty model has no last row to name.
    if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1));
}

// Templates, counts and rows are all taken afresh between the two reset calls. The three seen
// values are set together, as sync compares them to tell plain growth from other changes.
void LogModel::reload() {
    const Chronicle& chronicle = world_.today.chronicle;
    beginResetModel();
    lines_ = translated_lines();
    seen_size_ = chronicle.size();
    seen_recorded_ = chronicle.recorded();
    seen_renumbered_ = world_.today.groups_renumbered;
    if (shows_all())
        rows_.clear();
    else
        rows_ = filter_chronicle(chronicle, filter_);
    endResetModel();
}

void LogModel::sync() {
    const Chronicle& chronicle = world_.today.chronicle;
    const uint64_t recorded = chronicle.recorded();
    if (world_.today.groups_renumbered != seen_renumbered_) {
        reload();
        return;
    }
    if (recorded == seen_recorded_ && chronicle.size() == seen_size_) return;
    // Only appended since: the rows stay and the new ones follow. Anything
    // else (a new game, folded years) starts over.
    if (recorded < seen_recorded_ || seen_size_ + (recorded - seen_recorded_) != chronicle.size()) {
        // With 100 entries seen at 500 recorded, 103 entries at 503 fit and the code goes on
        // below, while 60 entries at 503 do not (100 + 3 is not 60) and all is read again.
        reload();
        return;
    }
    if (shows_all()) {
        // rowCount reads seen_size_ in this mode, so it may grow only between begin and end. From
        // 100 to 103 entries, rows 100 to 102 are announced. At least one entry is new here, as
        // the tests above have dealt with an unchanged recorded count.
        beginInsertRows({}, int(seen_size_), int(chronicle.size() - 1));
        seen_size_ = chronicle.size();
        seen_recorded_ = recorded;
        endInsertRows();
        return;
    }
    // Only the entries from the old size on go through the filter. With a filter set, rowCount
    // depends on rows_ alone, so the seen values can move on before rows are announced, also when
    // no new entry passes.
    const std::vector<uint32_t> more = filter_chronicle(chronicle, filter_, seen_size_);
    seen_size_ = chronicle.size();
    seen_recorded_ = recorded;
    if (more.empty()) return;
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + more.size() - 1));
    rows_.insert(rows_.end(), more.begin(), more.end());
    endInsertRows();
}

// Builds the filter bar, then the model and the list, and connects the controls last. Adding the
// first item to the combo box already changes its current index, and apply_filter needs model_ and
// list_ to exist.
LogView::LogView(Desktop& desktop, QWidget* parent) : QWidget(parent), desktop_(desktop) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* bar = bar_ = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 0);
    kind_ = new QComboBox(this);
    kind_->setObjectName("log_kind");
    kind_->addItem(text_of(QT_TRANSLATE_NOOP("LogView", "All kinds")), -1);
    for (size_t k = 0; k < event_kinds; ++k) kind_->addItem(event_kind_label(EventKind(k)), int(k));
    my_group_ = new QCheckBox(text_of(QT_TRANSLATE_NOOP("LogView", "My group")), this);
    my_group_->setObjectName("log_my_group");
    selected_country_ =
        new QCheckBox(text_of(QT_TRANSLATE_NOOP("LogView", "Selected country")), this);
    selected_country_->setObjectName("log_selected_country");
    search_ = new QLineEdit(this);
    search_->setObjectName("log_search");
    search_->setAccessibleName(QCoreApplication::translate("Kestrova", "Search the log"));
    search_->setPlaceholderText(text_of(QT_TRANSLATE_NOOP("LogView", "Search the log")));
    search_->setClearButtonEnabled(true);
    // Only the search field takes keys; the rest leave them to the window's
    // shortcuts.
    for (QWidget* w : {static_cast<QWidget*>(kind_), static_cast<QWidget*>(my_group_),
                       static_cast<QWidget*>(selected_country_)})
        w->setFocusPolicy(Qt::NoFocus);
    search_->setFocusPolicy(Qt::ClickFocus);
    bar->addWidget(kind_);
    bar->addWidget(my_group_);
    bar->addWidget(selected_country_);
    bar->addWidget(search_, 1);
    layout->addLayout(bar);
    // Empty, it takes no room.
    second_bar_ = new QHBoxLayout;
    second_bar_->setContentsMargins(2, 0, 2, 0);
    second_bar_->addStretch(1);
    layout->addLayout(second_bar_);

    model_ = new LogModel(desktop.world, this);
    list_ = new QListView(this);
    list_->setObjectName("log_list");
    list_->setModel(model_);
    // Every row as high as the first: a long log costs no layout.
    list_->setUniformItemSizes(true);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setTextElideMode(Qt::ElideRight);
    QPalette palette = list_->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, kBackground);
        palette.setColor(group, QPalette::Text, kText);
    }
    list_->setPalette(palette);
    layout->addWidget(list_, 1);

    connect(kind_, &QComboBox::currentIndexChanged, this, [this] { apply_filter(); });
    connect(my_group_, &QCheckBox::toggled, this, [this] { apply_filter(); });
    connect(selected_country_, &QCheckBox::toggled, this, [this] { apply_filter(); });
    connect(search_, &QLineEdit::textChanged, this, [this] { apply_filter(); });
    // Return or Escape gives the keys back to the game's shortcuts.
    connect(search_, &QLineEdit::returnPressed, search_, [this] { search_->clearFocus(); });
    search_->installEventFilter(this);
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        const Chronicle& chronicle = desktop_.world.today.chronicle;
        const size_t i = model_->entry_of(index.row());
        if (i >= chronicle.size()) return;
        const uint8_t country = entry_country(desktop_.world, chronicle, i);
        if (country != no_index && on_country_clicked) on_country_clicked(country);
    });
    model_->set_player_group(player_group(desktop.world, desktop.local_player));
    list_->scrollToBottom();
}

void LogView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange_filters();
}

void LogView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A new text size changes what the filters need without a resize; the
    // children take their new font after this one, so look once they have.
    if (event->type() == QEvent::FontChange)
        QMetaObject::invokeMethod(
            this, [this] { arrange_filters(); }, Qt::QueuedConnection);
}

void LogView::arrange_filters() {
    const int spacing = std::max(0, bar_->spacing());
    // The search keeps room to show what it is for (and its clear button),
    // or the check boxes take the second row.
    const QFontMetrics metrics = search_->fontMetrics();
    const int search_room =
        std::max(search_->minimumSizeHint().width(),
                 metrics.horizontalAdvance(search_->placeholderText()) +
                     4 * metrics.averageCharWidth() + search_->sizeHint().height());
    // Three gaps between four controls, and 4 for the bar's side margins of 2 each. With controls
    // of 120, 90 and 140, a search room of 200 and a spacing of 6 this is 572: at a width of 571
    // the boxes move down, at 572 they stay.
    const int one_row = kind_->sizeHint().width() + my_group_->sizeHint().width() +
                        selected_country_->sizeHint().width() + search_room + 3 * spacing + 4;
    const bool two = width() < one_row;
    if (two == two_rows_) return;
    two_rows_ = two;
    for (QCheckBox* box : {my_group_, selected_country_}) {
        bar_->removeWidget(box);
        second_bar_->removeWidget(box);
    }
    if (two) {
        second_bar_->insertWidget(0, my_group_);
        second_bar_->insertWidget(1, selected_country_);
    } else {
        bar_->insertWidget(1, my_group_);
        bar_->insertWidget(2, selected_country_);
    }
}

bool LogView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == search_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        search_->clearFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

LogFilter LogView::chosen_filter() const {
    const World& world = desktop_.world;
    LogFilter filter;
    const int kind = kind_->currentData().toInt();
    if (kind >= 0) {
        filter.all_kinds = false;
        filter.kinds.set(size_t(kind));
    }
    if (my_group_->isChecked()) {
        filter.group = player_group(world, desktop_.local_player);
        // Nobody's group yet: nothing is the player's.
        if (filter.group == no_index) filter.all_kinds = false;
    }
    if (selected_country_->isChecked()) {
        filter.country = desktop_.selection.selected_country;
        if (const Country* c = world.countries[filter.country].get()) filter.country_name = c->name;
    }
    filter.text = search_->text().toStdString();
    filter.describe = textless_describer(world);
    // The search finds what the rows show: in another language, the lines
    // as worded there.
    if (auto lines = std::make_shared<const LineTranslation>(translated_lines());
        !lines->is_source())
        filter.reword = [lines, &world](const Event& e, std::string_view text, std::string& room) {
            // The shared pointer keeps the templates alive as long as the filter; the world is
            // held by reference and must outlive it.
            return lines->shown(world, e, text, room);
        };
    return filter;
}

// Notes the country and group the filter was made for, or no_index for an unset box, so that Pulse
// can tell when they no longer fit. They are read before the filter is moved into the model.
void LogView::apply_filter() {
    LogFilter filter = chosen_filter();
    filtered_country_ = selected_country_->isChecked() ? filter.country : no_index;
    filtered_group_ = my_group_->isChecked() ? filter.group : no_index;
    model_->set_filter(std::move(filter));
    list_->scrollToBottom();
}

void LogView::reload() {
    model_->set_player_group(player_group(desktop_.world, desktop_.local_player));
    apply_filter();
}

void LogView::Pulse() {
    const World& world = desktop_.world;
    const uint8_t player = player_group(world, desktop_.local_player);
    model_->set_player_group(player);
    // The filter follows the selection and the player's side.
    if ((selected_country_->isChecked() &&
         desktop_.selection.selected_country != filtered_country_) ||
        (my_group_->isChecked() && player != filtered_group_)) {
        apply_filter();
        return;
    }
    // Whether the list stood at its end must be read before sync: new rows raise the bar's
    // maximum, and the old value would then look as if the player had scrolled up.
    const QScrollBar* bar = list_->verticalScrollBar();
    const bool at_end = bar->value() >= bar->maximum();
    model_->sync();
    if (at_end) list_->scrollToBottom();
}

}  // namespace kestrova

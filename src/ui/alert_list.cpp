/*
 * Turns new entries of the game's chronicle into rows that can be clicked or dismissed. Pulse
 * works out how many entries were recorded since its last call, keeps those that alert_for and the
 * chosen kinds let through, and passes them to add. The deque alerts_ and the rows of list_ run in
 * step, oldest first, so an index means the same alert in both and every change must touch the two
 * together. Rows know their widget, not their index, and row_of finds the index at the time of a
 * click. When another game is loaded, reload must run so that its old entries are not taken for
 * news.
 */
#include "ui/alert_list.h"

#include <QAccessible>
#include <algorithm>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

#include "platform/desktop.h"
#include "platform/wording_text.h"
#include "ui/log_view.h"
#include "world/country.h"
#include "world/country_search.h"
#include "world/group.h"
#include "world/politic.h"
#include "world/retired_groups.h"

namespace kestrova {

namespace {

const QColor kAlertText(255, 200, 90);

// The context "AlertList" must match the one in the QT_TRANSLATE_NOOP marks, or the lookup falls
// back to the source text.
QString text_of(const char* source) {
    return QCoreApplication::translate("AlertList", source);
}

// Indexed by the value of AlertKind, so the order must follow the enum. A kind added without a
// label leaves a null pointer at the end, which the compiler accepts. The texts stay untranslated
// here and are translated at each use, when a translator can be installed.
constexpr std::array<const char*, alert_kinds> kKindLabels = {
    QT_TRANSLATE_NOOP("AlertList", "One of my countries attacked"),
    QT_TRANSLATE_NOOP("AlertList", "Resistance in one of my countries"),
    QT_TRANSLATE_NOOP("AlertList", "One of my countries conquered"),
    QT_TRANSLATE_NOOP("AlertList", "One of my countries liberated"),
    QT_TRANSLATE_NOOP("AlertList", "Revolution in one of my countries"),
    QT_TRANSLATE_NOOP("AlertList", "Nuclear strike on one of my countries"),
    QT_TRANSLATE_NOOP("AlertList", "My attack won"),
    QT_TRANSLATE_NOOP("AlertList", "My attack lost"),
    QT_TRANSLATE_NOOP("AlertList", "A group eliminated"),
    QT_TRANSLATE_NOOP("AlertList", "End of the game")};

// Falls back to a translated "unknown" when group_look finds nothing under the id. The name is
// copied by its length, so it need not end in a zero.
QString group_name(const World& world, GroupRef id) {
    const auto look = group_look(world, id);
    return look ? QString::fromUtf8(look->name.data(), qsizetype(look->name.size()))
                : text_of(QT_TRANSLATE_NOOP("AlertList", "unknown"));
}

}  // namespace

QString alert_kind_label(AlertKind kind) {
    const size_t i = size_t(kind);
    return i < kKindLabels.size() ? text_of(kKindLabels[i]) : QString();
}

// The result is stored in the Alert and decides where a later click leads; no_index makes activate
// mark the alert read and go nowhere.
uint8_t alert_country(AlertKind kind, const Event& event) {
    switch (kind) {
        case AlertKind::own_country_attacked:
            return event.other;  // the attacker is `country`
        case AlertKind::group_eliminated:
        case AlertKind::game_end:
            return no_index;
        default:
            return event.country;
    }
}

// Events carry ids, and the names are looked up when this runs. A row keeps the text it was given
// in add, so a later renaming does not reach it.
QString alert_text(const World& world, AlertKind kind, const Event& event) {
    const QString country = country_name_text(world, event.country);
    const QString other = country_name_text(world, event.other);
    switch (kind) {
        case AlertKind::own_country_attacked:
            // The event is told from the attacker's side, hence the swapped names: country France
            // and other Spain read "Spain attacked by France". Both go into one arg call, so a
            // name that contains "%2" is not filled in again.
            return AlertList::tr("%1 attacked by %2").arg(other, country);
        case AlertKind::own_country_resistance:
            return AlertList::tr("Resistance fighting in %1").arg(country);
        case AlertKind::own_country_conquered:
            return AlertList::tr("%1 lost to %2")
                .arg(country, group_name(world, event.other_group));
        case AlertKind::own_country_liberated:
            return AlertList::tr("%1 liberated").arg(country);
        case AlertKind::own_country_revolution:
            return AlertList::tr("Revolution in %1").arg(country);
        case AlertKind::own_country_nuclear_strike:
            return AlertList::tr("Nuclear strike on %1").arg(country);
        case AlertKind::own_attack_won:
            return AlertList::tr("%1 taken").arg(country);
        case AlertKind::own_attack_lost:
            return AlertList::tr("Attack on %1 failed").arg(country);
        case AlertKind::group_eliminated:
            return AlertList::tr("%1 eliminated").arg(group_name(world, event.group));
        case AlertKind::game_end:
            // An ideology's victory names its politic; a conquest, the group.
            if (event.politic != no_index && world.politics[event.politic])
                return AlertList::tr("The game is over: %1 converted the world")
                    .arg(QString::fromStdString(world.politics[event.politic]->name));
            // Asked first because group_name would otherwise announce that "unknown" won; without
            // a group the plain sentence below is used.
            if (group_look(world, event.group))
                return AlertList::tr("The game is over: %1 won")
                    .arg(group_name(world, event.group));
            return AlertList::tr("The game is over");
    }
    // Reached only by a value that has no case above.
    return {};
}

AlertList::AlertList(Desktop& desktop, QWidget* parent) : QWidget(parent), desktop_(desktop) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(2, 2, 2, 0);
    title_ = new QLabel(this);
    title_->setObjectName("alerts_title");
    dismiss_all_ = new QPushButton(text_of(QT_TRANSLATE_NOOP("AlertList", "Dismiss all")), this);
    dismiss_all_->setObjectName("dismiss_all");
    // Neither the buttons nor the list take focus, so a click here leaves the keyboard with the
    // control that had it.
    dismiss_all_->setFocusPolicy(Qt::NoFocus);
    head->addWidget(title_, 1);
    head->addWidget(dismiss_all_);
    layout->addLayout(head);
    list_ = new QListWidget(this);
    list_->setObjectName("alert_list");
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The log's dark look, the alerts in amber so that they read as news.
    QPalette palette = list_->palette();
    // Set for all three states, or the list would change its colours when the window loses focus
    // or is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, QColor(0, 32, 0));
        palette.setColor(group, QPalette::Window, QColor(0, 32, 0));
        palette.setColor(group, QPalette::Text, kAlertText);
        palette.setColor(group, QPalette::ButtonText, kAlertText);
        palette.setColor(group, QPalette::WindowText, kAlertText);
    }
    list_->setPalette(palette);
    layout->addWidget(list_, 1);
    connect(dismiss_all_, &QPushButton::clicked, this, [this] { dismiss_all(); });
    // Marks what the chronicle already holds as seen, so a list built in the middle of a game
    // starts empty.
    reload();
}

void AlertList::update_title() {
    const World& world = desktop_.world;
    const uint8_t g = followed_.group;
    // Null both when no group is followed and when the followed one no longer exists; the title
    // then shows the count alone.
    const Group* followed = g != no_index ? world.groups[g].get() : nullptr;
    // Nobody plays: the title names whose alerts these are.
    if (followed && watched_game(world))
        title_->setText(QCoreApplication::translate("AlertList", "Alerts: %1, following %2")
                            .arg(int(alerts_.size()))
                            .arg(QString::fromStdString(followed->name)));
    else
        title_->setText(
            QCoreApplication::translate("AlertList", "Alerts: %1").arg(int(alerts_.size())));
    dismiss_all_->setEnabled(!alerts_.empty());
}

// Moves the counters to the present end of the chronicle without reading its entries. The followed
// group is forgotten and chosen again at the next Pulse, while the chosen kinds stay.
void AlertList::reload() {
    const Chronicle& chronicle = desktop_.world.today.chronicle;
    seen_size_ = chronicle.size();
    seen_recorded_ = chronicle.recorded();
    alerts_.clear();
    list_->clear();
    followed_ = FollowedGroup{};
    update_title();
}

void AlertList::Pulse() {
    const World& world = desktop_.world;
    // Comes before the entries are read, since alert_for judges each one from the point of view of
    // this group.
    const uint8_t player = followed_.follow(world, desktop_.local_player);
    // Whose alerts these are may have changed with the month.
    update_title();
    const Chronicle& chronicle = world.today.chronicle;
    const uint64_t recorded = chronicle.recorded();
    if (recorded < seen_recorded_) {
        // The log began again without a word to the list: no telling what
        // is new.
        seen_size_ = chronicle.size();
        seen_recorded_ = recorded;
        return;
    }
    // recorded() counts entries ever written, while size() counts those still held. Going from 120
    // to 125 with 80 held gives 5 fresh ones, starting at index 75. If 90 were fresh and only 80
    // held, reading would start at 0.
    const uint64_t fresh = recorded - seen_recorded_;
    seen_size_ = chronicle.size();
    // Moved on before the filter, so an entry of a kind that is turned off is passed over for good
    // and does not appear when the kind is turned on later.
    seen_recorded_ = recorded;
    if (fresh == 0) return;
    // The new entries are the last ones, whatever the folding took away.
    const size_t first = fresh < chronicle.size() ? chronicle.size() - size_t(fresh) : 0;
    for (size_t i = first; i < chronicle.size(); ++i) {
        const Chronicle::Entry& entry = chronicle.entry(i);
        if (!entry.has_kind) continue;
        const std::optional<AlertKind> kind = alert_for(entry.event, player, world);
        if (!kind || !chosen_.test(size_t(*kind))) continue;
        add(Alert{*kind, entry.event, alert_country(*kind, entry.event)});
    }
}

void AlertList::add(const Alert& alert) {
    // Makes room before adding, so the list never goes past `kept`: the 201st alert pushes out the
    // oldest.
    if (int(alerts_.size()) >= kept) dismiss(0);
    alerts_.push_back(alert);
    // Has no parent until setItemWidget below hands it to the list, which then owns it and its
    // buttons.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(2);
    auto* text = new QPushButton(log_date_text(alert.event) + QStringLiteral("  ") +
                                     alert_text(desktop_.world, alert.kind, alert.event),
                                 row);
    text->setObjectName("alert_text");
    text->setFlat(true);
    text->setFocusPolicy(Qt::NoFocus);
    // A style sheet for the alignment overrides the palette: the colour too.
    text->setStyleSheet(QStringLiteral("text-align: left; padding: 0 2px; border: none; color: %1;")
                            .arg(kAlertText.name()));
    text->setToolTip(alert_kind_label(alert.kind));
    auto* dismiss_button = new QToolButton(row);
    dismiss_button->setObjectName("dismiss");
    dismiss_button->setText(QStringLiteral("\u00D7"));
    dismiss_button->setToolTip(text_of(QT_TRANSLATE_NOOP("AlertList", "Dismiss")));
    dismiss_button->setAutoRaise(true);
    dismiss_button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(text, 1);
    layout->addWidget(dismiss_button);
    // Captures the widget because its index shifts: after the first row is dismissed, row 5
    // becomes row 4. A row that is already gone gives -1 and the click is ignored.
    connect(text, &QPushButton::clicked, this, [this, row] {
        if (const int i = row_of(row); i >= 0) activate(i);
    });
    connect(dismiss_button, &QToolButton::clicked, this, [this, row] {
        if (const int i = row_of(row); i >= 0) dismiss(i);
    });
    // Giving the list as parent appends the item at the end, the same place the alert took in
    // alerts_.
    auto* item = new QListWidgetItem(list_);
    // The list does not measure a widget set on an item, so the height must be passed on here.
    item->setSizeHint(row->sizeHint());
    list_->setItemWidget(item, row);
    list_->scrollToBottom();
    update_title();
    // A screen reader speaks the new alert as it comes.
    text->setAccessibleName(text->text());
    // The event is built only when an assistive tool is listening.
    if (QAccessible::isActive()) {
        QAccessibleEvent spoken(text, QAccessible::Alert);
        QAccessible::updateAccessibility(&spoken);
    }
}

int AlertList::row_of(const QWidget* row) const {
    for (int i = 0; i < list_->count(); ++i)
        if (list_->itemWidget(list_->item(i)) == row) return i;
    return -1;
}

// Safe to repeat: the row is dimmed the first time, but the country is shown at each click. A
// country that has since left the world is skipped, as is an unset callback.
void AlertList::activate(int i) {
    if (i < 0 || i >= count()) return;
    if (!alerts_[size_t(i)].read) {
        alerts_[size_t(i)].read = true;
        show_read(i);
    }
    const uint8_t country = alerts_[size_t(i)].country;
    if (country != no_index && desktop_.world.countries[country] && on_country_clicked)
        on_country_clicked(country);
}

void AlertList::show_read(int i) {
    QListWidgetItem* item = list_->item(i);
    QWidget* row = item ? list_->itemWidget(item) : nullptr;
    // Found by the object name given in add; the two must stay the same or read alerts would keep
    // their bright colour.
    auto* text = row ? row->findChild<QPushButton*>("alert_text") : nullptr;
    // Dimmed, so that what is still news stands out.
    if (text)
        text->setStyleSheet(
            QStringLiteral("text-align: left; padding: 0 2px; border: none; color: %1;")
                .arg(kAlertText.darker(160).name()));
}

// Walks from index 0, the oldest. The current row is set even though selection is off, and
// activate marks the alert read, so repeated calls step through the unread ones.
bool AlertList::activate_next_unread() {
    for (int i = 0; i < count(); ++i) {
        if (alerts_[size_t(i)].read) continue;
        list_->setCurrentRow(i);
        if (QListWidgetItem* item = list_->item(i)) list_->scrollToItem(item);
        activate(i);
        return true;
    }
    return false;
}

int AlertList::unread_count() const {
    return int(
        std::count_if(alerts_.begin(), alerts_.end(), [](const Alert& a) { return !a.read; }));
}

// Takes the alert and its row away together. Deleting the item removes it from the list, and the
// rows after it move up by one, as the deque's entries do.
void AlertList::dismiss(int i) {
    if (i < 0 || i >= count()) return;
    alerts_.erase(alerts_.begin() + i);
    // The row goes later (Qt defers it): its button is still in its handler.
    if (QListWidgetItem* item = list_->item(i)) {
        list_->removeItemWidget(item);
        delete item;
    }
    update_title();
}

// The seen counters are left alone, so the dismissed entries do not come back at the next Pulse.
void AlertList::dismiss_all() {
    alerts_.clear();
    list_->clear();
    followed_ = FollowedGroup{};
    update_title();
}

}  // namespace kestrova

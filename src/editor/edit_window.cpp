/*
 * Shows one country's figures beside the lists of groups and countries, and turns changes into
 * orders. The controls post messages to EditWindow, whose MessageReceived acts on them: UpdateEdit
 * checks the whole form, orders it stored and shows what the world then holds, while SetEdit loads
 * the form from the world. Both work on the shared desktop selection of country, group and
 * politic. A changed list row or check box posts a message, so code that sets one blocks its
 * signals first. While the form scrolls, follow_scroll keeps the country list in view.
 */
#include "editor/edit_window.h"

#include <locale.h>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStringList>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "dialogs/amount_field.h"
#include "editor/edit_grp_window.h"
#include "map_view/map_view.h"
#include "platform/alerts.h"
#include "platform/pictures.h"
#include "platform/text_size.h"
#include "platform/wording_text.h"
#include "simulation/command.h"
#include "world/country.h"
#include "world/editing.h"
#include "world/message_codes.h"
#include "world/text.h"

namespace kestrova {

namespace {

// A text of the editor's boxes, marked where it is written.
QString words(const char* source) {
    return QCoreApplication::translate("EditWindow", source);
}
// The single button of the alerts that refuse to add or delete a group.
std::string oompf() {
    return words(QT_TRANSLATE_NOOP("EditWindow", "Oompf!")).toStdString();
}

// The difference between the two widths, 335 - 320 = 15, is what the constructor of EditWindow
// adds to the width the view asks for.
constexpr int window_width = 335, window_height = 483;
constexpr int view_width = 320;
// What the window adds around its view: the frame and the scroll bar.
constexpr int window_margin = window_width - view_width;
constexpr int list_left = 224, list_right_margin = 14;
// The widest the country list grows for a long name.
constexpr int widest_list = 400;
// The caption takes 118 of the 210 pixels, which leaves 92 for the input itself.
constexpr int field_left = 4, field_width = 210, field_height = 22, caption_width = 118;
// The lowest control, the nuke field, ends here; a small margin below it.
constexpr int form_bottom = 605 + field_height + 6;
const QColor refused_colour(200, 0, 0);

// A list that keeps the wheel to itself: at its ends the form around it
// does not scroll in its place, which would carry the list away from under
// the pointer.
class OwnWheelList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // The accept has to come after the base handler, because a list that cannot scroll further
    // ignores the event, and an ignored wheel event goes on to the parent.
    void wheelEvent(QWheelEvent* event) override {
        QListWidget::wheelEvent(event);
        event->accept();
    }
};

// A whole number read the way strtol reads base 10 in the C locale (blanks,
// one sign, digits up to the first non-digit; none give 0), kept as sign and
// magnitude so that every 64-bit figure of either sign fits.
struct Figure {
    bool negative = false;
    uint64_t magnitude = 0;
    bool overflow = false;  // more than 64 bits of magnitude
};

// Gives 12 for "12abc", 0 for "abc" and a negative 7 for " -7". The bytes end in a zero, which is
// no blank, sign or digit, so the loops stop there and empty text reads as 0.
Figure read_figure(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const char* at = bytes.constData();
    while (*at == ' ' || (*at >= '\t' && *at <= '\r')) ++at;
    Figure f;
    // Steps over either sign but notes only the minus. A lone "-" or "-0" leaves negative set with
    // magnitude 0, which callers have to treat as plain zero.
    if (*at == '+' || *at == '-') f.negative = *at++ == '-';
    constexpr uint64_t top = std::numeric_limits<uint64_t>::max();
    for (; *at >= '0' && *at <= '9'; ++at) {
        const auto digit = uint64_t(*at - '0');
        // Tested before multiplying, as the product itself would wrap. The top is
        // 18446744073709551615: after 1844674407370955161 a digit 5 still fits and gives exactly
        // the top, while a digit 6 is an overflow. The magnitude then holds just the digits read
        // so far, so overflow has to be looked at first.
        if (f.magnitude > (top - digit) / 10) {
            f.overflow = true;
            break;
        }
        f.magnitude = f.magnitude * 10 + digit;
    }
    return f;
}

// Whether the figure lies in low..high; its value when it does.
bool figure_within(const Figure& f, int64_t low, int64_t high, int64_t& value) {
    // On overflow value is left untouched, so callers start it at a known number. A figure that
    // fits 64 bits but lies outside low..high is still written to value, and only the answer
    // tells.
    if (f.overflow) return false;
    if (f.negative) {
        // Magnitudes up to 2^63 are the negative int64 figures.
        if (f.magnitude > uint64_t(std::numeric_limits<int64_t>::max()) + 1) return false;
        // Written this way so that -2^63 can be formed: the magnitude less one fits an int64, is
        // negated, and the last one is taken off afterwards. Zero is set apart because taking one
        // from it would wrap.
        value = f.magnitude == 0 ? 0 : -int64_t(f.magnitude - 1) - 1;
    } else {
        if (f.magnitude > uint64_t(std::numeric_limits<int64_t>::max())) return false;
        value = int64_t(f.magnitude);
    }
    return value >= low && value <= high;
}

// strtod in the C locale, whatever locale the program runs in; whether the
// text held a number at all goes to found.
double read_real(const QString& text, bool* found = nullptr) {
    // Created on the first call and kept for the rest of the run, so later reads do not build a
    // locale again.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const QByteArray bytes = text.toUtf8();
    char* end = nullptr;
    // Stops at the first character that does not belong to the number, so "2.5x" gives 2.5 and
    // "1,5" gives 1. It also accepts words such as "inf" and "nan", which is why check tests for a
    // finite value after found.
    const double v = strtod_l(bytes.constData(), &end, c_locale);
    if (found) *found = end != bytes.constData();
    return v;
}

// A field's caption without the range in brackets, for the reason line.
QString short_label(const char* label) {
    QString name = QString::fromLatin1(label);
    // Cuts at the first " (", so "Birth rate (0..5)" becomes "Birth rate" and "Population" stays
    // whole.
    const qsizetype bracket = name.indexOf(QLatin1String(" ("));
    return bracket < 0 ? name : name.left(bracket);
}

// The editor's way of showing a rate: six significant digits, as "%G".
QString real_text(double v) {
    char buffer[64];
    // 1.2345678 shows as 1.23457 and a million as 1E+06. The text can therefore differ from the
    // stored rate, and UpdateEdit compares numbers instead of texts to tell whether a rate was
    // changed.
    std::snprintf(buffer, sizeof buffer, "%G", v);
    return QString::fromLatin1(buffer);
}

QString range_text(const QString& name, int64_t low, int64_t high) {
    return QCoreApplication::translate("EditorView", "%1: only %2..%3")
        .arg(name)
        .arg(low)
        .arg(high);
}

}  // namespace

// Made without a parent; the scroll area takes the view over in setWidget. The window passed in is
// where the messages go and where the keys are registered. The lists get their rows' texts and
// selection later, through SetEdit.
EditorView::EditorView(Desktop& desktop, QWidget* window) : QWidget(nullptr), desktop_(desktop) {
    setObjectName("editor_view");
    // The inner lambda holds copies of the window and the code, since the connections go on using
    // them after this constructor has returned.
    const auto post = [window](uint32_t what) {
        return [window, what] { post_message(window, what); };
    };

    groups_ = new OwnWheelList(this);
    groups_->setObjectName("group_list");
    groups_->setAccessibleName(QCoreApplication::translate("Kestrova", "Groups"));
    groups_->setSelectionMode(QAbstractItemView::SingleSelection);
    groups_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    groups_->setGeometry(8, 8, 193, 121);
    // A change of row commits the form, which is how a country is moved to another group. Code
    // that moves the row itself has to block this signal.
    connect(groups_, &QListWidget::currentRowChanged, this, post(code::edit_update));
    // The brush's group is chosen in this list.
    focus_key(window, groups_, QKeySequence(Qt::ALT | Qt::Key_L));

    // Every button has its key: the form is all text fields, so each takes
    // Alt with a letter, or Ctrl with Page Up and Down to step.
    QPushButton* add = add_button(this, "add_group", QRect(5, 134, 70, 24),
                                  QCoreApplication::translate("EditWindow", "Add Group"));
    give_key(window, add, QKeySequence(Qt::ALT | Qt::Key_A));
    connect(add, &QPushButton::clicked, this, post(code::add_group));
    QPushButton* edit = add_button(this, "edit", QRect(75, 134, 70, 24),
                                   QCoreApplication::translate("EditWindow", "Edit"));
    give_key(window, edit, QKeySequence(Qt::ALT | Qt::Key_E));
    connect(edit, &QPushButton::clicked, this, post(code::edit_group));
    QPushButton* remove = add_button(this, "delete", QRect(145, 134, 70, 24),
                                     QCoreApplication::translate("EditWindow", "Delete"));
    give_key(window, remove, QKeySequence(Qt::ALT | Qt::Key_D));
    connect(remove, &QPushButton::clicked, this, post(code::delete_group));
    place_in_row({add, edit, remove}, 5, 70);

    prev_ = add_button(this, "prev", QRect(5, 178, 70, 24),
                       QCoreApplication::translate("EditWindow", "Prev"));
    next_ = add_button(this, "next", QRect(137, 178, 70, 24),
                       QCoreApplication::translate("EditWindow", "Next"));
    give_key(window, prev_, QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    give_key(window, next_, QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    connect(prev_, &QPushButton::clicked, this, post(code::previous_edited));
    connect(next_, &QPushButton::clicked, this, post(code::next_edited));
    index_ = add_label(this, "index", QRect(85, 182, 50, 16), QString());
    index_->setAlignment(Qt::AlignCenter);

    struct Row {
        Kind kind;
        const char* name;
        const char* label;
        int top;
    };
    // The order is fixed: a row's place here is its index in fields_, and stored_texts, UpdateEdit
    // and its list of comparisons count on it. Name is 0, population 1, and so on to nuke at 12. A
    // new field needs its place in each of them.
    static constexpr Row rows[] = {
        {Kind::name, "name", QT_TRANSLATE_NOOP("Kestrova", "Name"), 220},
        {Kind::population, "population", QT_TRANSLATE_NOOP("Kestrova", "Population"), 264},
        {Kind::money, "money", QT_TRANSLATE_NOOP("Kestrova", "Money in mio"), 286},
        {Kind::rate, "birth_rate", QT_TRANSLATE_NOOP("Kestrova", "Birth rate (0..5)"), 308},
        {Kind::rate, "tech_level", QT_TRANSLATE_NOOP("Kestrova", "Tech. level (0..100)"), 330},
        {Kind::pnb, "pnb", QT_TRANSLATE_NOOP("Kestrova", "PNB in $"), 352},
        {Kind::infantry, "infantry", QT_TRANSLATE_NOOP("Kestrova", "Infantry"), 473},
        {Kind::units, "tanks", QT_TRANSLATE_NOOP("Kestrova", "Tanks"), 495},
        {Kind::units, "marine", QT_TRANSLATE_NOOP("Kestrova", "Marine"), 517},
        {Kind::units, "airforce", QT_TRANSLATE_NOOP("Kestrova", "Airforce"), 539},
        {Kind::units, "dca", QT_TRANSLATE_NOOP("Kestrova", "DCA"), 561},
        {Kind::units, "missile", QT_TRANSLATE_NOOP("Kestrova", "Missile"), 583},
        {Kind::units, "nuke", QT_TRANSLATE_NOOP("Kestrova", "Nuke"), 605},
    };
    // A language's longer captions widen the form, and the list moves right:
    // the fields keep their width for the figures.
    const QFontMetrics caption_metrics(window->font());
    // Finds the widest caption before a field is placed, since the second loop needs the final
    // figure. A caption 130 pixels wide asks for 130 + 6 - 118 = 18 more; one of 112 or less asks
    // for none.
    for (const Row& row : rows)
        form_extra_ = std::max(form_extra_, caption_metrics.horizontalAdvance(QCoreApplication::translate(
                                                "Kestrova", row.label)) +
                                                6 - caption_width);
    const int caption = caption_width + form_extra_;
    for (const Row& row : rows) {
        add_label(this, QString(), QRect(field_left, row.top, caption, field_height),
                  QCoreApplication::translate("Kestrova", row.label));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(row.name);
        edit->setAccessibleName(QCoreApplication::translate("Kestrova", row.label));
        edit->setGeometry(field_left + caption, row.top + 1, field_width - caption_width,
                          field_height - 2);
        // Just the name is limited while typing; the figures are checked when the form is
        // committed.
        if (row.kind == Kind::name) edit->setMaxLength(int(Country::max_name));
        connect(edit, &QLineEdit::editingFinished, this, post(code::edit_update));
        fields_.push_back({row.kind, row.label, edit});
    }

    // Between the name and the figures: why the last commit was refused, or
    // else where it stored other figures than those typed. Long reasons wrap.
    const QRect reason_line(field_left, 241, field_width + form_extra_, 24);
    // Both labels lie on the same rectangle, so at most one may hold text at a time. UpdateEdit
    // clears the note when it shows a problem, and clears the problem before it writes a note.
    note_ = add_label(this, "note", reason_line, QString());
    problem_ = add_label(this, "problem", reason_line, QString());
    set_text_colour(problem_, refused_colour);
    for (QLabel* line : {note_, problem_}) {
        line->setWordWrap(true);
        line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QFont small = line->font();
        small.setPixelSize(10);
        line->setFont(small);
    }

    access_sea_ = new QCheckBox(QCoreApplication::translate("EditWindow", "Access sea"), this);
    access_sea_->setObjectName("access_sea");
    access_nukes_ = new QCheckBox(QCoreApplication::translate("EditWindow", "Access nukes"), this);
    access_nukes_->setObjectName("access_nukes");
    // Side by side while their words fit the form, else one under the other.
    const int sea_width = std::max(100, access_sea_->sizeHint().width());
    const int nukes_width = std::max(104, access_nukes_->sizeHint().width());
    access_sea_->setGeometry(6, 385, sea_width, 20);
    constexpr int drawn_right = 218;  // where the drawn form's second box ends
    // With both boxes at their least widths, 6 + 100 + 8 + 104 = 218 just fits the drawn form. One
    // pixel more, without extra form width, moves the second box to its own line at 406.
    if (6 + sea_width + 8 + nukes_width <= drawn_right + form_extra_)
        access_nukes_->setGeometry(6 + sea_width + 8, 385, nukes_width, 20);
    else
        access_nukes_->setGeometry(6, 406, nukes_width, 20);
    connect(access_sea_, &QCheckBox::toggled, this, post(code::edit_update));
    connect(access_nukes_, &QCheckBox::toggled, this, post(code::edit_update));

    QPushButton* army =
        add_button(this, "auto_army", QRect(field_left, 429, field_width + form_extra_, 24),
                   QCoreApplication::translate("EditWindow", "Auto generate army"));
    give_key(window, army, QKeySequence(Qt::ALT | Qt::Key_G));
    connect(army, &QPushButton::clicked, this, post(code::generate_army));

    countries_ = new QListWidget(this);
    countries_->setObjectName("country_list");
    // Placed by show_part, at the text size.
    mark_sized_for_text(countries_);
    countries_->setAccessibleName(QCoreApplication::translate("Kestrova", "Countries"));
    countries_->setSelectionMode(QAbstractItemView::SingleSelection);
    countries_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const day& today = desktop_.world.today;
    // One item for each country index, used or not, so that row k stands for country first_country
    // + k. Leaving out an unused index would shift the countries after it.
    for (int i = today.first_country; i <= today.last_country; ++i) countries_->addItem(QString());
    refill_country_names();
    connect(countries_, &QListWidget::currentRowChanged, this, post(code::country_picked));
    focus_key(window, countries_, QKeySequence(Qt::ALT | Qt::Key_C));

    // At 633 pixels the form is taller than the window opens, so the scroll area has to scroll it
    // instead of squeezing it.
    setMinimumSize(view_width + form_extra_, content_height());
    resize(view_width + form_extra_, 484);
}

int EditorView::width_for_names() const {
    int widest = 0;
    const QFontMetrics metrics(countries_->font());
    for (int k = 0; k < countries_->count(); ++k)
        widest = std::max(widest, metrics.horizontalAdvance(countries_->item(k)->text()));
    // The list's frame, its scroll bar and the items' own margins.
    const int list = widest + 2 * countries_->frameWidth() +
                     countries_->verticalScrollBar()->sizeHint().width() + 12;
    // Without extra caption width, a list of 150 pixels gives 224 + 150 + 14 = 388. Lists narrower
    // than 82 fall back to the usual 320, and ones wider than 400 are cut there.
    return std::max(view_width + form_extra_,
                    list_left + form_extra_ + std::min(list, widest_list) + list_right_margin);
}

QString EditorView::note() const {
    return note_->text();
}

int EditorView::content_height() const {
    // The nuke field's top 605, its height 22 and the margin 6 make 633.
    return form_bottom;
}

QString EditorView::problem() const {
    return problem_->text();
}

const Country* EditorView::selected_country() const {
    // Null when the selected index holds no country; SetEdit and UpdateEdit both stop in that
    // case.
    return desktop_.world.countries[desktop_.selection.selected_country].get();
}

// Changes texts and not rows, so the current row stays. An index without a country shows an empty
// line.
void EditorView::refill_country_names() {
    const World& world = desktop_.world;
    for (int k = 0; k < countries_->count(); ++k) {
        const Country* c = world.countries[size_t(world.today.first_country + k)].get();
        countries_->item(k)->setText(c ? QString::fromStdString(c->name) : QString());
    }
}

// Rebuilds the list and keeps the row number, not the group. With row 4 of five current and one
// group gone, row 3 becomes current; with no current row, -1 stays -1. The signals are blocked
// because clearing the list changes the row, which would otherwise commit the form.
void EditorView::UpdateGroups() {
    const World& world = desktop_.world;
    const QSignalBlocker quiet(groups_);
    const int remembered = groups_->currentRow();
    groups_->clear();
    for (int g = world.today.first_group; g <= world.today.last_group; ++g) {
        const Group* group = world.groups[size_t(g)].get();
        groups_->addItem(group ? QString::fromStdString(group->name) : QString());
    }
    if (groups_->count() > 0) groups_->setCurrentRow(std::min(remembered, groups_->count() - 1));
}

// Sets the list from the selection, the opposite direction to UpdateEdit, which uses it when the
// list has no valid row to read a group from.
void EditorView::select_group_row() {
    const day& today = desktop_.world.today;
    const QSignalBlocker quiet(groups_);
    groups_->setCurrentRow(int(desktop_.selection.selected_group) - int(today.first_group));
    if (QListWidgetItem* item = groups_->currentItem()) groups_->scrollToItem(item);
}

// Replaces whatever the form holds, typed but uncommitted text included, with the stored figures.
// It moves the list rows but leaves the selection as it is; SelectedCt is the one that changes
// both. Without a country, just the group list is refreshed.
void EditorView::SetEdit() {
    UpdateGroups();
    const Country* c = selected_country();
    if (!c) return;
    const day& today = desktop_.world.today;
    index_->setText(QString::number(c->id));

    {
        const QSignalBlocker quiet(groups_);
        // Comes after UpdateGroups, which restores the old row number and knows nothing of the
        // country now shown.
        groups_->setCurrentRow(int(c->group) - int(today.first_group));
        if (QListWidgetItem* item = groups_->currentItem()) groups_->scrollToItem(item);
    }
    {
        refill_country_names();
        const QSignalBlocker quiet(countries_);
        countries_->setCurrentRow(int(c->id) - int(today.first_country));
        if (QListWidgetItem* item = countries_->currentItem()) countries_->scrollToItem(item);
    }

    // Taken in the order of fields_, so texts[k] belongs to fields_[k]. Setting the text does not
    // send editingFinished, so the fields need no blocker.
    const std::vector<QString> texts = stored_texts(*c);
    for (size_t k = 0; k < fields_.size(); ++k) {
        fields_[k].edit->setText(texts[k]);
        fields_[k].edit->setCursorPosition(0);
        // Takes away the red colour and the reason left by an earlier refused commit.
        mark(fields_[k].edit, QString());
    }
    show_problem(QString());
    note_->clear();
    {
        // Without the blockers, a changed box would post a commit although the user had changed
        // nothing.
        const QSignalBlocker sea(access_sea_), nukes(access_nukes_);
        access_sea_->setChecked(c->access_sea == 1);
        access_nukes_->setChecked(c->access_nukes == 1);
    }

    // Both are enabled first and then disabled at the ends, so with a single country neither
    // button can be used.
    prev_->setEnabled(true);
    next_->setEnabled(true);
    if (desktop_.selection.selected_country == today.last_country) next_->setEnabled(false);
    if (desktop_.selection.selected_country == today.first_country) prev_->setEnabled(false);

    desktop_.services.post_message(WindowId::main_window, Message(code::draw_country));
}

// Has to list the same thirteen values in the same order as the rows in the constructor, because
// callers pair them with fields_ by index.
std::vector<QString> EditorView::stored_texts(const Country& c) {
    return {
        QString::fromStdString(c.name), QString::number(c.population), QString::number(c.money),
        real_text(c.birth_rate),        real_text(c.tech_level),       QString::number(c.pnb),
        QString::number(c.infantry),    QString::number(c.tank),       QString::number(c.marine),
        QString::number(c.airforce),    QString::number(c.dca),        QString::number(c.missile),
        QString::number(c.nuke),
    };
}

// Gives the reason a text cannot be stored, or an empty string when it can. It refuses what cannot
// be held or read; a rate outside the range in its caption passes, and UpdateEdit then reports
// what was stored in its place.
QString EditorView::check(Kind kind, const char* label, const QString& text) {
    const QString name = short_label(label);
    int64_t value = 0;
    switch (kind) {
        case Kind::name:
            return QString();
        case Kind::population: {
            const Figure f = read_figure(text);
            // "-0" passes, since its magnitude is 0. Overflow is tested next, before the magnitude
            // is compared, because the magnitude is incomplete after an overflow.
            if (f.negative && f.magnitude != 0)
                return QCoreApplication::translate("EditorView", "%1: no negative figures")
                    .arg(name);
            // Above it a month's growth would wrap the figure round to a few people.
            if (f.overflow || f.magnitude > Country::largest_population)
                return QCoreApplication::translate("EditorView", "%1: at most %2")
                    .arg(name)
                    .arg(Country::largest_population);
            return QString();
        }
        case Kind::money:
            if (!figure_within(read_figure(text), std::numeric_limits<int32_t>::min(),
                               std::numeric_limits<int32_t>::max(), value))
                return range_text(name, std::numeric_limits<int32_t>::min(),
                                  std::numeric_limits<int32_t>::max());
            return QString();
        // Limited to 16 bits, -32768 to 32767, which also makes the later cast to int32 keep the
        // figure.
        case Kind::pnb:
            if (!figure_within(read_figure(text), std::numeric_limits<int16_t>::min(),
                               std::numeric_limits<int16_t>::max(), value))
                return range_text(name, std::numeric_limits<int16_t>::min(),
                                  std::numeric_limits<int16_t>::max());
            return QString();
        case Kind::units:
        case Kind::infantry:
            // Below zero is a figure the army rule brings to 0; past 32 bits
            // it is not one.
            if (!figure_within(read_figure(text), std::numeric_limits<int32_t>::min(),
                               std::numeric_limits<int32_t>::max(), value))
                return range_text(name, std::numeric_limits<int32_t>::min(),
                                  std::numeric_limits<int32_t>::max());
            return QString();
        case Kind::rate: {
            bool found = false;
            const double v = read_real(text, &found);
            // Letters alone would be stored as 0 and then raised to the lowest rate.
            if (!found)
                return QCoreApplication::translate("EditorView", "%1: not a number").arg(name);
            // The rate is narrowed to float when it is stored. 1e39 is a finite double but lies
            // beyond the largest float, about 3.4e38, and is refused here.
            if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX))
                return QCoreApplication::translate("EditorView", "%1: not a finite number")
                    .arg(name);
            return QString();
        }
    }
    return QString();
}

// An empty reason restores black text and clears the tooltip, so one call serves for refusing a
// field and for clearing it.
void EditorView::mark(QLineEdit* edit, const QString& reason) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, reason.isEmpty() ? QColor(Qt::black) : refused_colour);
    edit->setPalette(palette);
    edit->setToolTip(reason);
}

void EditorView::show_problem(const QString& reason) {
    problem_->setText(reason);
}

// Stores the whole form or nothing. The answer is false without a country, with a bad field or
// after a refused order, and true once the world holds the form. A bad field stops it before the
// selection is touched.
bool EditorView::UpdateEdit() {
    const Country* c = selected_country();
    if (!c) return false;

    QString first_problem;
    // Goes on after the first bad field so that each one is marked; the reason line shows the
    // topmost.
    for (const Field& field : fields_) {
        const QString reason = check(field.kind, field.label, field.edit->text());
        mark(field.edit, reason);
        if (first_problem.isEmpty()) first_problem = reason;
    }
    show_problem(first_problem);
    if (!first_problem.isEmpty()) {
        note_->clear();
        return false;
    }

    const World& world = desktop_.world;
    const day& today = world.today;
    const int row = groups_->currentRow();
    // The list decides the country's new group. Without a valid row the selected group is used as
    // it is and the list is set to match it.
    if (row >= 0 && row <= int(today.last_group) - int(today.first_group)) {
        desktop_.selection.selected_group = uint8_t(today.first_group + row);
    } else {
        select_group_row();
    }
    // The politic is taken from the group just chosen, so that the politic editor follows the same
    // group.
    if (const Group* g = world.groups[desktop_.selection.selected_group].get())
        desktop_.selection.selected_politic = g->politic;

    const auto text = [this](size_t k) { return fields_[k].edit->text(); };
    // Reads the field anew at each call and ignores the answer of figure_within, because check has
    // already held the figures it is used for within 64 bits.
    const auto whole = [&](size_t k) {
        int64_t v = 0;
        figure_within(read_figure(text(k)), std::numeric_limits<int64_t>::min(),
                      std::numeric_limits<int64_t>::max(), v);
        return v;
    };
    // Rounds through float, the precision in which same_rate later compares the typed figure with
    // the held one.
    const auto rate = [&](size_t k) { return double(float(read_real(text(k)))); };

    const QByteArray name = text(0).toUtf8();
    // Checked above: the population is not negative and fits 64 bits; the
    // other figures lie in their fields' ranges.
    EditCountry form;
    form.country = c->id;
    form.group = desktop_.selection.selected_group;
    form.name = std::string(name.constData(), size_t(name.size()));
    // Read as an unsigned magnitude, not through whole, so that a population above the int64 range
    // would keep its value.
    form.population = read_figure(text(1)).magnitude;
    form.money = whole(2);
    form.birth_rate = rate(3);
    form.tech_level = rate(4);
    form.pnb = int32_t(whole(5));
    form.access_sea = access_sea_->isChecked();
    form.access_nukes = access_nukes_->isChecked();
    // Passed on at 64 bits, unlike the other arms, which check has limited to what an int32 holds.
    form.army.infantry = whole(6);
    form.army.tank = int32_t(whole(7));
    form.army.marine = int32_t(whole(8));
    form.army.airforce = int32_t(whole(9));
    form.army.dca = int32_t(whole(10));
    form.army.missile = int32_t(whole(11));
    form.army.nuke = int32_t(whole(12));
    // Asks the simulation to store the form. A refusal is shown by alert_refusal, and the typed
    // texts stay in the fields to be corrected.
    if (!alert_refusal(desktop_.order({Giver::editor(), form}))) return false;

    if (QListWidgetItem* item = countries_->item(int(c->id) - int(today.first_country)))
        item->setText(QString::fromStdString(c->name));

    // Each field shows what the country now holds; the reason line names the
    // fields whose figure the rules stored otherwise than typed.
    const auto same_whole = [&](size_t k, int64_t held) { return whole(k) == held; };
    const auto same_rate = [&](size_t k, double held) {
        return float(read_real(text(k))) == float(held);
    };
    // Worked out before the loop below rewrites the fields, because these lambdas read the typed
    // texts from them. If a typed -5 for tanks is held as 0, same[7] is false and the note reads
    // "Tanks: stored as 0".
    const bool same[] = {
        c->name == std::string(name.constData(), size_t(name.size())),
        read_figure(text(1)).magnitude == c->population,
        same_whole(2, c->money),
        same_rate(3, c->birth_rate),
        same_rate(4, c->tech_level),
        same_whole(5, c->pnb),
        same_whole(6, c->infantry),
        same_whole(7, c->tank),
        same_whole(8, c->marine),
        same_whole(9, c->airforce),
        same_whole(10, c->dca),
        same_whole(11, c->missile),
        same_whole(12, c->nuke),
    };
    const std::vector<QString> held = stored_texts(*c);
    QStringList changed;
    QString only_note;
    for (size_t k = 0; k < fields_.size(); ++k) {
        QLineEdit* edit = fields_[k].edit;
        // A field that already shows the held text is left alone, so its cursor does not jump.
        if (edit->text() != held[k]) {
            const QSignalBlocker quiet(edit);
            edit->setText(held[k]);
            edit->setCursorPosition(0);
        }
        const QString name_k = short_label(fields_[k].label);
        const QString stored_as =
            same[k] ? QString()
                    : QCoreApplication::translate("EditorView", "%1: stored as %2")
                          .arg(name_k, held[k]);
        // Set for each field, so an empty text also removes the tooltip of an earlier commit.
        edit->setToolTip(stored_as);
        if (same[k]) continue;
        changed << name_k;
        only_note = stored_as;
    }
    // One changed field is named with its stored figure; for several there is room just for the
    // names, and each figure is in its field's tooltip.
    if (changed.isEmpty())
        note_->clear();
    else if (changed.size() == 1)
        note_->setText(only_note);
    else
        note_->setText(QCoreApplication::translate("EditorView", "Stored otherwise: %1")
                           .arg(changed.join(", ")));

    desktop_.services.post_message(WindowId::main_window, Message(code::draw_country));
    desktop_.services.post_message(WindowId::main_window, Message(code::draw_info));
    return true;
}

void EditorView::SelectedCt() {
    const int row = countries_->currentRow();
    const World& world = desktop_.world;
    const day& today = world.today;
    // No current row, or one outside the countries, leaves the selection alone; so does a row
    // whose country is gone.
    if (row < 0 || row > int(today.last_country) - int(today.first_country)) return;
    const auto index = uint8_t(today.first_country + row);
    const Country* c = world.countries[index].get();
    if (!c) return;
    // The three parts of the selection change together before the reload, so the group and politic
    // editors find the picked country's own group.
    desktop_.selection.selected_country = index;
    desktop_.selection.selected_group = c->group;
    if (const Group* g = world.groups[c->group].get()) desktop_.selection.selected_politic = g->politic;
    SetEdit();
}

void EditorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_background(painter, rect(), desktop_.background);
}

void EditorView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Places the list again with the part last shown, since its width and height depend on the
    // size of the view.
    show_part(shown_top_, shown_height_);
}

// Takes the top and height of the visible part in the view's own coordinates; the list is moved
// there. A height of 0 or less stands for the whole view. With top 100 and 400 visible, the
// unscaled list runs from 100 for 396 pixels.
void EditorView::show_part(int top, int height) {
    shown_top_ = top;
    shown_height_ = height;
    // The country list follows every side of the part shown, so that it
    // stays whole while the form scrolls under it.
    const int visible = height > 0 ? std::min(height, this->height() - top) : this->height();
    const int left = scaled(list_left + form_extra_);
    countries_->setGeometry(left, top, std::max(width() - scaled(list_right_margin) - left, 1),
                            std::max(visible - scaled(4), 1));
}

// Left empty so that the press counts as accepted and ends here; the default handler would ignore
// it and pass it to the parent.
void EditorView::mousePressEvent(QMouseEvent*) {}

// The view is loaded before the window is sized, because the width depends on the country names.
// SelectedCt runs near the end to bring the selected group and politic in line with the selected
// country, which SetEdit does not do.
EditWindow::EditWindow(Desktop& desktop, QWidget* parent)
    : MessageWindow<QWidget>(window_owner(desktop, parent), Qt::Tool), desktop_(desktop) {
    setAttribute(Qt::WA_DeleteOnClose);
    desktop_.services.set_window(WindowId::edit_window, this);
    if (QWidget* main = desktop_.main_window())
        main->setWindowTitle(main_window_title(desktop_.world));

    setWindowTitle(QCoreApplication::translate("EditWindow", "Edit Country Data"));
    use_dialog_font(this);
    view_ = new EditorView(desktop_, this);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("scroll_view");
    scroll_->setAccessibleName(QCoreApplication::translate("Kestrova", "The country's figures"));
    scroll_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The view grows with the window and never shrinks below its controls,
    // so the scroll range always reaches the last field.
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(view_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);

    // The range changes with the viewport's height, the value with scrolling.
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { follow_scroll(); });
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { follow_scroll(); });
    // The main window's paint mode and its brush, by key from here too.
    const auto main_key = [this](const QKeySequence& key, uint32_t what) {
        auto* shortcut = new QShortcut(key, this);
        // The keys work while this window is the active one, so they do not act twice when the
        // main window has the same keys.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, what] { post_main(what); });
    };
    main_key(QKeySequence(Qt::ALT | Qt::Key_M), code::paint_mode);
    main_key(QKeySequence(Qt::ALT | Qt::Key_B), code::paint_selected);
    post_main(code::draw_info);
    view_->SetEdit();
    // Wide enough for the longest country name in the list.
    const int width = view_->width_for_names() + window_margin;
    // The view is told the full width too, without the 15 pixels of frame and scroll bar, so that
    // the list has room for the longest name.
    view_->setMinimumWidth(width - window_margin);
    setGeometry(place(width, window_height));
    setFixedWidth(width);
    setMinimumHeight(128);
    setMaximumHeight(2000);
    view_->SelectedCt();
    fit_to_text_size(this);
}

QRect EditWindow::place(int width, int height) const {
    // Over the right edge of the map, below the menu bar and its Edit menu.
    QWidget* main = desktop_.main_window();
    QRect area;
    QScreen* screen = nullptr;
    const MapView* map = nullptr;
    // The loop stops at the first map view found; if there is none, the last failed cast leaves
    // map null and the main window's own area is used.
    if (main)
        for (QWidget* w : main->findChildren<QWidget*>())
            if ((map = dynamic_cast<const MapView*>(w))) break;
    if (map) {
        area = QRect(map->mapToGlobal(QPoint(0, 0)), map->size());
        screen = map->screen();
    } else if (main) {
        area = QRect(main->mapToGlobal(QPoint(0, 0)), main->size());
        screen = main->screen();
    }
    if (!screen) screen = QGuiApplication::primaryScreen();
    // Without a screen the room is just the window's size, and the steps below still give a valid
    // rectangle.
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, width, height);
    if (area.isEmpty()) area = room;
    constexpr int margin = 8;
    // The window manager's title bar sits above the window's own top.
    constexpr int title_bar = 28;
    // For a map at 0, 0 and 1000 pixels wide, right() is 999, so a window 335 wide starts at 999 -
    // 8 - 335 = 656, with its top at 8 + 28 = 36.
    QRect r(area.right() - margin - width, area.top() + margin + title_bar, width, height);
    // Shortened to what fits above the bottom of the screen, but not below 128. With the bottom at
    // 399 and the top at 36 the height becomes 399 - 8 - 36 = 355.
    r.setHeight(std::max(128, std::min(height, room.bottom() - margin - r.top())));
    // The upper bound is raised to the lower one when the window is wider than the screen, because
    // clamp needs its bounds in order. The left edge then wins.
    r.moveLeft(std::clamp(r.left(), room.left(), std::max(room.left(), room.right() - width)));
    r.moveTop(std::clamp(r.top(), room.top() + title_bar,
                         std::max(room.top() + title_bar, room.bottom() - r.height())));
    return r;
}

// Closes the group editor first, then leaves the editor in the simulation, and just then writes
// the title, which is built from the world as that order leaves it.
EditWindow::~EditWindow() {
    const World& world = desktop_.world;
    if (desktop_.state.group_editor_open == 1) {
        if (auto* editor =
                qobject_cast<QWidget*>(desktop_.services.window(WindowId::group_edit_window)))
            editor->close();
        // Cleared even if no such window was registered, so that a group editor can be opened the
        // next time.
        desktop_.state.group_editor_open = 0;
    }
    alert_refusal(desktop_.order({Giver::editor(), LeaveEditor{}}));
    // Nobody leads once the player's group is deleted: the game waits for a
    // new choice under the game's own name.
    if (QWidget* main = desktop_.main_window()) main->setWindowTitle(main_window_title(world));
    // At once, not queued: the Edit menu must not outlive the editor.
    if (QWidget* main = desktop_.main_window()) {
        // Can live on the stack because sendEvent returns after the event has been handled; a
        // posted event would have to be allocated.
        MessageEvent left(Message(code::editor_left));
        QCoreApplication::sendEvent(main, &left);
    }
    // The application tests for the end, closes the colour dialog and, when
    // nobody leads, stops the clock and opens the start dialog.
    post_message(desktop_.application, code::editor_closed);
}

void EditWindow::resizeEvent(QResizeEvent* event) {
    MessageWindow<QWidget>::resizeEvent(event);
    follow_scroll();
}

void EditWindow::follow_scroll() {
    // The view starts at the top of the scrolled area, so the scroll bar's value is also the first
    // visible line in the view's coordinates.
    view_->show_part(scroll_->verticalScrollBar()->value(), scroll_->viewport()->height());
}

void EditWindow::post_main(uint32_t what) {
    desktop_.services.post_message(WindowId::main_window, Message(what));
}

void EditWindow::MessageReceived(const Message& message) {
    switch (message.what) {
        case code::edit_update:
            // After a failed commit nothing is posted, so the other windows go on showing what is
            // stored.
            if (!view_->UpdateEdit()) break;
            post_main(code::draw_info);
            // The commit may have changed the selected group, and the group editor shows that
            // group.
            if (desktop_.state.group_editor_open == 1)
                desktop_.services.post_message(WindowId::group_edit_window,
                                               Message(code::set_group_edit));
            break;
        case code::country_picked:
            view_->SelectedCt();
            break;
        case code::select_edited:
            view_->SetEdit();
            break;
        case code::set_group_list:
            view_->UpdateGroups();
            break;
        case code::next_edited:
            step_country(1);
            break;
        case code::previous_edited:
            step_country(-1);
            break;
        case code::generate_army:
            alert_refusal(
                desktop_.order({Giver::editor(), DefaultArmy{desktop_.selection.selected_country}}));
            // Reloads after a refusal too, which then shows the stored army again.
            view_->SetEdit();
            post_main(code::draw_info);
            break;
        case code::add_group:
            add_group();
            break;
        case code::delete_group:
            delete_group();
            break;
        case code::edit_group:
            open_group_editor();
            break;
        default:
            break;
    }
}

void EditWindow::step_country(int step) {
    const World& world = desktop_.world;
    const day& today = world.today;
    // Worked out as an int, so that stepping back from 0 gives -1 and not 255. Past either end it
    // wraps to the other: from the last country, one step forward gives the first.
    int next = int(desktop_.selection.selected_country) + step;
    if (next > today.last_country) next = today.first_country;
    if (next < today.first_country) next = today.last_country;
    desktop_.selection.selected_country = uint8_t(next);
    // The group editor and Delete work on the shown country's group; in the
    // paint mode the group stays the brush, for the key that paints.
    const Country* c = world.countries[desktop_.selection.selected_country].get();
    if (c && desktop_.state.paint_mode == 0) {
        desktop_.selection.selected_group = c->group;
        if (const Group* g = world.groups[c->group].get()) desktop_.selection.selected_politic = g->politic;
    }
    view_->SetEdit();
    post_main(code::show_select);
    post_main(code::draw_info);
}

void EditWindow::add_group() {
    const World& world = desktop_.world;
    const day& today = world.today;
    // Too many groups gets its own wording here; other refusals go through alert_refusal. Nothing
    // has changed in either case, so both simply return.
    const CommandResult added = desktop_.order({Giver::editor(), AddGroup{desktop_.selection.selected_country}});
    if (added.refusal == Refusal::too_many_groups) {
        alert(words(QT_TRANSLATE_NOOP("EditWindow",
                                      "This would exceed maximum number of groups allowed!"))
                  .toStdString(),
              {oompf()});
        return;
    }
    if (!alert_refusal(added)) return;
    // today is a reference into the world, so this reads last_group as the order left it, which is
    // the new group. Reading it before the order would give the previous one.
    const uint8_t g = today.last_group;
    // flags is indexed by group number, so the new group's slot needs its picture before the group
    // is drawn.
    desktop_.flags[g] = placeholder_flag();
    load_flag(today, "", desktop_.flags[g]);
    // The list shows the country's new group, so that the next commit keeps it.
    desktop_.selection.selected_group = g;
    desktop_.selection.selected_politic = world.groups[g]->politic;
    view_->SetEdit();
    reload_group_editor();
    post_main(code::draw_country);
    // The panel names the country's new group.
    post_main(code::draw_info);
}

void EditWindow::delete_group() {
    const World& world = desktop_.world;
    const day& today = world.today;
    // Both are copies on purpose: the order below changes last_group, and the flags still have to
    // be moved by the old numbers.
    const uint8_t d = desktop_.selection.selected_group, last = today.last_group;
    // The refusal shows before the player is asked to confirm.
    const CommandResult allowed = check(world, {Giver::editor(), DeleteGroup{d, desktop_.selection.selected_country}});
    if (allowed.refusal == Refusal::last_group) {
        alert(words(QT_TRANSLATE_NOOP("EditWindow", "You need at least one group!")).toStdString(),
              {oompf()});
        return;
    }
    if (!alert_refusal(allowed)) return;
    if (alert(words(QT_TRANSLATE_NOOP("EditWindow", "Confirm deletion of %1"))
                  .arg(QString::fromStdString(world.groups[d]->name))
                  .toStdString(),
              {words(QT_TRANSLATE_NOOP("EditWindow", "Cancel")).toStdString(),
               words(QT_TRANSLATE_NOOP("EditWindow", "Go on")).toStdString()},
              0) != 1)
        return;
    // The world is asked again, so a refusal at this point also leaves the flags in place.
    if (!alert_refusal(
            desktop_.order({Giver::editor(), DeleteGroup{d, desktop_.selection.selected_country}})))
        return;
    // The pictures move with their records.
    if (d != last) desktop_.flags[d] = desktop_.flags[last];
    desktop_.flags[last] = QImage();
    view_->SetEdit();
    reload_group_editor();
    // The panel names the country's new group; the map repaints last.
    post_main(code::draw_info);
    post_main(code::refresh_map);
}

void EditWindow::open_group_editor() {
    // Runs even when the editor is already open, so uncommitted text in the form is replaced by
    // the stored figures either way.
    view_->SetEdit();
    if (desktop_.state.group_editor_open == 1) {
        beep();
        return;
    }
    // The flag, not the window pointer, keeps a second group editor from opening; the destructor
    // of EditWindow resets it too.
    desktop_.state.group_editor_open = 1;
    auto* group = new EditGrpWindow(desktop_);
    group->show();
    // The keys go on in the new window.
    group->activateWindow();
}

void EditWindow::reload_group_editor() {
    if (desktop_.state.group_editor_open != 1) return;
    // Calls the form directly instead of posting, so it is up to date before add_group or
    // delete_group goes on. A window that is missing or of another type is passed over.
    if (auto* editor =
            dynamic_cast<EditGrpWindow*>(desktop_.services.window(WindowId::group_edit_window)))
        editor->view().SetGrpEdit();
}

}  // namespace kestrova

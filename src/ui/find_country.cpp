/*
 * A search field that finds countries by name as the player types, ignoring case, accents and
 * extra spaces. Each edit goes through offered, which ranks the matches and drops those the
 * owner's filter refuses, and refill puts them in the model the completer shows. Enter in the
 * field and a pick from the list both end in choose, which searches again by the text and reports
 * the best match. The field stays hidden until open, and close_field gives the focus back to the
 * control that had it.
 */
#include "ui/find_country.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <algorithm>
#include <tuple>

#include "platform/alerts.h"
#include "platform/text_size.h"
#include "world/country.h"
#include "world/world.h"

namespace kestrova {

namespace {

// Letters that carry their mark inside them: no decomposition takes it off.
QString plain_letter(QChar ch) {
    // Capitals may map to small letters here because fold_name folds the case of the whole result
    // anyway.
    switch (ch.unicode()) {
        case 0x00D8:  // Ø
        case 0x00F8:  // ø
            return QStringLiteral("o");
        case 0x00C6:  // Æ
        case 0x00E6:  // æ
            return QStringLiteral("ae");
        case 0x0152:  // Œ
        case 0x0153:  // œ
            return QStringLiteral("oe");
        case 0x00DF:  // ß
            return QStringLiteral("ss");
        case 0x0141:  // Ł
        case 0x0142:  // ł
            return QStringLiteral("l");
        case 0x0110:  // Đ
        case 0x0111:  // đ
            return QStringLiteral("d");
        case 0x0131:  // dotless ı
            return QStringLiteral("i");
        default:
            return QString(ch);
    }
}

// Decomposed text keeps an accent as a separate character, "é" being "e" and a combining acute;
// dropping these characters leaves the bare letter.
bool is_mark(QChar ch) {
    const QChar::Category c = ch.category();
    return c == QChar::Mark_NonSpacing || c == QChar::Mark_SpacingCombining ||
           c == QChar::Mark_Enclosing;
}

// Whether `part` starts a word of `name` somewhere (both folded).
bool starts_a_word(const QString& name, const QString& part) {
    // Tries each occurrence, overlapping ones too, since an early one may lie inside a word.
    // "guinea" starts a word of "papua new guinea", but "land" starts none in "finland".
    for (qsizetype at = name.indexOf(part); at >= 0; at = name.indexOf(part, at + 1))
        if (at == 0 || !name[at - 1].isLetterOrNumber()) return true;
    return false;
}

}  // namespace

// Both the typed text and the names must pass through this before they are compared. A space is
// written only when a further letter follows, so runs shrink to one and the ends are trimmed: "
// Côte   d'Ivoire " becomes "cote d'ivoire".
QString fold_name(const QString& name) {
    const QString decomposed = name.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    bool space = false;
    for (const QChar ch : decomposed) {
        if (is_mark(ch)) continue;
        if (ch.isSpace()) {
            space = true;
            continue;
        }
        if (space && !out.isEmpty()) out += QLatin1Char(' ');
        space = false;
        out += plain_letter(ch);
    }
    return out.toCaseFolded();
}

std::vector<uint8_t> matching_countries(const World& world, const QString& typed) {
    const QString part = fold_name(typed);
    // An empty part would be found in every name, so blank input ends here with no match.
    if (part.isEmpty()) return {};
    struct Hit {
        int rank;
        QString folded;
        uint8_t id;
    };
    std::vector<Hit> hits;
    const day& today = world.today;
    // The range includes last_country. An int counter can step past 255, where a uint8_t would
    // wrap to 0 and never end the loop.
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* c = world.countries[size_t(i)].get();
        if (!c || c->name.empty()) continue;
        QString folded = fold_name(QString::fromStdString(c->name));
        const qsizetype at = folded.indexOf(part);
        if (at < 0) continue;
        // Lower is better. For "guinea", Guinea gets 0, Guinea-Bissau 1 and Papua New Guinea 2; a
        // match inside a word, like "land" in Finland, gets 3.
        const int rank = folded == part ? 0 : at == 0 ? 1 : starts_a_word(folded, part) ? 2 : 3;
        hits.push_back({rank, std::move(folded), uint8_t(i)});
    }
    // Equal ranks go by folded name, then by id, so the order is the same at each search even when
    // two countries share a name.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return std::tie(a.rank, a.folded, a.id) < std::tie(b.rank, b.folded, b.id);
    });
    std::vector<uint8_t> ids;
    ids.reserve(hits.size());
    for (const Hit& h : hits) ids.push_back(h.id);
    return ids;
}

FindCountry::FindCountry(const World& world, QWidget* parent)
    : QLineEdit(parent),
      world_(world),
      names_(new QStandardItemModel(this)),
      completer_(new QCompleter(names_, this)) {
    setObjectName(QStringLiteral("find_country"));
    setPlaceholderText(QCoreApplication::translate("FindCountry", "Find a country..."));
    setClearButtonEnabled(true);
    // The list is ours, in our order; the completer only shows it.
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    completer_->setMaxVisibleItems(12);
    setCompleter(completer_);
    // textEdited comes only from the user's typing, so text set by the program, such as a
    // completed name, does not refill the list.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        refill(typed);
        if (names_->rowCount() > 0)
            completer_->complete();
        else
            completer_->popup()->hide();
    });
    // While the list is open it receives the keys itself, so its events must be watched as well as
    // the field's.
    completer_->popup()->installEventFilter(this);
    connect(this, &QLineEdit::returnPressed, this, [this] { choose(text()); });
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& name) { choose(name); });
    hide();
}

// With no filter set, every match is offered.
std::vector<uint8_t> FindCountry::offered(const QString& typed) const {
    std::vector<uint8_t> found = matching_countries(world_, typed);
    if (offers) std::erase_if(found, [this](uint8_t id) { return !offers(id); });
    return found;
}

// The ids come from matching_countries, which skips empty places in the table, so each country can
// be read without a check.
void FindCountry::refill(const QString& typed) {
    names_->clear();
    for (const uint8_t id : offered(typed)) {
        auto* item = new QStandardItem(QString::fromStdString(world_.countries[id]->name));
        item->setData(int(id), Qt::UserRole);
        item->setEditable(false);
        names_->appendRow(item);
    }
}

void FindCountry::open() {
    // Opening the field again while it has the focus keeps the earlier widget, or closing would
    // try to return the focus to the field itself.
    if (QWidget* focus = QApplication::focusWidget(); focus != this) focus_before_ = focus;
    const QWidget* over = parentWidget();
    // Shrinks to leave a gap on both sides of a narrow parent, but not below 80 pixels unless the
    // scaled width is smaller.
    const int width =
        over ? std::min(scaled(field_width), std::max(80, over->width() - 2 * gap))
             : scaled(field_width);
    setGeometry(gap, gap, width, sizeHint().height());
    // The names as they are now: the editor may have renamed a country.
    refill(text());
    show();
    raise();
    setFocus(Qt::ShortcutFocusReason);
    selectAll();
}

void FindCountry::close_field() {
    completer_->popup()->hide();
    // Focus left first, so that hiding hands it to no other control.
    clearFocus();
    hide();
    if (focus_before_) focus_before_->setFocus(Qt::OtherFocusReason);
    focus_before_ = nullptr;
}

void FindCountry::choose(const QString& name) {
    // Enter in the list both picks the entry and reaches the field.
    if (!isVisible()) return;
    // The name is searched afresh, so a full name ranks 0 and comes first, while a partial text
    // takes its best match. With none, the field beeps and stays open for correction.
    const std::vector<uint8_t> found = offered(name);
    if (found.empty()) {
        beep();
        return;
    }
    // Closes before the callback, so that a focus change made there is not undone by the focus
    // being handed back.
    close_field();
    if (on_choice) on_choice(found.front());
}

namespace {

// The keys that move through the list of names, which the window's own
// shortcuts (the View menu's arrows pan the map) must not take from it.
bool takes_for_the_list(QEvent* event) {
    // Qt sends ShortcutOverride before it tries the shortcuts; accepting it makes the key arrive
    // as an ordinary key press. This event is a QKeyEvent, which makes the cast below valid.
    if (event->type() != QEvent::ShortcutOverride) return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Covers the keys sent to the field itself, as eventFilter does for those sent to the open list.
bool FindCountry::event(QEvent* event) {
    if (takes_for_the_list(event)) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

bool FindCountry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == completer_->popup() && takes_for_the_list(event)) {
        event->accept();
        return true;
    }
    return QLineEdit::eventFilter(watched, event);
}

// Escape closes without a choice: on_choice is not called.
void FindCountry::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close_field();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace kestrova

#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cmath>

namespace kestrova::testing {

// How a text needs more room than it has, for a test's message.
inline QString clipped_entry(const QWidget* w, const QString& text, QSize needed, QSize room) {
    return QStringLiteral("%1 '%2' \"%3\" needs %4x%5, has %6x%7")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

// The room a text takes in that face: on one line, or broken at words within
// width (a word longer than the width still overflows it, as it does on
// screen). Mnemonics' & are not drawn.
inline QSize text_room(const QFontMetrics& metrics, const QString& text, int flags,
                       int wrap_width = -1) {
    if (wrap_width < 0) return metrics.size(flags | Qt::TextShowMnemonic, text);
    return metrics
        .boundingRect(QRect(0, 0, std::max(1, wrap_width), INT_MAX / 4),
                      flags | Qt::TextWordWrap | Qt::TextShowMnemonic, text)
        .size();
}

inline bool fits(QSize needed, QSize room) {
    return needed.width() <= room.width() && needed.height() <= room.height();
}

inline void check_label(const QLabel* label, QStringList& clipped) {
    const QString text = label->text();
    if (text.trimmed().isEmpty() || !label->pixmap().isNull()) return;
    QRect room = label->contentsRect();
    const int margin = label->margin();
    room.adjust(margin, margin, -margin, -margin);
    // An indent of -1 is half an x in a framed label, none otherwise.
    const int indent = label->indent() >= 0
                           ? label->indent()
                           : (label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(
                                                            QLatin1Char('x')) / 2
                                                      : 0);
    const Qt::Alignment align = label->alignment();
    if (align & (Qt::AlignLeft | Qt::AlignRight)) room.setWidth(room.width() - indent);
    if (align & (Qt::AlignTop | Qt::AlignBottom)) room.setHeight(room.height() - indent);
    QSize needed;
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(text);
        if (label->wordWrap()) document.setTextWidth(room.width());
        needed = QSize(int(std::ceil(document.idealWidth())),
                       int(std::ceil(document.size().height())));
    } else {
        needed = text_room(label->fontMetrics(), text, 0, label->wordWrap() ? room.width() : -1);
    }
    if (!fits(needed, room.size())) clipped << clipped_entry(label, text, needed, room.size());
}

inline void check_button(QAbstractButton* button, QStringList& clipped) {
    const QString text = button->text();
    if (text.trimmed().isEmpty()) return;
    QStyle* style = button->style();
    QRect room;
    int extra = 0;
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = text;
        if (push->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
        // Inside the bevel; the text is centred there, and what passes its
        // edges runs over the frame.
        room = style->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        if (!push->icon().isNull()) extra += push->iconSize().width() + 4;
    } else if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        const bool check = qobject_cast<QCheckBox*>(button) != nullptr;
        room = style->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button);
    } else {
        room = button->contentsRect().adjusted(2, 2, -2, -2);
        if (auto* tool = qobject_cast<QToolButton*>(button);
            tool && tool->toolButtonStyle() != Qt::ToolButtonTextOnly && !tool->icon().isNull())
            return;  // Icons with text are the style's to share out.
    }
    QSize needed = text_room(button->fontMetrics(), text, Qt::TextSingleLine);
    needed.rwidth() += extra;
    if (!fits(needed, room.size())) clipped << clipped_entry(button, text, needed, room.size());
}

inline void check_group_box(QGroupBox* box, QStringList& clipped) {
    const QString title = box->title();
    if (title.trimmed().isEmpty()) return;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = title;
    option.subControls = QStyle::SC_GroupBoxLabel;
    if (box->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
    option.textAlignment = box->alignment();
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // The style sizes the title's rectangle from its text: it must lie in the box.
    const QRect inside = box->rect();
    if (!inside.contains(label))
        clipped << clipped_entry(box, title, label.size(), inside.intersected(label).size());
}

inline void check_line_edit(const QLineEdit* edit, QStringList& clipped) {
    const QString text = edit->displayText();
    if (text.isEmpty()) return;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    room = room.marginsRemoved(margins);
    // A line edit keeps two pixels each side of its text.
    room.adjust(2, 0, -2, 0);
    const QSize needed(edit->fontMetrics().horizontalAdvance(text), edit->fontMetrics().height());
    if (!fits(needed, room.size())) clipped << clipped_entry(edit, text, needed, room.size());
}

inline void check_combo_box(const QComboBox* combo, QStringList& clipped) {
    const QString text = combo->currentText();
    if (text.isEmpty()) return;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.currentText = text;
    option.subControls = QStyle::SC_All;
    const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, combo);
    const QSize needed(combo->fontMetrics().horizontalAdvance(text), combo->fontMetrics().height());
    if (!fits(needed, room.size())) clipped << clipped_entry(combo, text, needed, room.size());
}

inline void check_tab_bar(const QTabBar* bar, QStringList& clipped) {
    for (int i = 0; i < bar->count(); ++i) {
        const QString text = bar->tabText(i);
        if (text.isEmpty() || !bar->isTabVisible(i)) continue;
        const QRect tab = bar->tabRect(i);
        const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        QSize needed = text_room(bar->fontMetrics(), text, Qt::TextSingleLine);
        needed.rwidth() += space;
        // A tab scrolled out of sight is reached by the bar's arrows.
        if (!bar->rect().intersects(tab)) continue;
        if (!fits(needed, tab.size()) || !bar->rect().contains(tab))
            clipped << clipped_entry(bar, text, needed, bar->rect().intersected(tab).size());
    }
}

// A control with text that its parents cut: part of it lies outside one of
// them, up to the window (a scroll area's content is reached by scrolling).
inline bool cut_off(const QWidget* w, const QWidget* root) {
    if (!qobject_cast<const QLabel*>(w) && !qobject_cast<const QAbstractButton*>(w) &&
        !qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QComboBox*>(w))
        return false;
    if (w->size().isEmpty()) return false;
    QRect at = w->rect();
    for (const QWidget* child = w; child != root && child->parentWidget(); child = child->parentWidget()) {
        const QWidget* parent = child->parentWidget();
        if (qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) &&
            static_cast<const QAbstractScrollArea*>(parent->parentWidget())->viewport() == parent)
            return false;
        at.translate(child->pos());
        if (!parent->rect().contains(at)) return true;
    }
    return false;
}

inline void check_menu(QMenu* menu, QStringList& clipped, int depth = 0);

inline void check_actions(QWidget* owner, const QList<QAction*>& actions, QStringList& clipped,
                          int depth) {
    QMenuBar* bar = qobject_cast<QMenuBar*>(owner);
    QMenu* menu = qobject_cast<QMenu*>(owner);
    for (QAction* action : actions) {
        if (!action->isVisible() || action->isSeparator()) continue;
        QString text = action->text();
        if (!text.isEmpty()) {
            const QRect at = bar ? bar->actionGeometry(action) : menu->actionGeometry(action);
            QSize needed = text_room(owner->fontMetrics(), text, Qt::TextSingleLine);
            if (menu && !action->shortcut().isEmpty())
                needed.rwidth() += owner->fontMetrics().horizontalAdvance(
                    action->shortcut().toString(QKeySequence::NativeText));
            // A menu bar too narrow for an item moves it to its extension.
            const bool moved = bar && !bar->rect().intersects(at);
            if (!moved && (!fits(needed, at.size()) || at.right() >= owner->width()))
                clipped << clipped_entry(owner, text, needed, at.intersected(owner->rect()).size());
        }
        if (action->menu() && depth < 4) check_menu(action->menu(), clipped, depth + 1);
    }
}

inline void check_menu(QMenu* menu, QStringList& clipped, int depth) {
    // Laid out as it would be when opened.
    menu->ensurePolished();
    if (!menu->isVisible()) menu->resize(menu->sizeHint());
    check_actions(menu, menu->actions(), clipped, depth);
}

// The texts of the window drawn smaller than a face of that many pixels: a
// window left at its drawn size when the text is larger shows them.
inline QStringList texts_smaller_than(QWidget* root, int pixels) {
    QStringList small;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all) {
        if (w != root && !w->isVisibleTo(root)) continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
        if (text.trimmed().isEmpty()) continue;
        const int size = QFontInfo(w->font()).pixelSize();
        if (size < pixels)
            small << QStringLiteral("%1 '%2' \"%3\" at %4 pixels")
                         .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                              text)
                         .arg(size);
    }
    return small;
}

// Every text shown in the window, or in the widget and its children, that
// does not fit the room its widget gives it, as the widget draws it (on one
// line, or wrapped where the widget wraps): labels, buttons, check boxes,
// group box titles, line edits' and combo boxes' current texts, tabs, and
// the items of its menus. One line each.
inline QStringList clipped_texts(QWidget* root) {
    QStringList clipped;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all) {
        if (w != root && !w->isVisibleTo(root)) continue;
        if (cut_off(w, root)) {
            clipped << QStringLiteral("%1 '%2' lies partly outside the window")
                           .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(w)) check_label(label, clipped);
        else if (auto* button = qobject_cast<QAbstractButton*>(w)) check_button(button, clipped);
        else if (auto* box = qobject_cast<QGroupBox*>(w)) check_group_box(box, clipped);
        else if (auto* edit = qobject_cast<QLineEdit*>(w)) check_line_edit(edit, clipped);
        else if (auto* combo = qobject_cast<QComboBox*>(w)) check_combo_box(combo, clipped);
        else if (auto* tabs = qobject_cast<QTabBar*>(w)) check_tab_bar(tabs, clipped);
        else if (auto* bar = qobject_cast<QMenuBar*>(w)) check_actions(bar, bar->actions(), clipped, 0);
    }
    // Menus opened from the window's own buttons (its menu bar's are above).
    for (QWidget* w : all)
        if (auto* menu = qobject_cast<QMenu*>(w);
            menu && !qobject_cast<QMenu*>(menu->parentWidget()) &&
            !qobject_cast<QMenuBar*>(menu->parentWidget()))
            check_menu(menu, clipped);
    return clipped;
}

}  // namespace kestrova::testing

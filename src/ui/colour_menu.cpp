/*
 * Offers the palette choices and the group patterns as menu items, and keeps desktop, settings and
 * check marks in agreement. The desktop holds the state in force: each change is written there
 * first, then sync copies it to the items and repaint_ redraws. A choice from the menu is saved as
 * well, while apply goes the other way, from settings to desktop.
 */
#include "ui/colour_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "platform/desktop.h"
#include "platform/settings.h"

namespace kestrova {

ColourMenu::ColourMenu(Desktop& desktop, QMenu& view, std::function<void()> repaint)
    : QObject(&view), desktop_(desktop), repaint_(std::move(repaint)) {
    QMenu* colours = view.addMenu(tr("Colours"));
    colours->menuAction()->setObjectName(QStringLiteral("colours_menu"));
    // The action group is exclusive, so checking one palette unchecks the others; sync relies on
    // this.
    auto* choices = new QActionGroup(this);
    const std::array<std::pair<QString, const char*>, palette_kinds> labels = {{
        {tr("As Designed"), "colours_as_designed"},
        {tr("Colour-Blind Safe"), "colours_safe"},
        {tr("Me, Allies, Enemies"), "colours_allegiance"},
    }};
    for (size_t k = 0; k < labels.size(); ++k) {
        QAction* item = colours->addAction(labels[k].first);
        item->setObjectName(QString::fromLatin1(labels[k].second));
        item->setCheckable(true);
        choices->addAction(item);
        // The index is cast to PaletteKind, so the labels must stand in the enum's order.
        // Listening to triggered rather than toggled matters: setChecked in sync does not emit it,
        // so no choice is saved or repainted twice.
        connect(item, &QAction::triggered, this, [this, k] { choose(PaletteKind(k)); });
        items_[k] = item;
    }
    items_[size_t(PaletteKind::safe)]->setToolTip(
        tr("Colours that stay apart for protan, deutan and tritan colour vision"));
    items_[size_t(PaletteKind::allegiance)]->setToolTip(
        tr("Your group in yellow, friendly politics in blue, hostile ones in red, the neutral in "
           "grey"));
    colours->setToolTipsVisible(true);
    marks_ = view.addAction(tr("Group Patterns"));
    marks_->setObjectName(QStringLiteral("group_patterns_item"));
    marks_->setCheckable(true);
    connect(marks_, &QAction::triggered, this, [this](bool on) { set_group_marks(on); });
    sync();
}

void ColourMenu::sync() {
    items_[size_t(desktop_.palette)]->setChecked(true);
    marks_->setChecked(desktop_.group_marks);
}

void ColourMenu::apply(const Settings& settings) {
    desktop_.palette = settings.palette();
    desktop_.group_marks = settings.group_marks();
    sync();
    if (repaint_) repaint_();
}

void ColourMenu::choose(PaletteKind kind) {
    desktop_.palette = kind;
    Settings().set_palette(kind);
    sync();
    if (repaint_) repaint_();
}

void ColourMenu::set_group_marks(bool on) {
    desktop_.group_marks = on;
    Settings().set_group_marks(on);
    sync();
    if (repaint_) repaint_();
}

}  // namespace kestrova

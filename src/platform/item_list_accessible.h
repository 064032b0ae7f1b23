#pragma once

#include <QRect>
#include <QString>
#include <functional>

class QWidget;

namespace kestrova {

// What a drawn view holds, item by item, for a screen reader: a widget that
// paints its items itself (the map's countries, the start dialog's flags)
// reads as a list of them, its current item the one chosen, each item
// chosen by the reader's "press" as by a click.
struct AccessibleItems {
    std::function<int()> count;
    std::function<QString(int)> name;
    std::function<QString(int)> description;
    std::function<QRect(int)> rect;  // in the widget's pixels; empty when not shown
    std::function<int()> current;    // -1: none
    std::function<void(int)> choose;
};

// From now on the widget reads as that list (until it is destroyed).
void make_item_list_accessible(QWidget* widget, const QString& name, const QString& description,
                               AccessibleItems items);

// Tells a screen reader that the current item moved to that one.
void announce_current_item(QWidget* widget, int index);

}  // namespace kestrova

#pragma once

#include <QAccessibleWidget>
#include <cstdint>

namespace kestrova {

class MapView;

// The map as a screen reader reads it: a list of the countries in play, each
// item naming the country with its owner, its war and the troops on their
// way (the status line's words), the selected country its current item.
class MapAccessible : public QAccessibleWidget {
public:
    explicit MapAccessible(MapView* view);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;

    MapView& view() const;
    // The country an item stands for, and back: items run over the in-use
    // range, so index k is country first_country + k.
    int country_of_index(int index) const;
};

// Makes Qt use MapAccessible for every map view (once per process).
void install_map_accessible();

// Tells a screen reader that the selection moved to that country.
void announce_selected_country(MapView& view, uint8_t id);

}  // namespace kestrova

/*
 * Presents the map to assistive tools as a list widget whose children are the countries in the
 * world's in-use range. MapAccessible answers for the list, and child() makes a CountryItem the
 * first time an index is asked for, registers it with Qt and finds it again by view and country
 * id. Items hold no country data, so names, states and boxes come from the world at the time of
 * the question. The factory must be installed before Qt is asked for a map view's interface.
 */
#include "map_view/map_accessible.h"

#include <QAccessible>
#include <QCoreApplication>
#include <map>
#include <memory>

#include "map/country_report.h"
#include "map_view/country_status.h"
#include "map_view/map_view.h"
#include "platform/desktop.h"
#include "world/country.h"
#include "world/world.h"

namespace kestrova {

namespace {

// One country of the list. Qt keeps the item once registered and hands it
// out by id; it reads the world afresh each time it is asked.
class CountryItem : public QAccessibleInterface {
public:
    CountryItem(MapAccessible* list, uint8_t id) : list_(list), id_(id) {}

    // An item outlives changes of the world, so it counts as valid only while its id is in the
    // in-use range and its slot holds a country.
    bool isValid() const override { return list_ && list_->isValid() && country(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_->window(); }
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation) const override {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return list_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        const Country* c = country();
        if (!c) return {};
        if (t == QAccessible::Name) return QString::fromStdString(c->name);
        if (t == QAccessible::Description) {
            const auto report = country_report(list_->view().desktop().world, id_);
            return report ? country_status_line(*report) : QString();
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    // country_box() answers in the widget's pixels, while accessibility wants screen coordinates,
    // so the corner is mapped and the size kept.
    QRect rect() const override {
        const QRect box = list_->view().country_box(id_);
        if (box.isEmpty()) return {};
        return QRect(list_->view().mapToGlobal(box.topLeft()), box.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.selectable = true;
        s.focusable = true;
        // The selected country counts as focused only while the map itself has the keyboard focus.
        const bool chosen = list_->view().desktop().selection.selected_country == id_;
        s.selected = chosen;
        s.focused = chosen && list_->view().hasFocus();
        return s;
    }

private:
    const Country* country() const {
        const World& world = list_->view().desktop().world;
        const day& today = world.today;
        if (id_ < today.first_country || id_ > today.last_country) return nullptr;
        return world.countries[id_].get();
    }

    MapAccessible* list_;
    uint8_t id_;
};

// Qt owns registered items; each list keeps the ids of its own, one a country.
std::map<std::pair<const MapView*, uint8_t>, QAccessible::Id>& item_ids() {
    static std::map<std::pair<const MapView*, uint8_t>, QAccessible::Id> ids;
    return ids;
}

// Qt offers the factory objects of other classes too; a null answer leaves those to the other
// factories.
QAccessibleInterface* map_factory(const QString&, QObject* object) {
    if (auto* view = dynamic_cast<MapView*>(object)) return new MapAccessible(view);
    return nullptr;
}

}  // namespace

MapAccessible::MapAccessible(MapView* view) : QAccessibleWidget(view, QAccessible::List) {}

MapView& MapAccessible::view() const {
    return *static_cast<MapView*>(widget());
}

int MapAccessible::country_of_index(int index) const {
    return view().desktop().world.today.first_country + index;
}

int MapAccessible::childCount() const {
    const day& today = view().desktop().world.today;
    // Both ends count: countries 3 to 7 make 5 items. A range that ends before it starts gives 0.
    return std::max(0, today.last_country - today.first_country + 1);
}

QAccessibleInterface* MapAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    const auto id = uint8_t(country_of_index(index));
    auto& ids = item_ids();
    // A known id whose interface Qt no longer has falls through, and a new item takes its place in
    // the map.
    const auto key = std::make_pair(&view(), id);
    if (const auto found = ids.find(key); found != ids.end())
        if (QAccessibleInterface* item = QAccessible::accessibleInterface(found->second))
            return item;
    auto* item = new CountryItem(const_cast<MapAccessible*>(this), id);
    // Registering hands the item to Qt, so it is deleted through its id and not with delete.
    ids[key] = QAccessible::registerAccessibleInterface(item);
    // The view's end takes its items with it.
    QObject::connect(&view(), &QObject::destroyed, [key] {
        auto& all = item_ids();
        if (const auto f = all.find(key); f != all.end()) {
            QAccessible::deleteAccessibleInterface(f->second);
            all.erase(f);
        }
    });
    return item;
}

int MapAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Comparing pointers works because child() returns the registered item again; items not asked
    // for before are made on the way.
    for (int k = 0; k < childCount(); ++k)
        if (this->child(k) == child) return k;
    return -1;
}

QAccessibleInterface* MapAccessible::focusChild() const {
    const day& today = view().desktop().world.today;
    // A selection outside the in-use range gives an index that child() turns into null, which
    // means no current item.
    return child(view().desktop().selection.selected_country - today.first_country);
}

QString MapAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return QCoreApplication::translate("Kestrova", "World map");
    if (t == QAccessible::Description)
        return QCoreApplication::translate(
            "Kestrova", "The countries in play; the current one is the selected country.");
    return QAccessibleWidget::text(t);
}

void install_map_accessible() {
    // The static's initialiser runs once, so repeated calls add no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(map_factory);
        return true;
    }();
    (void)installed;
}

void announce_selected_country(MapView& view, uint8_t id) {
    // Without an assistive tool listening, no interface or item is created.
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    if (!list) return;
    // With first country 3, id 7 is item 4, the reverse of country_of_index().
    const int index = id - view.desktop().world.today.first_country;
    if (QAccessibleInterface* item = list->child(index)) {
        QAccessibleEvent focus(item, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

}  // namespace kestrova

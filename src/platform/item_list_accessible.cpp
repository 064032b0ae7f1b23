/*
 * Presents a widget to assistive tools as a list whose items have a name, a place and a press
 * action. make_item_list_accessible() records the widget's functions in a table; when Qt asks for
 * an interface, list_factory answers for widgets in that table, and the ItemList creates its Items
 * as they are asked for. Both look up the entry again at each call, so without one they have no
 * items or item texts to give. The table is shared and has no lock, so all of this belongs on the
 * GUI thread.
 */
#include "platform/item_list_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QObject>
#include <QWidget>
#include <map>
#include <utility>

namespace kestrova {

namespace {

struct ListEntry {
    QString name, description;
    AccessibleItems items;
    std::map<int, QAccessible::Id> item_ids;  // registered with Qt, which owns them
};

std::map<const QWidget*, ListEntry>& lists() {
    static std::map<const QWidget*, ListEntry> all;
    return all;
}

// Null when the widget is not in the table. The pointer stays good while other widgets are added,
// as std::map does not move its elements, but not once this entry is erased.
ListEntry* entry_of(const QWidget* widget) {
    auto& all = lists();
    const auto found = all.find(widget);
    return found == all.end() ? nullptr : &found->second;
}

class ItemList;

// One item of a list. It holds nothing of the game: it asks the list's
// functions each time, so it reads the game as it stands.
class Item : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    Item(QWidget* widget, int index) : widget_(widget), index_(index) {}

    bool isValid() const override {
        const ListEntry* e = entry_of(widget_);
        // An item can outlive its place in the list: when count() drops to 4, the item with index
        // 4 turns invalid.
        return e && index_ < e->items.count();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation) const override {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(widget_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        const ListEntry* e = entry_of(widget_);
        if (!e || !isValid()) return {};
        if (t == QAccessible::Name) return e->items.name(index_);
        if (t == QAccessible::Description && e->items.description)
            return e->items.description(index_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const ListEntry* e = entry_of(widget_);
        if (!e || !e->items.rect) return {};
        const QRect box = e->items.rect(index_);
        // An empty box is answered with an empty rectangle, not mapped to a point on the screen.
        if (box.isEmpty()) return {};
        // The box is in the widget's coordinates: with the widget's corner at 200, 100 on the
        // screen, a box at 5, 20 is reported at 205, 120.
        return QRect(widget_->mapToGlobal(box.topLeft()), box.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.selectable = true;
        s.focusable = true;
        const ListEntry* e = entry_of(widget_);
        const bool chosen = e && e->items.current && e->items.current() == index_;
        s.selected = chosen;
        // The current item stays selected when the widget loses the keyboard focus, but no longer
        // counts as focused.
        s.focused = chosen && widget_->hasFocus();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast is needed because the caller gets a bare pointer: with two base classes, the
        // action part need not lie at the address of the Item itself.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString& action) override {
        ListEntry* e = entry_of(widget_);
        if (!e || !isValid() || !e->items.choose) return;
        // Focusing an item and pressing it both choose it; other action names are ignored.
        if (action == pressAction() || action == setFocusAction()) e->items.choose(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Not owned. The destroyed handler in make_item_list_accessible() deletes the items registered
    // in the widget's entry.
    QWidget* widget_;
    int index_;
};

class ItemList : public QAccessibleWidget {
public:
    explicit ItemList(QWidget* widget) : QAccessibleWidget(widget, QAccessible::List) {}

    int childCount() const override {
        const ListEntry* e = entry_of(widget());
        // A negative count is taken as an empty list.
        return e ? std::max(0, e->items.count()) : 0;
    }
    QAccessibleInterface* child(int index) const override {
        ListEntry* e = entry_of(widget());
        if (!e || index < 0 || index >= childCount()) return nullptr;
        // Repeated calls for an index give the same object, which indexOfChild() relies on when it
        // compares pointers. If Qt no longer has an interface for the stored id, a new Item is
        // registered and its id replaces the old one.
        if (const auto found = e->item_ids.find(index); found != e->item_ids.end())
            if (QAccessibleInterface* item = QAccessible::accessibleInterface(found->second))
                return item;
        auto* item = new Item(widget(), index);
        e->item_ids[index] = QAccessible::registerAccessibleInterface(item);
        return item;
    }
    // Finds only items that child() has already handed out, since the others have no id yet.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const ListEntry* e = entry_of(widget());
        if (!e) return -1;
        for (const auto& [index, id] : e->item_ids)
            if (QAccessible::accessibleInterface(id) == child) return index;
        return -1;
    }
    QAccessibleInterface* focusChild() const override {
        const ListEntry* e = entry_of(widget());
        if (!e || !e->items.current) return nullptr;
        // An index out of range, such as -1, gives null through the test in child().
        return child(e->items.current());
    }
    QString text(QAccessible::Text t) const override {
        const ListEntry* e = entry_of(widget());
        if (e && t == QAccessible::Name) return e->name;
        if (e && t == QAccessible::Description) return e->description;
        return QAccessibleWidget::text(t);
    }
};

// An item has no window of its own and reports its list's.
QWindow* Item::window() const {
    QAccessibleInterface* list = parent();
    return list ? list->window() : nullptr;
}

// Qt asks this about objects of other kinds too; null leaves them to the other factories, so
// widgets outside the table keep their usual interface.
QAccessibleInterface* list_factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && entry_of(widget) ? new ItemList(widget) : nullptr;
}

}  // namespace

void make_item_list_accessible(QWidget* widget, const QString& name, const QString& description,
                               AccessibleItems items) {
    // The static's initialiser runs once, so the factory is installed a single time however many
    // lists are made.
    static const bool installed = [] {
        QAccessible::installFactory(list_factory);
        return true;
    }();
    (void)installed;
    // list_factory recognises the widget only once this entry exists.
    lists()[widget] = ListEntry{name, description, std::move(items), {}};
    // The widget is used here only as a key and never followed, as it is being destroyed. Without
    // this step a later widget at the same address would be taken for the old list.
    QObject::connect(widget, &QObject::destroyed, [widget] {
        auto& all = lists();
        const auto found = all.find(widget);
        if (found == all.end()) return;
        for (const auto& [index, id] : found->second.item_ids) QAccessible::deleteAccessibleInterface(id);
        all.erase(found);
    });
}

void announce_current_item(QWidget* widget, int index) {
    // Without an assistive tool listening, no interfaces are created and no event is sent.
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(widget);
    if (!list) return;
    // An index outside the list gives null, and nothing is announced.
    if (QAccessibleInterface* item = list->child(index)) {
        QAccessibleEvent focus(item, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

}  // namespace kestrova

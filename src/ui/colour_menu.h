#pragma once

#include <QObject>
#include <array>
#include <functional>

#include "map/group_palette.h"

class QAction;
class QMenu;

namespace kestrova {

struct Desktop;
class Settings;

// View > Colours (as designed, colour-blind safe, me / allies / enemies) and
// View > Group Patterns: display state kept on the desktop and remembered
// in the settings; the groups' own colours never change.
class ColourMenu : public QObject {
    Q_OBJECT
public:
    // Adds the items to `view`; `repaint` redraws whatever shows the groups.
    ColourMenu(Desktop& desktop, QMenu& view, std::function<void()> repaint);

    // The remembered choice, without writing it back.
    void apply(const Settings& settings);
    // As the menu does: shown at once and remembered.
    void choose(PaletteKind kind);
    void set_group_marks(bool on);

    QAction* item(PaletteKind kind) const { return items_[size_t(kind)]; }
    QAction* marks_item() const { return marks_; }

private:
    void sync();

    Desktop& desktop_;
    std::function<void()> repaint_;
    std::array<QAction*, palette_kinds> items_{};
    QAction* marks_ = nullptr;
};

}  // namespace kestrova

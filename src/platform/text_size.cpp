#include "platform/text_size.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace kestrova {

namespace {
int current_percent = 100;
// The application's font before any text size was applied.
std::optional<QFont> base_font;

int scale_edge(int at) {
    return int(std::lround(double(at) * text_scale()));
}

constexpr const char* sized_property = "kestrova_sized_for_text";
// The text size a window was last fitted at, and a face's pixels at 100 %.
constexpr const char* fitted_property = "kestrova_fitted_percent";
constexpr const char* face_property = "kestrova_drawn_face";
constexpr const char* window_property = "kestrova_drawn_size";
// The height a wrapped label was drawn at, once fit_wrapped_label saw it.
constexpr const char* drawn_property = "kestrova_drawn_height";

bool sized_for_text(const QWidget* w, const QWidget* window) {
    for (; w; w = w->parentWidget()) {
        if (w->property(sized_property).toBool()) return true;
        if (w == window) break;
    }
    return false;
}

// Whether the widget's place is its own, not its parent's layout's.
bool placed_by_hand(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    return parent && !w->isWindow() && !parent->layout();
}
// A window grown past the screen: one that can be resized is held to the
// screen; one of a fixed size shows its controls in a scroll area instead.
void keep_on_screen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen) return;
    // Room for the window manager's frame and title bar.
    const QSize room = screen->availableGeometry().size() - QSize(16, 48);
    if (auto* area = window->findChild<QScrollArea*>(QStringLiteral("text_size_scroll"),
                                                     Qt::FindDirectChildrenOnly)) {
        // Scrolling already: as large as its content, up to the screen.
        const QSize held = area->widget()->size().boundedTo(room).expandedTo(QSize(1, 1));
        area->setGeometry(0, 0, held.width(), held.height());
        window->setFixedSize(held);
        return;
    }
    const QSize full = window->size();
    if (full.width() <= room.width() && full.height() <= room.height()) return;
    const QSize held = full.boundedTo(room).expandedTo(QSize(1, 1));
    if (window->layout() || window->minimumSize() != window->maximumSize()) {
        window->resize(held.expandedTo(window->minimumSize()));
        return;
    }
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("text_size_content"));
    for (QObject* child : window->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow()) continue;
        const bool shown = !w->isHidden();
        w->setParent(content);
        w->setVisible(shown);
    }
    content->setFixedSize(full);
    auto* area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("text_size_scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setAccessibleName(QCoreApplication::translate("Kestrova", "The window's controls"));
    area->setWidget(content);
    area->setGeometry(0, 0, held.width(), held.height());
    window->setFixedSize(held);
}
}  // namespace

bool is_text_size_step(int percent) {
    return std::find(text_size_steps.begin(), text_size_steps.end(), percent) !=
           text_size_steps.end();
}

int text_size() {
    return current_percent;
}

double text_scale() {
    return current_percent / 100.0;
}

void set_text_size(int percent) {
    current_percent = is_text_size_step(percent) ? percent : 100;
    if (!qApp) return;
    if (!base_font) base_font = QApplication::font();
    QFont font = *base_font;
    if (font.pixelSize() > 0)
        font.setPixelSize(scaled(font.pixelSize()));
    else
        font.setPointSizeF(font.pointSizeF() * text_scale());
    QApplication::setFont(font);
}

int scaled(int pixels) {
    return scale_edge(pixels);
}

QSize scaled(QSize size) {
    return {scaled(size.width()), scaled(size.height())};
}

QRect scaled(const QRect& frame) {
    const int left = scale_edge(frame.left()), top = scale_edge(frame.top());
    return {left, top, scale_edge(frame.left() + frame.width()) - left,
            scale_edge(frame.top() + frame.height()) - top};
}

void fit_to_text_size(QWidget* window) {
    if (!window) return;
    // A window fitted before is fitted again from the size it was fitted at.
    const QVariant before = window->property(fitted_property);
    const int from = before.isValid() ? before.toInt() : 100;
    window->setProperty(fitted_property, current_percent);
    // Its size as drawn, which each text size scales (also back to 100 %).
    if (!before.isValid()) window->setProperty(window_property, window->size());
    if (from == current_percent) {
        // As drawn, once all its controls stand: the labels that wrap take
        // the lines their texts need.
        if (!before.isValid())
            for (QLabel* label : window->findChildren<QLabel*>())
                if (label->property(drawn_property).isValid()) fit_wrapped_label(label);
        return;
    }
    const double ratio = double(current_percent) / from;
    const auto by = [ratio](int at) { return int(std::lround(at * ratio)); };
    const auto size_by = [&](QSize size) { return QSize(by(size.width()), by(size.height())); };
    const auto frame_by = [&](const QRect& r) {
        const int left = by(r.left()), top = by(r.top());
        return QRect(left, top, by(r.left() + r.width()) - left, by(r.top() + r.height()) - top);
    };
    auto* wrapped = window->findChild<QScrollArea*>(QStringLiteral("text_size_scroll"),
                                                    Qt::FindDirectChildrenOnly);

    QList<QWidget*> all;
    if (!sized_for_text(window, window)) all.append(window);
    for (QWidget* w : window->findChildren<QWidget*>())
        if (!sized_for_text(w, window)) all.append(w);
    // Faces go from the size they were drawn at; every size is read before
    // any is set, so that a face inherited from a parent is not scaled twice.
    std::vector<std::pair<QWidget*, int>> faces;
    for (QWidget* w : all) {
        if (!w->testAttribute(Qt::WA_SetFont) || w->font().pixelSize() <= 0) continue;
        if (!w->property(face_property).isValid())
            w->setProperty(face_property, int(std::lround(w->font().pixelSize() * 100.0 / from)));
        faces.emplace_back(w, w->property(face_property).toInt());
    }
    for (auto& [w, pixels] : faces) {
        QFont font = w->font();
        font.setPixelSize(scaled(pixels));
        w->setFont(font);
    }
    for (QWidget* w : all) {
        // A window that scrolls is held to the screen below, from its content.
        if (wrapped && (w == window || w == wrapped)) continue;
        const bool fixed = w->minimumSize() == w->maximumSize();
        // The window last: what its resize places follows its new size.
        if (w == window) continue;
        if (fixed) {
            w->setFixedSize(size_by(w->minimumSize()));
        } else {
            w->setMinimumSize(size_by(w->minimumSize()));
            const QSize most = w->maximumSize();
            w->setMaximumSize(most.width() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : by(most.width()),
                              most.height() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX
                                                               : by(most.height()));
        }
        if (placed_by_hand(w))
            w->setGeometry(frame_by(w->geometry()));
    }
    if (!wrapped && all.contains(window)) {
        const QSize target = scaled(window->property(window_property).toSize());
        if (window->minimumSize() == window->maximumSize()) {
            window->setFixedSize(target);
        } else {
            window->setMinimumSize(size_by(window->minimumSize()));
            window->resize(target.expandedTo(window->minimumSize()));
        }
    }
    for (QWidget* w : all)
        if (const QVariant drawn = w->property(drawn_property); drawn.isValid())
            w->setProperty(drawn_property, by(drawn.toInt()));
    keep_on_screen(window);
    // A face's line does not scale exactly with its size: a one-line label
    // or a button gets at least the height of its line, kept centred.
    for (QWidget* w : all) {
        if (!placed_by_hand(w)) continue;
        const auto* label = qobject_cast<QLabel*>(w);
        if (!(label && !label->wordWrap()) && !qobject_cast<QAbstractButton*>(w)) continue;
        const int line = w->fontMetrics().height();
        if (w->height() >= line || w->minimumHeight() == w->maximumHeight()) continue;
        const QRect at = w->geometry();
        w->setGeometry(at.x(), at.y() - (line - at.height()) / 2, at.width(), line);
    }
    // The faces' lines did not scale exactly either.
    for (QWidget* w : all)
        if (auto* label = qobject_cast<QLabel*>(w); label && label->property(drawn_property).isValid())
            fit_wrapped_label(label);
}

void fit_open_windows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->property(fitted_property).isValid()) fit_to_text_size(w);
}

void fit_wrapped_label(QLabel* label) {
    if (!label->property(drawn_property).isValid())
        label->setProperty(drawn_property, label->height());
    const int drawn = label->property(drawn_property).toInt();
    const int needed = std::max(drawn, label->heightForWidth(label->width()));
    const int delta = needed - label->height();
    if (delta == 0) return;
    // Below the label, at each level up to the window, moves by as much.
    QWidget* child = label;
    int below = label->geometry().bottom();
    label->resize(label->width(), needed);
    while (QWidget* parent = child->isWindow() ? nullptr : child->parentWidget()) {
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w == child || w->isWindow() || w->y() <= below) continue;
            w->move(w->x(), w->y() + delta);
        }
        const QSize size(parent->width(), std::max(1, parent->height() + delta));
        if (parent->minimumSize() == parent->maximumSize())
            parent->setFixedSize(size);
        else {
            parent->setMinimumHeight(std::min(parent->minimumHeight(), size.height()));
            parent->resize(size);
        }
        below = parent->height() - delta - 1;
        child = parent;
        // What a scroll area shows grows; the area itself scrolls further.
        const QWidget* holder = parent->parentWidget();
        const auto* area =
            holder ? qobject_cast<const QAbstractScrollArea*>(holder->parentWidget()) : nullptr;
        if (parent->isWindow() || (area && area->viewport() == holder)) break;
    }
}

void wrap_to_text(QLabel* label) {
    label->setWordWrap(true);
    if (!label->property(drawn_property).isValid())
        label->setProperty(drawn_property, label->height());
}

void mark_sized_for_text(QWidget* widget) {
    widget->setProperty(sized_property, true);
}

}  // namespace kestrova

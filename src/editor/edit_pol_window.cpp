/*
 * Lets the user edit one politic: its name, two levels from 0 to 100 and its relation to each
 * politic that has a row. The controls do not change the world themselves; they post messages to
 * the window, whose MessageReceived calls back into the form or gives an order. SetPolitic builds
 * the relation rows and SetPolEdit fills the controls, so building has to come before filling. The
 * politic being edited comes from the shared desktop selection, which can move while the window is
 * open, so reload_if_moved compares it with the politic last loaded before a change is stored.
 */
#include "editor/edit_pol_window.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "dialogs/amount_field.h"
#include "platform/pictures.h"
#include "platform/text_size.h"
#include "platform/window_pos.h"
#include "simulation/command.h"
#include "world/country.h"
#include "world/editing.h"
#include "world/message_codes.h"
#include "world/text.h"

namespace kestrova {

namespace {

// Sizes before scaling to the text size. The relations list starts at 170, which leaves it 470 -
// 170 - 4 = 296 pixels of the opening height.
constexpr int window_width = 280, window_height = 470;
constexpr int relations_top = 170;
constexpr int menu_width = 96;

// Indexed by menu item. The order has to match the items added in SetPolitic and also the stored
// relation values 0, 1 and 2, which SetPolEdit uses directly as item indices.
const uint32_t relation_codes[3] = {code::relation_friend, code::relation_enemy,
                                    code::relation_neutral};

// A level as the slider shows it: truncated, and a figure set elsewhere that
// is out of range or not a number shows at the nearer end (or 0).
int slider_value(float level) {
    // Tested before the clamp, because NaN compares false with both bounds and would reach the
    // cast, where turning it into an int is undefined. Otherwise 37.9 gives 37, 140 gives 100 and
    // -3 gives 0, while either infinity gives 0.
    if (!std::isfinite(level)) return 0;
    return int(std::clamp(level, 0.0f, 100.0f));
}

}  // namespace

// Builds the controls and the empty relation rows, and leaves loading to the window's own
// SetPolEdit call. The scroll view has to be placed before SetPolitic runs, because the row widths
// are taken from it.
EditorPolView::EditorPolView(Desktop& desktop, QWidget* window)
    : QWidget(window), desktop_(desktop), window_(window) {
    setObjectName(QStringLiteral("politic_view"));
    const int w = window->width();
    setGeometry(0, 0, w, window->height());
    follow_selection();

    name_ = add_text_field(this, QStringLiteral("name"),
                           QCoreApplication::translate("EditPolWindow", "Politic Name"),
                           QRect(4, 4, w - 8, 22), 84);
    // Sent on Enter or when the field loses focus, not on setText, so loading a name does not post
    // a rename.
    connect(name_, &QLineEdit::editingFinished, this,
            [this] { post_message(window_, code::politic_renamed); });

    repression_ = add_slider(this, "repression", QRect(4, 44, w - 8, 50),
                             QCoreApplication::translate("EditPolWindow", "Repression level"),
                             QStringLiteral("0 %"), QStringLiteral("100 %"), 0, 100, 0);
    propaganda_ = add_slider(this, "propaganda", QRect(4, 104, w - 8, 50),
                             QCoreApplication::translate("EditPolWindow", "Propaganda level"),
                             QStringLiteral("0 %"), QStringLiteral("100 %"), 0, 100, 0);
    repression_->setTickInterval(10);
    propaganda_->setTickInterval(10);
    // Both sliders share one message, since UpdatePolEdit stores the name and both levels together
    // whichever one moved.
    post_when_set(repression_, window_, code::update_politic);
    post_when_set(propaganda_, window_, code::update_politic);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("relations_scroll"));
    scroll_->setAccessibleName(QCoreApplication::translate("Kestrova", "Relations toward the other politics"));
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The box keeps the size that fit_box gives it; a resizable scroll area would size it on its
    // own.
    scroll_->setWidgetResizable(false);
    box_ = new QWidget;
    box_->setObjectName(QStringLiteral("relations"));
    box_->setAutoFillBackground(true);
    QPalette grey = box_->palette();
    grey.setColor(QPalette::Window, QColor(216, 216, 216));
    box_->setPalette(grey);
    scroll_->setWidget(box_);
    // Placed and sized by resizeEvent and fit_box, at the text size.
    mark_sized_for_text(scroll_);
    scroll_->setGeometry(4, relations_top, w - 8, height() - relations_top - 4);

    SetPolitic();
}

// The bounds are tested before the cast to size_t, which would turn -1 into a huge index.
QComboBox* EditorPolView::relation_row(int i) const {
    return i >= 0 && i < max_rows ? rows_[size_t(i)] : nullptr;
}

bool EditorPolView::follow_selection() {
    const World& world = desktop_.world;
    // The left side has to run first: it may change selected_politic, which the right side then
    // uses as its index.
    return follow_selected_country(world, desktop_.selection) && world.politics[desktop_.selection.selected_politic];
}

bool EditorPolView::reload_if_moved() {
    // With no politic to follow, the form is left as it stands, and the answer true makes the
    // callers drop their change.
    if (!follow_selection()) return true;
    if (desktop_.selection.selected_politic == shown_politic_) return false;
    SetPolitic();
    // New rows start without a choice, so this has to follow SetPolitic. It also records the
    // politic now shown, so that the next call answers false until the selection moves again.
    SetPolEdit();
    return true;
}

int EditorPolView::box_width() const {
    // From the scroll view's own width: its viewport is laid out only once
    // the window shows.
    return std::max(0, scroll_->width() - 2 * scroll_->frameWidth() -
                           scroll_->verticalScrollBar()->sizeHint().width());
}

// A row's position follows the politic's index, not a running count, so an unused index leaves a
// gap. With first_politic 1 and politics 1 and 3 in use, the rows sit in slots 0 and 2, count ends
// at 3 and the unscaled content height is 20 * 3 + 8 = 68.
void EditorPolView::SetPolitic() {
    const World& world = desktop_.world;
    const day& today = world.today;
    // Deleted at once, so that the old rows are gone before new ones are added. rows_ is cleared
    // next because its menus were children of these widgets.
    for (QWidget* child : box_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    rows_.fill(nullptr);

    const int box_width = this->box_width();
    // Indices past 63 get no row, which keeps i inside rows_ and within the int8 that the pick
    // message carries.
    const int last = std::min<int>(today.last_politic, max_rows - 1);
    int count = 0;
    for (int i = today.first_politic; i <= last; ++i) {
        const Politic* politic = world.politics[size_t(i)].get();
        if (!politic) continue;
        const int k = i - today.first_politic;
        auto* row = new QWidget(box_);
        row->setObjectName(QStringLiteral("row_%1").arg(i));
        // Rows come and go with the politics: made at the text size.
        mark_sized_for_text(row);
        const int pitch = scaled(row_pitch), menu_w = scaled(menu_width);
        row->setGeometry(scaled(4), scaled(4) + pitch * k, box_width - scaled(8), pitch);
        auto* label =
            add_label(row, QString(), QRect(0, 0, box_width - scaled(8) - menu_w - scaled(4), pitch),
                      QString::fromStdString(politic->name));
        label->setToolTip(label->text());

        auto* menu = new QComboBox(row);
        menu->setObjectName(QStringLiteral("relation_%1").arg(i));
        menu->setPlaceholderText(QCoreApplication::translate("EditPolWindow", "Relation"));
        menu->addItems({QCoreApplication::translate("EditPolWindow", "Friend"),
                        QCoreApplication::translate("EditPolWindow", "Ennemy"),
                        QCoreApplication::translate("EditPolWindow", "Neutral")});
        // Leaves the placeholder visible until SetPolEdit fills in the stored relation.
        menu->setCurrentIndex(-1);
        menu->setGeometry(box_width - scaled(8) - menu_w, 0, menu_w, pitch);
        // Qt sends activated for a user's pick and not for setCurrentIndex, so filling the form
        // gives no orders. The lambda keeps its own copy of i, the politic this row stands for.
        connect(menu, &QComboBox::activated, this, [this, i](int item) {
            if (item < 0 || item > 2) return;
            Message pick(relation_codes[item]);
            pick.add_int8("val", int8_t(i));
            post_message(window_, std::move(pick));
        });
        rows_[size_t(i)] = menu;
        // A child added to a parent that is already visible stays hidden until it is shown.
        row->show();
        count = k + 1;
    }
    content_height_ = scaled(row_pitch) * count + scaled(8);
    place_rows();
    fit_box();
}

// Uses the same geometry as SetPolitic but keeps the existing rows, so a resize does not lose the
// relations they show. A change to the layout has to be made in both places.
void EditorPolView::place_rows() {
    const day& today = desktop_.world.today;
    const int box_width = this->box_width();
    const int pitch = scaled(row_pitch), menu_w = scaled(menu_width);
    for (int i = today.first_politic; i < max_rows; ++i) {
        QComboBox* menu = rows_[size_t(i)];
        if (!menu) continue;
        QWidget* row = menu->parentWidget();
        const int k = i - today.first_politic;
        row->setGeometry(scaled(4), scaled(4) + pitch * k, box_width - scaled(8), pitch);
        if (auto* label = row->findChild<QLabel*>())
            label->setGeometry(0, 0, box_width - scaled(8) - menu_w - scaled(4), pitch);
        menu->setGeometry(box_width - scaled(8) - menu_w, 0, menu_w, pitch);
    }
}

// At the unscaled opening size three rows need 68 pixels and the box takes the view's height;
// twenty rows need 408, more than the view has, and the box scrolls.
void EditorPolView::fit_box() {
    // The box fills the scroll view, and grows past it with the rows so that
    // every row can be scrolled into view, the last one included.
    box_->resize(box_width(),
                 std::max(content_height_, scroll_->height() - 2 * scroll_->frameWidth()));
}

void EditorPolView::SetPolEdit() {
    if (!follow_selection()) return;
    const World& world = desktop_.world;
    const day& today = world.today;
    const Politic& politic = *world.politics[desktop_.selection.selected_politic];
    shown_politic_ = desktop_.selection.selected_politic;

    name_->setText(QString::fromStdString(politic.name));
    {
        // Showing a level is not setting it.
        const QSignalBlocker quiet_repression(repression_);
        const QSignalBlocker quiet_propaganda(propaganda_);
        repression_->setValue(slider_value(politic.repression));
        propaganda_->setValue(slider_value(politic.propaganda));
    }
    const int last = std::min<int>(today.last_politic, max_rows - 1);
    for (int i = today.first_politic; i <= last; ++i) {
        QComboBox* row = rows_[size_t(i)];
        // A relation above 2 has no menu item, and its row keeps what it shows.
        const uint8_t relation = politic.relation_to(uint8_t(i));
        if (row && relation <= 2) row->setCurrentIndex(relation);
    }
}

// Gives one order with the name and both levels. The answer of alert_refusal is not used, so the
// main window is told to redraw its info after a refusal as well.
void EditorPolView::UpdatePolEdit() {
    if (reload_if_moved()) return;
    const QByteArray name = name_->text().toUtf8();
    alert_refusal(desktop_.order(
        {Giver::editor(), EditPolitic{desktop_.selection.selected_politic,
                                      std::string(name.constData(), size_t(name.size())),
                                      float(repression_->value()), float(propaganda_->value())}}));
    desktop_.services.post_message(WindowId::main_window, Message(code::draw_info));
}

void EditorPolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_background(painter, rect(), desktop_.background);
}

void EditorPolView::resizeEvent(QResizeEvent*) {
    // Measured again from the scaled constants, and the height is held at 0 or more for a window
    // shorter than the controls above the list.
    const int top = scaled(relations_top);
    scroll_->setGeometry(scaled(4), top, width() - scaled(8), std::max(0, height() - top - scaled(4)));
    // The rows are as wide as the box, which follows the window.
    place_rows();
    fit_box();
}

EditPolWindow::EditPolWindow(Desktop& desktop, QWidget* parent)
    : MessageWindow<QWidget>(window_owner(desktop, parent), Qt::Tool), desktop_(desktop) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QCoreApplication::translate("EditPolWindow", "Edit Politic"));
    setGeometry(find_win_pos(window_width, window_height));
    // At the unscaled size, 210 pixels of height still leave the list 210 - 170 - 4 = 36.
    setMinimumSize(window_width, relations_top + 40);
    use_dialog_font(this);
    desktop.services.set_window(WindowId::politic_edit_window, this);

    view_ = new EditorPolView(desktop, this);
    view_->SetPolEdit();
    desktop.state.politic_editor_open = 1;
    fit_to_text_size(this);
}

EditPolWindow::~EditPolWindow() {
    // A newer editor may have been opened since this one was told to go.
    if (desktop_.services.window(WindowId::politic_edit_window) == this)
        desktop_.state.politic_editor_open = 0;
}

bool EditPolWindow::event(QEvent* event) {
    // The view is in no layout, so it is resized by hand; its own resizeEvent then lays out the
    // relations.
    if (event->type() == QEvent::Resize) view_->resize(size());
    // Coming back to the window after picking another country elsewhere.
    if (event->type() == QEvent::WindowActivate) view_->reload_if_moved();
    return MessageWindow<QWidget>::event(event);
}

void EditPolWindow::MessageReceived(const Message& message) {
    switch (message.what) {
        case code::set_politic_edit:
            view_->SetPolEdit();
            break;
        case code::politic_renamed:
            // The name is stored first, then the rows are rebuilt because their captions are
            // politic names, and then the relations are filled in again because new rows are
            // blank. The reload also puts the stored name back when the order was refused.
            view_->UpdatePolEdit();
            view_->SetPolitic();
            view_->SetPolEdit();
            desktop_.services.post_message(WindowId::group_edit_window,
                                           Message(code::set_politics_list));
            break;
        case code::update_politic:
            // No row caption depends on the levels, so the rows stay as they are.
            view_->UpdatePolEdit();
            desktop_.services.post_message(WindowId::group_edit_window,
                                           Message(code::set_politics_list));
            break;
        case code::relation_friend:
            set_relation(message, friend_relation);
            break;
        case code::relation_enemy:
            set_relation(message, ennemy_relation);
            break;
        case code::relation_neutral:
            set_relation(message, neutral_relation);
            break;
        default:
            break;
    }
}

void EditPolWindow::set_relation(const Message& message, uint8_t relation) {
    // The rows belong to the politic shown; a pick on a form that no longer
    // shows the selection's politic is dropped with the reload.
    if (view_->reload_if_moved()) return;
    const auto val = message.find<int8_t>("val");
    // A message without the value, or with a negative one, gives no order; past this test the cast
    // to uint8_t keeps the number unchanged.
    if (!val || *val < 0) return;
    alert_refusal(desktop_.order({Giver::editor(), SetRelation{desktop_.selection.selected_politic,
                                                               uint8_t(*val), relation}}));
}

}  // namespace kestrova

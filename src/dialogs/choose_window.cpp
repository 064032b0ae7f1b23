#include "dialogs/choose_window.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

#include "dialogs/amount_field.h"
#include "platform/desktop.h"
#include "platform/pictures.h"
#include "platform/window_pos.h"
#include "simulation/command.h"
#include "world/country.h"
#include "world/group.h"
#include "world/message_codes.h"

namespace kestrova {

namespace {

constexpr int window_width = 584;
// Taller than the 300 of old by the row of the "Load Game..." button.
constexpr int window_height = 336;
constexpr int flag_pitch = 56;

QRect flag_rect(int k) {
    return QRect(35, 8 + flag_pitch * k, 80, 48);
}

// Edges included: x 34..115, y 7..56 for the first flag.
bool in_hit_rect(int k, int x, int y) {
    return x >= 34 && x <= 115 && y >= 7 + flag_pitch * k && y <= 56 + flag_pitch * k;
}

// A one-pixel outline from whole logical pixels, so that it stays crisp
// when the desktop scales the window.
void outline(QPainter& painter, const QRect& r, const QColor& colour) {
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
}

void set_black(QWidget* widget) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
}

}  // namespace

FlagView::FlagView(Desktop& desktop, QPushButton& start_button, QWidget* parent)
    : QWidget(parent), desktop_(desktop), start_button_(start_button) {
    setObjectName(QStringLiteral("flag_view"));
    set_black(this);
    setMinimumHeight(content_height());
}

int FlagView::content_height() const {
    const day& today = desktop_.world.today;
    const int count = std::max(0, int(today.last_group) - int(today.first_group) + 1);
    return flag_pitch * count + 8;
}

void FlagView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const World& world = desktop_.world;
    const day& today = world.today;
    for (int i = today.first_group; i <= today.last_group; ++i) {
        const Group* group = world.groups[size_t(i)].get();
        if (!group) continue;
        const int k = i - today.first_group;
        const QRect flag = flag_rect(k);
        const QImage& picture = desktop_.flag(uint8_t(i));
        if (picture.isNull())
            painter.fillRect(flag, QColor(100, 100, 100));
        else
            painter.drawImage(flag, picture);
        const Colour& c = group->colour;
        outline(painter, flag.adjusted(-2, -2, 2, 2),
                i == today.selected_group ? QColor(c.red, c.green, c.blue) : QColor(Qt::black));
    }
}

void FlagView::mousePressEvent(QMouseEvent* event) {
    World& world = desktop_.world;
    day& today = world.today;
    const int x = int(std::floor(event->position().x()));
    const int y = int(std::floor(event->position().y()));
    for (int i = today.first_group; i <= today.last_group; ++i) {
        const Group* group = world.groups[size_t(i)].get();
        if (!group || !in_hit_rect(i - today.first_group, x, y)) continue;
        today.selected_group = uint8_t(i);
        // A '&' in a name is a letter, not a keyboard mnemonic.
        QString name = QString::fromStdString(group->name);
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        start_button_.setText(QStringLiteral("Start as leader of ") + name);
        start_button_.setEnabled(true);
    }
    update();
}

ChooseView::ChooseView(Desktop& desktop, QWidget* parent) : QWidget(parent) {
    set_black(this);
    setGeometry(0, 0, window_width, window_height);
    title_ = load_bmp(desktop.world.today, "title.png");

    start_button_ = new QPushButton(QStringLiteral("Select a group first"), this);
    start_button_->setObjectName(QStringLiteral("start_button"));
    start_button_->setGeometry(224, 252, 321, 33);
    start_button_->setEnabled(false);

    // A saved war can be taken up again without starting a new one first.
    load_button_ = new QPushButton(QStringLiteral("Load Game..."), this);
    load_button_->setObjectName(QStringLiteral("load_button"));
    load_button_->setGeometry(224, 292, 321, 33);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("flag_scroll"));
    scroll_->setGeometry(8, 8, 151, height() - 15);
    scroll_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setWidgetResizable(true);
    set_black(scroll_->viewport());
    flags_ = new FlagView(desktop, *start_button_);
    scroll_->setWidget(flags_);
}

void ChooseView::paintEvent(QPaintEvent*) {
    if (title_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(224, 8), title_.size()), title_);
}

ChooseWindow::ChooseWindow(Desktop& desktop, QWidget* parent)
    : MessageWindow<QDialog>(window_owner(desktop, parent)), desktop_(desktop) {
    set_title(*this, QString(29, QLatin1Char(' ')));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    setGeometry(find_win_pos(window_width, window_height));
    setFixedSize(window_width, window_height);
    view_ = new ChooseView(desktop, this);
    connect(view_->start_button(), &QPushButton::clicked, this,
            [this] { post_message(this, code::start_button); });
    connect(view_->load_button(), &QPushButton::clicked, this, [this] {
        desktop_.services.post_message(WindowId::main_window, Message(code::load_game));
    });
}

void ChooseWindow::MessageReceived(const Message& message) {
    if (message.what == code::start_button) start();
}

void ChooseWindow::start() {
    World& world = desktop_.world;
    day& today = world.today;
    Group* group = world.groups[today.selected_group].get();
    // Only the enabled button starts the game, and only once.
    if (started_ || !group || !view_->start_button()->isEnabled()) return;
    started_ = true;

    desktop_.services.post_message(WindowId::main_window, Message(code::redraw_map));
    if (QWidget* main = desktop_.main_window())
        main->setWindowTitle(QStringLiteral("QV - playing with ") +
                             QString::fromStdString(group->name));
    execute(world, StartAs{today.selected_group});
    close();
    deleteLater();
}

// Closing the dialog without choosing would leave a game that never starts:
// ask the main window's quit question instead.
void ChooseWindow::ask_quit() {
    desktop_.services.post_message(WindowId::main_window, Message(code::quit));
}

void ChooseWindow::reject() {
    ask_quit();
}

void ChooseWindow::closeEvent(QCloseEvent* event) {
    if (started_) {
        event->accept();
        return;
    }
    event->ignore();
    ask_quit();
}

}  // namespace kestrova

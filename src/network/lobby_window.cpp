/*
 * Shows a network session to its players: a lobby before the start, a bar in the main window
 * during the game, and the talk view both contain. Control runs one way round: buttons and the
 * talk line call the NetSession, and its signals make the widgets redraw from its present state. A
 * request that is refused comes back as a reason and is shown in a box. The session is held
 * through a QPointer, which turns null when the session is destroyed, so later handlers test it
 * before use.
 */
#include "network/lobby_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "network/host_dialog.h"
#include "world/group.h"

namespace kestrova {

// The transcript is replayed before the talk signal is connected, so a view made late, such as the
// bar's once the game runs, still shows what was said earlier.
TalkView::TalkView(NetSession& session, QWidget* parent) : QWidget(parent), session_(&session) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    log_ = new QPlainTextEdit(this);
    log_->setObjectName("talk_log");
    log_->setReadOnly(true);
    // Beyond 200 lines the log drops its oldest ones.
    log_->setMaximumBlockCount(200);
    layout->addWidget(log_);
    line_ = new QLineEdit(this);
    line_->setObjectName("talk_line");
    line_->setMaxLength(int(net::max_chat_bytes));
    line_->setPlaceholderText(tr("Say something to the other players, then press Enter"));
    layout->addWidget(line_);
    for (const NetSession::TalkLine& l : session.transcript()) add(l.name, l.text);
    connect(&session, &NetSession::talk, this,
            [this](int, const QString& name, const QString& text) { add(name, text); });
    connect(line_, &QLineEdit::returnPressed, this, [this] { send(); });
}

// Both values go into a single arg() call, which fills the markers in one pass. With two chained
// calls, a player named "%2" would have the marker in their name replaced by the text.
void TalkView::add(const QString& name, const QString& text) {
    // Plain text: a player's "<b>" is shown as typed.
    log_->appendPlainText(tr("%1: %2").arg(name, text));
}

// Nothing is added to the log here; a line appears when the session emits talk. The field is
// cleared only if say() accepts the text, so a line that was not sent stays there to be tried
// again.
void TalkView::send() {
    if (!session_) return;
    const std::string text = typed_text(line_->text(), net::max_chat_bytes);
    if (text.empty()) return;
    if (session_->say(text)) line_->clear();
}

// A free function has no tr(), so the texts are looked up in the "NetworkBar" context. translate()
// puts in the day count for %n before arg() adds the name, so a "%n" in a name stays as typed. A
// member playing with a delay of 3 gets "3 day(s) behind"; with a delay of 0, just "playing".
QString players_text(const NetSession& session) {
    QStringList parts;
    for (const NetSession::Member& m : session.members()) {
        const QString name = QString::fromStdString(m.name);
        switch (m.state) {
            case net::PlayerState::playing:
                parts << (m.delay_days > 0
                              ? QCoreApplication::translate("NetworkBar",
                                                            "%1: playing, %n day(s) behind",
                                                            nullptr, m.delay_days)
                                    .arg(name)
                              : QCoreApplication::translate("NetworkBar", "%1: playing").arg(name));
                break;
            case net::PlayerState::lagging:
                parts << QCoreApplication::translate("NetworkBar", "%1: lagging, %n day(s) behind",
                                                     nullptr, m.delay_days)
                             .arg(name);
                break;
            case net::PlayerState::dropped:
                parts << QCoreApplication::translate("NetworkBar",
                                                     "%1: dropped, the computer leads")
                             .arg(name);
                break;
        }
    }
    return parts.join(QStringLiteral("  ·  "));
}

// Qt::Window makes this a window of its own even with a parent. It deletes itself on closing, so
// it must be created with new, and the desktop it refers to must outlive it.
LobbyWindow::LobbyWindow(const Desktop& desktop, NetSession& session, QWidget* parent)
    : QWidget(parent, Qt::Window), desktop_(desktop), session_(&session) {
    setObjectName("lobby_window");
    setWindowTitle(tr("Network Game Lobby"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    where_ = new QLabel(this);
    where_->setObjectName("lobby_where");
    where_->setTextFormat(Qt::PlainText);
    layout->addWidget(where_);
    auto* columns = new QHBoxLayout;
    seats_ = new QTableWidget(0, 2, this);
    seats_->setObjectName("seats");
    seats_->setHorizontalHeaderLabels({tr("Group"), tr("Player")});
    seats_->horizontalHeader()->setStretchLastSection(true);
    seats_->setSelectionBehavior(QAbstractItemView::SelectRows);
    seats_->setSelectionMode(QAbstractItemView::SingleSelection);
    seats_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    columns->addWidget(seats_, 2);
    players_ = new QListWidget(this);
    players_->setObjectName("players");
    columns->addWidget(players_, 1);
    layout->addLayout(columns);
    auto* buttons = new QHBoxLayout;
    take_ = new QPushButton(tr("Take This Group"), this);
    take_->setObjectName("take_button");
    release_ = new QPushButton(tr("Give It Back"), this);
    release_->setObjectName("release_button");
    buttons->addWidget(take_);
    buttons->addWidget(release_);
    connect(take_, &QPushButton::clicked, this, [this] {
        if (session_ && selected_group() != no_index) tell(session_->take_group(selected_group()));
    });
    // 255 asks for no group, which gives up the seat taken before.
    connect(release_, &QPushButton::clicked, this, [this] {
        if (session_) tell(session_->take_group(255));
    });
    // For a player who joined, these widgets are not made and their pointers stay null; refresh()
    // tests assign_player_ for that reason.
    if (session.is_host()) {
        assign_player_ = new QComboBox(this);
        assign_player_->setObjectName("assign_player");
        assign_ = new QPushButton(tr("Seat"), this);
        assign_->setObjectName("assign_button");
        free_ = new QPushButton(tr("Free This Seat"), this);
        free_->setObjectName("free_seat_button");
        free_->setToolTip(
            tr("The player who held it cannot come back into it; a newcomer may "
               "take its group."));
        start_ = new QPushButton(tr("Start"), this);
        start_->setObjectName("lobby_start_button");
        buttons->addStretch();
        buttons->addWidget(new QLabel(tr("Give the group to:"), this));
        buttons->addWidget(assign_player_);
        buttons->addWidget(assign_);
        buttons->addWidget(free_);
        buttons->addWidget(start_);
        // free_seat() takes a player, so the selected group's seat is looked up first. A seat with
        // player 0 is held by nobody and nothing happens. The return leaves the loop at once,
        // before going on over a list the call may have changed.
        connect(free_, &QPushButton::clicked, this, [this] {
            if (!session_ || selected_group() == no_index) return;
            for (const net::LobbySeat& ls : session_->lobby().seats)
                if (ls.group == selected_group() && ls.player != 0)
                    return tell(session_->free_seat(ls.player));
        });
        // The box's data is the player's number, with 0 for the computer.
        connect(assign_, &QPushButton::clicked, this, [this] {
            if (!session_ || selected_group() == no_index) return;
            tell(
                session_->assign(selected_group(), uint8_t(assign_player_->currentData().toInt())));
        });
        connect(start_, &QPushButton::clicked, this, [this] {
            if (session_) tell(session_->start());
        });
    }
    layout->addLayout(buttons);
    talk_ = new TalkView(session, this);
    layout->addWidget(talk_);
    connect(&session, &NetSession::lobby_changed, this, [this] { refresh(); });
    connect(&session, &NetSession::members_changed, this, [this] { refresh(); });
    // close() runs closeEvent, which leaves the game unless it has started or stopped. The session
    // must therefore report started() as true before it emits game_started, or the lobby would
    // leave the game just begun.
    connect(&session, &NetSession::game_started, this, [this] { close(); });
    connect(&session, &NetSession::stopped, this, [this] { close(); });
    resize(560, 460);
    refresh();
}

void LobbyWindow::closeEvent(QCloseEvent* event) {
    if (session_ && !session_->started() && !session_->stopped_already()) session_->leave();
    QWidget::closeEvent(event);
}

// The cell displays the group's name, so its number is read from UserRole. A row without an item
// gives no_index.
uint8_t LobbyWindow::group_of_row(int row) const {
    const QTableWidgetItem* item = seats_->item(row, 0);
    return item ? uint8_t(item->data(Qt::UserRole).toInt()) : no_index;
}

uint8_t LobbyWindow::selected_group() const {
    const auto rows = seats_->selectionModel()->selectedRows();
    return rows.isEmpty() ? no_index : group_of_row(rows.first().row());
}

// An empty optional means the request was accepted, so no box opens.
void LobbyWindow::tell(const std::optional<std::string>& refusal) {
    if (!refusal) return;
    auto* box =
        new QMessageBox(QMessageBox::Information, QString(),
                        tr("That cannot be done: %1").arg(NetSession::reason_words(*refusal)),
                        QMessageBox::Ok, this);
    box->setObjectName("lobby_refusal");
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void LobbyWindow::refresh() {
    if (!session_) return;
    const NetSession& s = *session_;
    where_->setText(
        s.is_host()
            ? tr("You host this game on port %1. The players join it, take their "
                 "groups, and you start.")
                  .arg(s.port())
            : tr("You are player %1. Take a group; the host starts the game.").arg(s.own_player()));
    // The selection is remembered by group, not by row, because the rows are filled anew: if group
    // 5 moves from row 2 to row 1, row 1 is selected below.
    const uint8_t kept = selected_group();
    const auto& seats = s.lobby().seats;
    seats_->setRowCount(int(seats.size()));
    for (size_t i = 0; i < seats.size(); ++i) {
        // An empty group slot falls back to showing the number. setItem() hands the new item to
        // the table, which deletes the one it replaces.
        const Group* group = desktop_.world.groups[seats[i].group].get();
        auto* name = new QTableWidgetItem(group ? QString::fromStdString(group->name)
                                                : QString::number(seats[i].group));
        name->setData(Qt::UserRole, int(seats[i].group));
        seats_->setItem(int(i), 0, name);
        QString who = seats[i].player == 0 ? tr("free: the computer leads it")
                                           : QString::fromStdString(s.name_of(seats[i].player));
        // A saved game's seat whose player has not come back yet.
        for (const NetSession::Member& m : s.members())
            if (seats[i].player != 0 && m.player == seats[i].player &&
                m.state == net::PlayerState::dropped)
                who = tr("%1: waiting for their player").arg(who);
        seats_->setItem(int(i), 1, new QTableWidgetItem(who));
        if (seats[i].group == kept) seats_->selectRow(int(i));
    }
    seats_->resizeColumnToContents(0);
    players_->clear();
    for (const NetSession::Member& m : s.members())
        players_->addItem(tr("%1 (player %2)").arg(QString::fromStdString(m.name)).arg(m.player));
    if (assign_player_) {
        // Clearing the box loses the host's choice, so it is kept by player number and looked up
        // again. If that player has gone, findData() gives -1 and the box stays on its first
        // entry, the computer. On the first call the box is empty, which reads as 0 and finds the
        // computer too.
        const int chosen = assign_player_->currentData().toInt();
        assign_player_->clear();
        assign_player_->addItem(tr("the computer"), 0);
        for (const NetSession::Member& m : s.members())
            assign_player_->addItem(QString::fromStdString(m.name), int(m.player));
        const int at = assign_player_->findData(chosen);
        if (at >= 0) assign_player_->setCurrentIndex(at);
    }
}

NetworkBar::NetworkBar(NetSession& session, QWidget* parent) : QWidget(parent), session_(&session) {
    setObjectName("network_bar");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    players_ = new QLabel(this);
    players_->setObjectName("network_players");
    players_->setTextFormat(Qt::PlainText);
    players_->setWordWrap(true);
    layout->addWidget(players_, 1);
    talk_ = new TalkView(session, this);
    // Caps the log at about four lines of text, so the bar takes little room from the main window.
    talk_->log().setMaximumHeight(talk_->log().fontMetrics().height() * 4);
    layout->addWidget(talk_, 2);
    const auto show_players = [this] {
        if (session_) players_->setText(players_text(*session_));
    };
    connect(&session, &NetSession::members_changed, this, show_players);
    // The signal reports later changes only, so the label is filled once by hand.
    show_players();
}

}  // namespace kestrova

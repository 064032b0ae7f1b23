#pragma once

#include <QPointer>
#include <QWidget>

#include "app/net_session.h"
#include "platform/desktop.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kestrova {

// The talk between players: every line as plain text after its speaker's
// name (never read as markup), and a line to type one.
class TalkView : public QWidget {
    Q_OBJECT
public:
    TalkView(NetSession& session, QWidget* parent = nullptr);
    QPlainTextEdit& log() { return *log_; }
    QLineEdit& line() { return *line_; }

private:
    void add(const QString& name, const QString& text);
    void send();

    QPointer<NetSession> session_;
    QPlainTextEdit* log_;
    QLineEdit* line_;
};

// Who plays a network game: each player's name, state and delay, in a line.
QString players_text(const NetSession& session);

// Before the start: the groups handed out and who took each, the players
// who joined, the talk; the host seats players and starts.
class LobbyWindow : public QWidget {
    Q_OBJECT
public:
    LobbyWindow(const Desktop& desktop, NetSession& session, QWidget* parent = nullptr);

    // The seats' table: the group handed out in each row.
    uint8_t group_of_row(int row) const;

protected:
    // Closed before the start, the lobby leaves the game (the host's ends it).
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    uint8_t selected_group() const;
    void tell(const std::optional<std::string>& refusal);

    const Desktop& desktop_;
    QPointer<NetSession> session_;
    QLabel* where_;
    QTableWidget* seats_;
    QListWidget* players_;
    QPushButton* take_;
    QPushButton* release_;
    QComboBox* assign_player_ = nullptr;
    QPushButton* assign_ = nullptr;
    QPushButton* free_ = nullptr;
    QPushButton* start_ = nullptr;
    TalkView* talk_;
};

// In the main window during the game: the players' line and the talk.
class NetworkBar : public QWidget {
    Q_OBJECT
public:
    explicit NetworkBar(NetSession& session, QWidget* parent = nullptr);
    TalkView& talk() { return *talk_; }

private:
    QPointer<NetSession> session_;
    QLabel* players_;
    TalkView* talk_;
};

}  // namespace kestrova

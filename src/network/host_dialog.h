#pragma once

#include <QDialog>

#include "app/net_session.h"
#include "platform/desktop.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace kestrova {

// Game > Host Network Game...: the groups handed out, the password (never
// shown), the port, the host's name and whether the players may use the
// clock.
class HostDialog : public QDialog {
    Q_OBJECT
public:
    explicit HostDialog(const Desktop& desktop, QWidget* parent = nullptr);

    // What was entered; empty with the reason shown when it does not stand.
    std::optional<NetSession::HostSettings> settings() const;
    // Takes the settings when they stand, otherwise says why and stays.
    void accept() override;

private:
    const Desktop& desktop_;
    QListWidget* groups_;
    QLineEdit* name_;
    QLineEdit* password_;
    QSpinBox* port_;
    QCheckBox* clock_;
};

// Game > Join Network Game...: the host's address and port, the player's
// name and the game's password.
class JoinDialog : public QDialog {
    Q_OBJECT
public:
    explicit JoinDialog(QWidget* parent = nullptr);

    std::optional<NetSession::JoinSettings> settings() const;
    void accept() override;

private:
    QLineEdit* address_;
    QSpinBox* port_;
    QLineEdit* name_;
    QLineEdit* password_;
};

// A name a player types: plain text, cut to the bound at a whole character.
std::string typed_text(const QString& text, size_t max_bytes);

}  // namespace kestrova

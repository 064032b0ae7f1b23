/*
 * Builds the forms for hosting and joining a network game and turns what is entered into checked
 * settings. Each settings() reads the widgets afresh and returns nothing when a value does not
 * stand; each accept() asks it first and closes the dialog only when it gives a result. Names pass
 * through typed_text, which the lobby's talk line uses too. No session is started here: the
 * dialogs just hand out the settings.
 */
#include "network/host_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "world/group.h"
#include "world/seat_table.h"
#include "world/world.h"

namespace kestrova {

// Counts bytes, where the input fields count UTF-16 units, so this is what holds a text to its
// bound. Control characters left after trimming become spaces. With a bound of 32, 31 plain
// letters and an "é" make 33 bytes: byte 32 is the second half of the "é", so the cut steps back
// to 31 and drops the whole character.
std::string typed_text(const QString& text, size_t max_bytes) {
    QString plain;
    for (const QChar c : text.trimmed()) plain += c.category() == QChar::Other_Control ? QChar(' ') : c;
    QByteArray utf8 = plain.toUtf8();
    if (size_t(utf8.size()) <= max_bytes) return utf8.toStdString();
    // Cut before a continuation byte never: back to the start of a character.
    qsizetype end = qsizetype(max_bytes);
    while (end > 0 && (uint8_t(utf8[end]) & 0xC0) == 0x80) --end;
    return utf8.left(end).toStdString();
}

namespace {

QLineEdit* password_field(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName("password");
    // Never in the clear, never remembered.
    field->setEchoMode(QLineEdit::Password);
    field->setMaxLength(64);
    return field;
}

QLineEdit* name_field(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName("name");
    // Limits UTF-16 units, not bytes: 32 accented letters fit here but take 64 bytes, and
    // typed_text cuts them later.
    field->setMaxLength(int(net::max_name_bytes));
    return field;
}

QSpinBox* port_field(QWidget* parent, int value) {
    auto* field = new QSpinBox(parent);
    field->setObjectName("port");
    // Keeps the value within 16 bits, so the casts to uint16_t in both settings() lose nothing.
    field->setRange(0, 65535);
    field->setValue(value);
    return field;
}

// Returns at once, since open() does not wait for an answer; the box therefore lives on the heap
// and deletes itself when closed.
void refuse(QWidget* parent, const QString& why) {
    auto* box = new QMessageBox(QMessageBox::Warning, QString(), why, QMessageBox::Ok, parent);
    box->setObjectName("network_refusal");
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace

HostDialog::HostDialog(const Desktop& desktop, QWidget* parent)
    : QDialog(parent), desktop_(desktop) {
    setObjectName("host_dialog");
    setWindowTitle(tr("Host Network Game"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Groups to hand out (one a player):"), this));
    groups_ = new QListWidget(this);
    groups_->setObjectName("groups");
    const day& today = desktop.world.today;
    // The range includes last_group. Slots without a group are skipped, so a row's index is not
    // its group number; the number travels in the item's UserRole data instead.
    for (int g = today.first_group; g <= today.last_group; ++g) {
        const Group* group = desktop.world.groups[size_t(g)].get();
        if (!group) continue;
        auto* item = new QListWidgetItem(QString::fromStdString(group->name), groups_);
        item->setData(Qt::UserRole, g);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(groups_);
    // A saved network game keeps its seats: it is hosted again with them.
    const SeatTable& kept = desktop.world.seats;
    // The ticks come from the saved seats and the list is then locked. A disabled list keeps its
    // check states, so settings() collects these groups just as it does ones ticked by hand.
    if (!kept.empty()) {
        for (int i = 0; i < groups_->count(); ++i) {
            QListWidgetItem* item = groups_->item(i);
            const int g = item->data(Qt::UserRole).toInt();
            bool held = false;
            for (const Seat& seat : kept.seats)
                for (const uint8_t x : seat.groups) held = held || x == g;
            item->setCheckState(held ? Qt::Checked : Qt::Unchecked);
        }
        groups_->setEnabled(false);
        auto* note = new QLabel(tr("This saved game keeps its seats: each player comes back "
                                   "into theirs."),
                                this);
        note->setObjectName("saved_seats_note");
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    auto* form = new QFormLayout;
    name_ = name_field(this);
    name_->setText(tr("Host player"));
    form->addRow(tr("Your name:"), name_);
    password_ = password_field(this);
    password_->setPlaceholderText(tr("none"));
    form->addRow(tr("Password (optional):"), password_);
    port_ = port_field(this, 0);
    port_->setSpecialValueText(tr("any free port"));
    form->addRow(tr("Port:"), port_);
    layout->addLayout(form);
    clock_ = new QCheckBox(tr("The players may pause and set the speed and level"), this);
    clock_->setObjectName("clock_players");
    layout->addWidget(clock_);
    if (!kept.empty()) {
        // The host's own bit says nothing about the other players, so it is masked out: 0x002
        // alone leaves the box clear, while another player's bit within every_clock_player ticks
        // it.
        clock_->setChecked((kept.clock_players & ~0x002u & every_clock_player) != 0);
        clock_->setEnabled(false);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Host"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName("host_button");
    connect(buttons, &QDialogButtonBox::accepted, this, &HostDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &HostDialog::reject);
    layout->addWidget(buttons);
}

std::optional<NetSession::HostSettings> HostDialog::settings() const {
    NetSession::HostSettings s;
    for (int i = 0; i < groups_->count(); ++i)
        if (groups_->item(i)->checkState() == Qt::Checked)
            s.groups.push_back(uint8_t(groups_->item(i)->data(Qt::UserRole).toInt()));
    s.name = typed_text(name_->text(), net::max_name_bytes);
    s.password = password_->text().toStdString();
    s.port = uint16_t(port_->value());
    // Player 1 is the host, who always may.
    s.clock_players = clock_->isChecked() ? 0x1FE : 0x002;
    // No ticked group, nine of them or an empty name gives nothing. An empty password stands, and
    // so does port 0, shown as "any free port".
    if (s.groups.empty() || s.groups.size() > net::max_players || s.name.empty())
        return std::nullopt;
    return s;
}

void HostDialog::accept() {
    if (!settings()) {
        refuse(this, tr("Choose 1 to 8 groups to hand out, and give your name."));
        return;
    }
    QDialog::accept();
}

JoinDialog::JoinDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("join_dialog");
    setWindowTitle(tr("Join Network Game"));
    auto* form = new QFormLayout(this);
    address_ = new QLineEdit(this);
    address_->setObjectName("address");
    address_->setMaxLength(255);
    address_->setText("127.0.0.1");
    form->addRow(tr("Host's address:"), address_);
    port_ = port_field(this, 0);
    // Joining needs a definite port: raising the minimum also lifts the value from 0 to 1.
    port_->setMinimum(1);
    form->addRow(tr("Port:"), port_);
    name_ = name_field(this);
    form->addRow(tr("Your name:"), name_);
    password_ = password_field(this);
    form->addRow(tr("Password:"), password_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Join"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName("join_button");
    connect(buttons, &QDialogButtonBox::accepted, this, &JoinDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &JoinDialog::reject);
    form->addRow(buttons);
}

// The address is trimmed but the password is taken exactly as typed, spaces included.
std::optional<NetSession::JoinSettings> JoinDialog::settings() const {
    NetSession::JoinSettings s;
    s.address = address_->text().trimmed().toStdString();
    s.port = uint16_t(port_->value());
    s.name = typed_text(name_->text(), net::max_name_bytes);
    s.password = password_->text().toStdString();
    if (s.address.empty() || s.name.empty() || s.port == 0) return std::nullopt;
    return s;
}

void JoinDialog::accept() {
    if (!settings()) {
        refuse(this, tr("Give the host's address and port, and your name."));
        return;
    }
    QDialog::accept();
}

}  // namespace kestrova

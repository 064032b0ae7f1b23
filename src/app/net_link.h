#pragma once

// What every end of a network game shares over TCP, headless or in the
// window: a connection's framed messages and the password's challenge.
// Everything runs on the thread that owns the socket (the GUI thread in the
// window); nothing here waits on the network.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <array>
#include <string>

#include "net/net_message.h"
#include "world/seat_table.h"

namespace kestrova {

// A connection's bytes in and out, framed. Each whole message that comes
// in is told by received(), then batch_read() once the socket's bytes are
// taken; a message that is not sound is told by refused() and no more are
// read (the owner closes the connection).
class NetLink : public QObject {
    Q_OBJECT
public:
    NetLink(QTcpSocket* socket, net::Reader reader, QObject* parent = nullptr);

    void send(const net::NetMessage& message);
    QTcpSocket* socket() const { return socket_; }

signals:
    void received(const kestrova::net::NetMessage& message);
    void batch_read();
    void refused(const QString& reason);

private:
    void read();

    QPointer<QTcpSocket> socket_;
    net::FrameReader frames_;
    bool refused_ = false;
};

// The key both ends derive from the password; only this is kept, and the
// password itself never leaves the process.
QByteArray password_key(const std::string& password);
// The response to a challenge, and its check (without stopping at the first
// byte that differs).
net::Mac response_to(const QByteArray& key, const net::Nonce& nonce);
bool same_mac(const net::Mac& a, const net::Mac& b);
net::Nonce random_nonce();
net::Token random_token();
// A seat's token as the host keeps it (and a save, world/seat_table.h).
TokenHash token_hash(const net::Token& token);

}  // namespace kestrova

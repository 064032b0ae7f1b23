/*
 * Turns a TCP socket into a stream of whole messages and supplies the hashing behind a join.
 * Incoming bytes pass from the socket through the frame reader to the signals, and the first
 * unsound message sets refused_, after which nothing more is read. A password becomes a key, and
 * the key with a nonce becomes the response that same_mac() compares.
 */
#include "app/net_link.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <algorithm>

namespace kestrova {

using namespace net;

NetLink::NetLink(QTcpSocket* socket, Reader reader, QObject* parent)
    : QObject(parent), socket_(socket), frames_(reader) {
    // Qt keeps at most this much unread; the frame reader bounds the rest.
    socket->setReadBufferSize(qint64(1) << 20);
    // Grants and digests are small and wait for nothing: no Nagle delay.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket, &QTcpSocket::readyRead, this, [this] { read(); });
}

void NetLink::send(const NetMessage& message) {
    if (!socket_) return;
    const Bytes b = encode_message(message);
    socket_->write(reinterpret_cast<const char*>(b.data()), qint64(b.size()));
}

void NetLink::read() {
    // A handler may close the connection and let this link go.
    const QPointer<NetLink> alive(this);
    // Up to 64 KiB a pass. The outer loop goes on until the socket is empty, as readyRead is not
    // emitted again for bytes already told of.
    char chunk[1 << 16];
    while (alive && socket_ && !refused_ && socket_->bytesAvailable() > 0) {
        const qint64 n = socket_->read(chunk, sizeof chunk);
        if (n <= 0) break;
        std::string error;
        if (!frames_.feed(std::span(reinterpret_cast<const uint8_t*>(chunk), size_t(n)), error)) {
            refused_ = true;
            emit refused(QString::fromStdString(error));
            return;
        }
        // One chunk may end several messages or none. alive is tested first, since the members are
        // gone if a handler deleted this link.
        while (alive && !refused_) {
            auto m = frames_.next();
            if (!m) break;
            emit received(*m);
        }
        if (!alive) return;
        // next() gives nothing both when it needs more bytes and when the stream is broken;
        // failed() tells the two apart.
        if (frames_.failed() && !refused_) {
            refused_ = true;
            emit refused(QString::fromStdString(frames_.error()));
            return;
        }
    }
    if (alive && !refused_) emit batch_read();
}

QByteArray password_key(const std::string& password) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Both ends must hash this same line first, or no response ever matches.
    hash.addData(QByteArrayView("kestrova network game password\n"));
    hash.addData(QByteArrayView(password.data(), qsizetype(password.size())));
    return hash.result();
}

namespace {
template <size_t N>
QByteArray as_bytes(const std::array<uint8_t, N>& a) {
    return QByteArray(reinterpret_cast<const char*>(a.data()), qsizetype(N));
}
template <size_t N>
std::array<uint8_t, N> random_bytes() {
    std::array<uint8_t, N> out{};
    for (auto& b : out) b = uint8_t(QRandomGenerator::system()->bounded(256));
    return out;
}
}  // namespace

Mac response_to(const QByteArray& key, const Nonce& nonce) {
    const QByteArray mac = QMessageAuthenticationCode::hash(as_bytes(nonce), key,
                                                            QCryptographicHash::Sha256);
    Mac out{};
    std::copy(mac.begin(), mac.begin() + qsizetype(out.size()), out.begin());
    return out;
}

bool same_mac(const Mac& a, const Mac& b) {
    uint8_t diff = 0;
    // A differing bit stays set: 0x10 ^ 0x11 leaves 1, and no later byte can clear it.
    for (size_t i = 0; i < a.size(); ++i) diff |= uint8_t(a[i] ^ b[i]);
    return diff == 0;
}

Nonce random_nonce() {
    return random_bytes<nonce_bytes>();
}

Token random_token() {
    return random_bytes<token_bytes>();
}

TokenHash token_hash(const Token& token) {
    const QByteArray h = QCryptographicHash::hash(as_bytes(token), QCryptographicHash::Sha256);
    TokenHash out{};
    std::copy(h.begin(), h.begin() + qsizetype(out.size()), out.begin());
    return out;
}

}  // namespace kestrova

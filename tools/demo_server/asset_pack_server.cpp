/*
 * Serves one asset pack over plain HTTP on a loopback address. AssetPackServer owns a QTcpServer
 * and hands each accepted socket to a PackConnection, which is parented to that socket. The
 * connection collects the request head, checks the path and then the method, and streams the pack
 * from a QFile opened for that request or from a QBuffer over the bytes held in memory. pump runs
 * after every bytesWritten signal to keep about one chunk queued and disconnects once the body is
 * out; the socket then deletes itself, and the connection goes with it.
 */
#include "asset_pack_server.h"

#include "loopback_service.h"

#include <QBuffer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

namespace quenlor::demo {

namespace {

// Caps how much unterminated head is buffered: once more than 16384 bytes arrive with no blank
// line, the client gets 431 instead of m_head growing without limit.
constexpr qsizetype kMaxRequestHead = 16 * 1024;
// Refill the socket when less than this is still waiting to leave.
constexpr qint64 kLowWater = AssetPackServer::kChunkBytes;

// Declared ahead because respond logs through it before its definition below.
QString printable(const QByteArray& text);

// One client connection: reads the request head, answers it, streams the body and closes.
class PackConnection : public QObject {
  public:
    // Being a child of the socket is its only ownership: when the socket's deleteLater runs after
    // disconnect, this object is destroyed with it.
    PackConnection(QTcpSocket* socket, AssetPackServer* server)
        : QObject(socket), m_socket(socket), m_server(server) {
        connect(socket, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
        // Each flush from the socket calls pump, which refills the queue or closes once everything
        // has been sent.
        connect(socket, &QTcpSocket::bytesWritten, this, [this] { pump(); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

  private:
    void onReadyRead() {
        // Once answered, further input is read and dropped so it does not pile up in the socket's
        // read buffer.
        if (m_answered) {
            m_socket->readAll(); // nothing more is read from a client once it has its answer
            return;
        }
        // The head can arrive over several reads, so it is accumulated until the CRLFCRLF
        // terminator appears; the size limit applies only while that terminator is missing.
        m_head += m_socket->readAll();
        const qsizetype end = m_head.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_head.size() > kMaxRequestHead)
                finishSimple(431, "Request Header Fields Too Large");
            return;
        }
        // A CRLF surely exists here because the terminator was found. "GET /x HTTP/1.1" splits
        // into three parts; doubled spaces yield empty parts and a count other than three, giving
        // 400.
        const QByteArray requestLine = m_head.left(m_head.indexOf("\r\n"));
        const QList<QByteArray> parts = requestLine.split(' ');
        if (parts.size() != 3 || !parts.at(2).startsWith("HTTP/")) {
            finishSimple(400, "Bad Request");
            return;
        }
        respond(parts.at(0), parts.at(1));
    }

    void respond(const QByteArray& method, QByteArray target) {
        // The query is dropped before comparing, so "/asset_download/assets.zip?v=2" still
        // matches. The path is checked before the method, so a POST to another path gets 404, not
        // 405.
        const qsizetype query = target.indexOf('?');
        if (query >= 0)
            target.truncate(query);
        const bool isPack = target == AssetPackServer::kPackPath;
        if (!isPack) {
            m_server->log(QStringLiteral("[DEMO] HTTP %1 %2 404").arg(printable(method), printable(target)));
            finishSimple(404, "Not Found");
            return;
        }
        if (method != "GET" && method != "HEAD") {
            finishSimple(405, "Method Not Allowed", "Allow: GET, HEAD\r\n");
            return;
        }
        // A non-empty file path takes precedence over the held bytes; the file is opened anew for
        // each request.
        const AssetPackServer::PackSource source = m_server->packSource();
        if (!source.file.isEmpty()) {
            auto file = std::make_unique<QFile>(source.file);
            if (!file->open(QIODevice::ReadOnly)) {
                m_server->log(QStringLiteral("[DEMO] HTTP pack file unreadable: ") + source.file);
                finishSimple(404, "Not Found");
                return;
            }
            m_body = std::move(file);
        } else {
            auto buffer = std::make_unique<QBuffer>();
            buffer->setData(source.bytes);
            buffer->open(QIODevice::ReadOnly);
            m_body = std::move(buffer);
        }
        // The size when opened becomes Content-Length; if the file shrinks afterwards, pump aborts
        // the connection rather than send too few bytes.
        m_remaining = m_body->size();
        m_server->log(QStringLiteral("[DEMO] HTTP %1 %2 200 (%3 bytes)")
                          .arg(printable(method), printable(target))
                          .arg(m_remaining));
        QByteArray head = "HTTP/1.1 200 OK\r\n"
                          "Content-Type: application/zip\r\n"
                          "Content-Length: " +
                          QByteArray::number(m_remaining) +
                          "\r\n"
                          "Cache-Control: no-store\r\n"
                          "Connection: close\r\n\r\n";
        // Set before writing because pump does nothing while it is false, and later readyRead
        // calls must discard input.
        m_answered = true;
        m_socket->write(head);
        // HEAD receives the same headers, including the real Content-Length, but no body; pump
        // then only waits for the head to flush and closes.
        if (method == "HEAD")
            m_remaining = 0;
        pump();
    }

    // Keeps about one chunk queued on the socket until the body is out, then closes.
    void pump() {
        if (!m_answered)
            return;
        // With 10 KiB still queued, one chunk of up to 64 KiB is read and written, leaving 74 KiB
        // queued, which stops the loop until the next bytesWritten.
        while (m_remaining > 0 && m_socket->bytesToWrite() < kLowWater) {
            const QByteArray chunk = m_body->read(std::min(m_remaining, AssetPackServer::kChunkBytes));
            if (chunk.isEmpty()) {
                // The file shrank under us: the length promised cannot be kept, so cut the connection.
                m_remaining = 0;
                m_socket->abort();
                return;
            }
            m_remaining -= chunk.size();
            m_socket->write(chunk);
        }
        // Closes only once the body has been read out and the socket's buffer is empty; m_closing
        // makes sure disconnectFromHost is called only once, even though later bytesWritten
        // signals call pump again.
        if (m_remaining == 0 && m_socket->bytesToWrite() == 0 && !m_closing) {
            m_closing = true;
            m_socket->disconnectFromHost();
        }
    }

    // For a 404 the body is "404 Not Found\n", so Content-Length is 14. Any extraHeaders must end
    // in CRLF. A zero m_remaining means pump just flushes and closes.
    void finishSimple(int status, const char* reason, const QByteArray& extraHeaders = {}) {
        const QByteArray body = QByteArray::number(status) + ' ' + reason + '\n';
        QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                              "\r\n"
                              "Content-Type: text/plain\r\n"
                              "Content-Length: " +
                              QByteArray::number(body.size()) + "\r\n" + extraHeaders +
                              "Connection: close\r\n\r\n" + body;
        m_answered = true;
        m_remaining = 0;
        m_socket->write(response);
        pump();
    }

    QTcpSocket* m_socket;
    AssetPackServer* m_server;
    QByteArray m_head;
    // Owns the body device, either a QFile or a QBuffer, for as long as the response lasts.
    std::unique_ptr<QIODevice> m_body;
    // Body bytes still to be read from m_body and written; zero means nothing more will be sent.
    qint64 m_remaining = 0;
    bool m_answered = false;
    bool m_closing = false;
};

// What a client asked for, fit for one log line: printable ASCII only, not too long.
QString printable(const QByteArray& text) {
    QString out;
    // Only the first 200 bytes are kept. char is signed here, so bytes of 0x80 and above are
    // negative and also become '?'.
    for (const char c : text.left(200))
        out += (c >= 0x20 && c < 0x7f) ? QLatin1Char(c) : QLatin1Char('?');
    return out;
}

} // namespace

// m_server is a child of this object, so it is destroyed along with it.
AssetPackServer::AssetPackServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this)) {
    connect(m_server, &QTcpServer::newConnection, this, &AssetPackServer::onNewConnection);
}

AssetPackServer::~AssetPackServer() {
    close();
}

void AssetPackServer::setLogSink(LogSink sink) {
    m_sink = std::move(sink);
}

// Setting a file clears the held bytes, and setPackBytes clears the file, so packSource always
// presents just one source.
void AssetPackServer::setPackFile(const QString& path) {
    m_packFile = path;
    m_packBytes.clear();
}

void AssetPackServer::setPackBytes(const QByteArray& bytes) {
    m_packBytes = bytes;
    m_packFile.clear();
}

void AssetPackServer::log(const QString& line) const {
    writeLog(m_sink, line);
}

bool AssetPackServer::listen(const QHostAddress& address, quint16 port) {
    // Cleared first, so errorString describes only the most recent attempt. The loopback check
    // comes before any bind is tried.
    m_error.clear();
    // Plain HTTP is only ever offered on this machine.
    if (!address.isLoopback()) {
        m_error =
            QStringLiteral("refusing to serve the asset pack on %1: only loopback addresses are allowed")
                .arg(address.toString());
        return false;
    }
    if (!m_server->listen(address, port)) {
        m_error = m_server->errorString();
        return false;
    }
    // The URL is built from the bound address and port, so after port 0 it shows the port that was
    // actually chosen.
    log(QStringLiteral("[DEMO] asset pack on ") + packUrl().toString());
    return true;
}

void AssetPackServer::close() {
    // Only stops accepting new clients; sockets that are already open keep streaming.
    if (m_server->isListening())
        m_server->close();
}

bool AssetPackServer::isListening() const {
    return m_server->isListening();
}

quint16 AssetPackServer::port() const {
    return m_server->serverPort();
}

QUrl AssetPackServer::packUrl() const {
    return serviceUrl(QStringLiteral("http"), m_server->serverAddress(), m_server->serverPort(),
                      QLatin1String(kPackPath));
}

void AssetPackServer::onNewConnection() {
    // A single newConnection signal can cover several pending sockets, so the loop drains all of
    // them. Connections are not tracked here, because each one belongs to its socket.
    while (QTcpSocket* socket = m_server->nextPendingConnection())
        new PackConnection(socket, this);
}

} // namespace quenlor::demo

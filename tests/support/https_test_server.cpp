/*
 * Serves canned HTTP/1.1 answers on loopback, plain or over TLS with a certificate chain made once
 * per process by the openssl command. TestCertificates::get() builds the authority and the server
 * certificate on first use in a temporary folder, and start() refuses TLS mode when that failed.
 * Each connection buffers its request up to the blank line, takes the path from the request line
 * and passes it to answer(). answer() writes the head at once, then feeds the body through a timer
 * in chunks and ends with an orderly close or an abort. Responses, declared lengths and extra
 * headers are looked up by path, and every answered path is recorded.
 */
#include "support/https_test_server.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSslSocket>
#include <QTimer>

namespace quenlor::test {

namespace {

// Returns an empty string on success, otherwise a message with the arguments and the merged
// output; a binary that will not start, a crash, a nonzero exit or more than 60 seconds all count
// as failure.
QString runOpenssl(const QString& folder, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QStringLiteral("openssl %1 failed: %2")
            .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAll()));
    return {};
}

// Gives an empty array for a file that cannot be opened, which leaves the certificate or key null
// and is caught by the null check.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Only the phrase after the code in the status line; any code not listed gets a generic word.
QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

const TestCertificates& TestCertificates::get() {
    // A function-local static is made on first use, then shared; its temporary folder lives until
    // the process ends.
    static const TestCertificates certificates;
    return certificates;
}

TestCertificates::TestCertificates() {
    const QString d = m_dir.path();
    // The extension file is read by the signing step and gives the server certificate its IP and
    // DNS names as a non-authority server certificate.
    QFile ext(m_dir.filePath(QStringLiteral("server.ext")));
    if (!ext.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write server.ext");
        return;
    }
    ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
              "basicConstraints=CA:FALSE\n"
              "keyUsage=critical,digitalSignature,keyEncipherment\n"
              "extendedKeyUsage=serverAuth\n");
    ext.close();
    // The three steps must run in order: a self-signed authority, then a server key with a signing
    // request, then that request signed by the authority with the extension file; each reads files
    // the one before wrote.
    const QList<QStringList> steps = {
        {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
         "ca.key", "-out", "ca.pem", "-days", "3", "-subj", "/CN=Quenlor Test Authority", "-addext",
         "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
        {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
         "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"},
        {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-set_serial", "2",
         "-days", "3", "-out", "server.pem", "-extfile", "server.ext"},
    };
    for (const QStringList& step : steps) {
        // The first failing step stops the rest and keeps its message as the error.
        m_error = runOpenssl(d, step);
        if (!m_error.isEmpty())
            return;
    }
    m_authority = QSslCertificate(readAll(m_dir.filePath(QStringLiteral("ca.pem"))), QSsl::Pem);
    m_server = QSslCertificate(readAll(m_dir.filePath(QStringLiteral("server.pem"))), QSsl::Pem);
    m_serverKey = QSslKey(readAll(m_dir.filePath(QStringLiteral("server.key"))), QSsl::Ec, QSsl::Pem);
    // A file that did not load leaves a null object, and any one of the three makes the instance
    // invalid.
    if (m_authority.isNull() || m_server.isNull() || m_serverKey.isNull())
        m_error = QStringLiteral("the certificates made by openssl did not load");
}

QSslConfiguration TestCertificates::clientConfiguration() const {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // Replacing the authority list with the test authority alone means only certificates it signed
    // pass verification.
    configuration.setCaCertificates({m_authority});
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return configuration;
}

HttpsTestServer::HttpsTestServer(Mode mode, QObject* parent) : QTcpServer(parent), m_mode(mode) {}

bool HttpsTestServer::start() {
    if (m_mode == Mode::Tls && !TestCertificates::get().isValid())
        return false;
    // Port 0 lets the system pick a free port, which url() reads back through serverPort().
    return listen(QHostAddress::LocalHost, 0);
}

void HttpsTestServer::setResponse(const QString& path, const HttpTestResponse& response) {
    m_responses.insert(path, response);
}

QString HttpsTestServer::url(const QString& path, const QString& host) const {
    return QStringLiteral("%1://%2:%3%4")
        .arg(m_mode == Mode::Tls ? QStringLiteral("https") : QStringLiteral("http"), host)
        .arg(serverPort())
        .arg(path);
}

void HttpsTestServer::incomingConnection(qintptr descriptor) {
    // A QSslSocket even in plain mode: without startServerEncryption() it carries plain TCP. It is
    // parented to the server, so sockets still open go with it.
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        socket->deleteLater();
        return;
    }
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    // One buffer per connection, shared by the lambda's copies and freed with the last of them.
    auto request = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::readyRead, this, [this, socket, request] {
        // Once the head is complete, later data is ignored, so answer() runs at most once per
        // connection.
        if (request->contains("\r\n\r\n"))
            return;
        request->append(socket->readAll());
        const qsizetype end = request->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // "GET /pack.zip HTTP/1.1" splits into three fields and the second is the path; a line
        // with fewer fields gives an empty path, which gets the 404 default unless a response was
        // set for it.
        const QList<QByteArray> requestLine = request->left(request->indexOf("\r\n")).split(' ');
        answer(socket, requestLine.size() >= 2 ? QString::fromLatin1(requestLine.at(1)) : QString());
    });
    // Server side of the handshake with the test certificate and key; no certificate is asked of
    // the client.
    if (m_mode == Mode::Tls) {
        const TestCertificates& certificates = TestCertificates::get();
        socket->setLocalCertificate(certificates.serverCertificate());
        socket->setPrivateKey(certificates.serverKey());
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        socket->startServerEncryption();
    }
}

void HttpsTestServer::answer(QSslSocket* socket, const QString& path) {
    m_requested.append(path);
    HttpTestResponse response =
        m_responses.value(path, HttpTestResponse{404, "not here", true, -1, {}, 16384, 0});
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    head += "Content-Type: application/zip\r\n";
    if (response.sendContentLength)
        head += "Content-Length: " + QByteArray::number(m_declaredLengths.value(path, response.body.size())) +
                "\r\n";
    // Extra headers go in exactly as given, so each line must already end in CRLF.
    head += m_extraHeaders.value(path);
    if (!response.location.isEmpty())
        head += "Location: " + response.location + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);

    // With breakAfter 10 and a 100-byte body, only the first 10 bytes are sent before the abort.
    const QByteArray body =
        response.breakAfter >= 0 ? response.body.left(response.breakAfter) : response.body;
    const bool breakOff = response.breakAfter >= 0;
    // At least 1 so the offset always moves on and the pump ends; 40000 bytes at 16384 go out over
    // three ticks as 16384, 16384 and 7232.
    const int chunkSize = qMax(1, response.chunkSize);
    auto offset = std::make_shared<qsizetype>(0);
    // The timer is the socket's child, so it dies with the socket; each tick writes one chunk.
    auto* pump = new QTimer(socket);
    pump->setInterval(response.chunkDelayMs);
    connect(pump, &QTimer::timeout, socket, [socket, pump, body, offset, chunkSize, breakOff] {
        if (*offset < body.size()) {
            socket->write(body.mid(*offset, chunkSize));
            *offset += chunkSize;
            return;
        }
        // The connection ends only once both the plain and the encrypted write buffers are empty,
        // so an abort never cuts bytes already handed to the socket.
        if (socket->bytesToWrite() > 0 || socket->encryptedBytesToWrite() > 0)
            return; // let what was promised reach the wire first
        pump->stop();
        if (breakOff)
            socket->abort(); // a dropped connection, no orderly close
        else
            socket->disconnectFromHost();
    });
    pump->start();
}

} // namespace quenlor::test

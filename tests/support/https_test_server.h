#pragma once

#include <QByteArray>
#include <QHash>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>

namespace quenlor::test {

// A certificate authority and a server certificate for 127.0.0.1 and localhost, made with the
// openssl command once per test process.
class TestCertificates {
  public:
    static const TestCertificates& get();

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QSslCertificate authority() const { return m_authority; }
    QSslCertificate serverCertificate() const { return m_server; }
    QSslKey serverKey() const { return m_serverKey; }
    // Verifies the peer and trusts the test authority only (no system certificates).
    QSslConfiguration clientConfiguration() const;

  private:
    TestCertificates();
    QTemporaryDir m_dir;
    QString m_error;
    QSslCertificate m_authority;
    QSslCertificate m_server;
    QSslKey m_serverKey;
};

struct HttpTestResponse {
    int status = 200;
    QByteArray body;
    bool sendContentLength = true;
    // Drops the connection after this many body bytes (negative: send the whole body).
    qint64 breakAfter = -1;
    QByteArray location;
    // The body goes out in pieces with pauses, so the client sees it arrive in several chunks.
    int chunkSize = 16 * 1024;
    int chunkDelayMs = 2;
};

// A small HTTP/1.1 server on 127.0.0.1 (free port), over TLS with the test certificate or plain.
// Every answer closes its connection. Unknown paths get 404.
class HttpsTestServer : public QTcpServer {
    Q_OBJECT
  public:
    enum class Mode { Tls, Plain };
    explicit HttpsTestServer(Mode mode = Mode::Tls, QObject* parent = nullptr);

    bool start();
    void setResponse(const QString& path, const HttpTestResponse& response);
    // A server that lies or adds: the Content-Length it sends for a path instead of the body's size,
    // and more header lines (each ending in CRLF).
    void setDeclaredLength(const QString& path, qint64 length) { m_declaredLengths.insert(path, length); }
    void setExtraHeaders(const QString& path, const QByteArray& headers) {
        m_extraHeaders.insert(path, headers);
    }
    QString url(const QString& path, const QString& host = QStringLiteral("127.0.0.1")) const;
    QStringList requestedPaths() const { return m_requested; }

  protected:
    void incomingConnection(qintptr descriptor) override;

  private:
    void answer(class QSslSocket* socket, const QString& path);

    Mode m_mode;
    QHash<QString, HttpTestResponse> m_responses;
    QHash<QString, qint64> m_declaredLengths;
    QHash<QString, QByteArray> m_extraHeaders;
    QStringList m_requested;
};

} // namespace quenlor::test

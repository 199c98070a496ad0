#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrl>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace quenlor {

// One streamed GET of the asset pack. The body is collected in memory as it arrives; progress is
// reported per chunk. Redirects are followed only to https.
class AssetPackDownload : public QObject {
    Q_OBJECT
  public:
    // No byte for this long ends the download.
    static constexpr int kTransferTimeoutMs = 30000;
    // Far above the real pack: a body past it (declared or arriving) ends the download, so a broken
    // or hostile server cannot fill the memory.
    static constexpr qint64 kMaxPackBytes = 2LL * 1024 * 1024 * 1024;

    explicit AssetPackDownload(QNetworkAccessManager& network, QObject* parent = nullptr);
    ~AssetPackDownload() override;

    // Why the pack may not be fetched from this address, or an empty string when it may: it must be
    // a valid absolute address, https, or plain http to a loopback host.
    static QString checkAddress(const QString& address);
    static bool isLoopbackHost(const QString& host);

    // The configuration replaces the system's TLS settings (tests trust only their own CA).
    void start(const QUrl& url, const std::optional<QSslConfiguration>& tls);
    void abort();
    // Tests lower the cap to see it act.
    void setMaxBytes(qint64 maxBytes) { m_maxBytes = maxBytes; }

  signals:
    // total is 0 when the server sent no Content-Length.
    void progress(qint64 received, qint64 total);
    void finished(const QByteArray& body);
    void failed(const QString& error);

  private:
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void fail(const QString& error);

    QNetworkAccessManager& m_network;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    qint64 m_total = 0;
    qint64 m_maxBytes = kMaxPackBytes;
    bool m_statusOk = false;
    bool m_done = false;
};

} // namespace quenlor

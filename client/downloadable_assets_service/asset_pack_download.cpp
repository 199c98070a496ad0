/*
 * Runs one GET of the asset pack through a shared network manager and gathers the body in memory.
 * start connects the reply's redirected, metaDataChanged, readyRead and finished signals to
 * private handlers. onMetaData checks the status and the declared length. onReadyRead appends
 * chunks within both limits, and onFinished reads the last bytes and emits either finished or
 * failed. Every exit goes through abort, which sets m_done and detaches the reply, and each
 * handler checks m_done first. So a download emits at most one of finished or failed, and none
 * after an outside call to abort.
 */
#include "downloadable_assets_service/asset_pack_download.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace quenlor {

namespace {
// Yields 0 when the reply carries no HTTP status attribute yet.
int statusOf(QNetworkReply* reply) {
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 0;
}

// The cap is shown in whole mebibytes, rounded down: the default cap of 2 GiB reads as 2048 MB.
QString tooLarge(qint64 maxBytes) {
    return QStringLiteral("Download refused: the asset pack is larger than %1 MB").arg(maxBytes / (1024 * 1024));
}
} // namespace

AssetPackDownload::AssetPackDownload(QNetworkAccessManager& network, QObject* parent)
    : QObject(parent), m_network(network) {}

// Aborting here detaches the reply and schedules its deletion, so no signal of it can reach this
// object once it is gone.
AssetPackDownload::~AssetPackDownload() {
    abort();
}

bool AssetPackDownload::isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

QString AssetPackDownload::checkAddress(const QString& address) {
    // StrictMode refuses strings that tolerant parsing would quietly repair, so the checked
    // address is exactly the one the service later parses the same way and fetches.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return QStringLiteral("Invalid asset pack URL: ") + address;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return {};
    if (scheme == QLatin1String("http") && isLoopbackHost(url.host()))
        return {};
    return QStringLiteral("Asset pack URL must use https: ") + address;
}

void AssetPackDownload::start(const QUrl& url, const std::optional<QSslConfiguration>& tls) {
    QNetworkRequest request(url);
    // UserVerifiedRedirectPolicy holds the reply at each redirect until redirectAllowed is
    // emitted. The lambda below emits it only for https targets and fails the download otherwise.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(kTransferTimeoutMs);
    if (tls)
        request.setSslConfiguration(*tls);
    // The local copy lets the redirect lambda signal this very reply even after m_reply has been
    // cleared by abort.
    m_reply = m_network.get(request);
    QNetworkReply* reply = m_reply;
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& target) {
        if (m_done)
            return;
        if (target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
            emit reply->redirectAllowed();
            return;
        }
        fail(QStringLiteral("Asset pack redirect refused (https required): ") + target.toString());
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, &AssetPackDownload::onMetaData);
    connect(reply, &QNetworkReply::readyRead, this, &AssetPackDownload::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &AssetPackDownload::onFinished);
}

void AssetPackDownload::abort() {
    // Set before anything else so every handler and the redirect check ignore whatever the reply
    // still emits.
    m_done = true;
    if (QNetworkReply* reply = m_reply) {
        m_reply = nullptr;
        // Cutting all connections to this object keeps late signals of the reply from re-entering
        // the handlers.
        reply->disconnect(this);
        // Often called from inside one of the reply's own signals, where aborting at once upsets
        // the reply's bookkeeping; the queued abort runs before the deferred delete.
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        reply->deleteLater();
    }
}

void AssetPackDownload::onMetaData() {
    if (m_done || !m_reply)
        return;
    const int status = statusOf(m_reply);
    // A 3xx with a Location header is a redirect under way; the redirected lambda accepts or
    // refuses it.
    if (status >= 300 && status < 400 && m_reply->hasRawHeader("Location"))
        return; // the redirect check decides
    if (status != 200) {
        // No need to take in an error page.
        fail(QStringLiteral("Download failed: %1").arg(status));
        return;
    }
    m_statusOk = true;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // A missing or negative Content-Length becomes 0, meaning unknown. Progress then reports total
    // 0, and only the byte cap bounds the body.
    m_total = length.isValid() ? qMax<qint64>(0, length.toLongLong()) : 0;
    // A declared length over the cap fails before any byte of the body is taken in.
    if (m_total > m_maxBytes)
        fail(tooLarge(m_maxBytes));
}

void AssetPackDownload::onReadyRead() {
    // The body is collected only after onMetaData has accepted a 200 response, so error and
    // redirect bodies are never stored.
    if (m_done || !m_reply || !m_statusOk)
        return;
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty())
        return;
    // With 1000 bytes declared and 900 held, a 200-byte chunk fails here instead of growing past
    // what the server announced.
    if (m_total > 0 && m_body.size() + chunk.size() > m_total) {
        fail(QStringLiteral("Download larger than declared: more than %1 bytes").arg(m_total));
        return;
    }
    // Bounds bodies without a declared length, whose m_total of 0 skips the check above.
    if (m_body.size() + chunk.size() > m_maxBytes) {
        fail(tooLarge(m_maxBytes));
        return;
    }
    m_body.append(chunk);
    emit progress(m_body.size(), m_total);
}

void AssetPackDownload::onFinished() {
    if (m_done || !m_reply)
        return;
    QNetworkReply* reply = m_reply;
    // Draining first takes in bytes that arrived together with the finished signal. This can
    // itself fail the download, hence the second m_done check.
    onReadyRead();
    if (m_done)
        return;
    const int status = statusOf(reply);
    // A real HTTP status other than 200 is reported as such. The transfer timeout set in start
    // ends the reply with OperationCanceledError, so that error is reported as a timeout.
    if (reply->error() != QNetworkReply::NoError) {
        if (status != 0 && status != 200)
            fail(QStringLiteral("Download failed: %1").arg(status));
        else if (reply->error() == QNetworkReply::OperationCanceledError)
            fail(QStringLiteral("Download timed out: no data for %1 s").arg(kTransferTimeoutMs / 1000));
        else
            fail(reply->errorString());
        return;
    }
    // Even with no network error, only status 200 counts as a download.
    if (status != 200) {
        fail(QStringLiteral("Download failed: %1").arg(status));
        return;
    }
    // With a declared length, a body that stopped short fails. Without one, the body is accepted
    // as received.
    if (m_total > 0 && m_body.size() != m_total) {
        fail(QStringLiteral("Download incomplete: %1 of %2 bytes").arg(m_body.size()).arg(m_total));
        return;
    }
    // The reply is released directly instead of through abort, since it has finished and needs no
    // cancelling.
    m_done = true;
    m_reply = nullptr;
    reply->deleteLater();
    // m_body is left empty, so this object keeps no copy of the pack after the signal.
    const QByteArray body = std::exchange(m_body, {});
    emit finished(body);
}

// abort runs before the signal, so a receiver finds the reply already detached. The partial body
// is dropped.
void AssetPackDownload::fail(const QString& error) {
    abort();
    m_body.clear();
    emit failed(error);
}

} // namespace quenlor

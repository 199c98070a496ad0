#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QTcpServer;

namespace quenlor::demo {

// The demo world's asset pack over plain HTTP on loopback: GET /asset_download/assets.zip answers the
// pack with its Content-Length, sent in chunks as the socket drains; every other path is 404. The pack
// is either a file (read afresh per request, so a regenerated pack is served without a restart) or
// bytes held in memory.
class AssetPackServer : public QObject {
    Q_OBJECT
  public:
    using LogSink = std::function<void(const QString&)>;

    static constexpr const char* kPackPath = "/asset_download/assets.zip";
    static constexpr qint64 kChunkBytes = 64 * 1024;

    explicit AssetPackServer(QObject* parent = nullptr);
    ~AssetPackServer() override;

    void setLogSink(LogSink sink);
    void setPackFile(const QString& path);
    void setPackBytes(const QByteArray& bytes);
    QString packFile() const { return m_packFile; }

    // Refuses anything but a loopback address. Port 0 takes a free port.
    bool listen(const QHostAddress& address, quint16 port);
    void close();
    bool isListening() const;
    quint16 port() const;
    QUrl packUrl() const; // http://host:port/asset_download/assets.zip
    QString errorString() const { return m_error; }

    // What one request receives: the pack's bytes source, or nothing when it cannot be had.
    struct PackSource {
        QByteArray bytes; // used when file is empty
        QString file;
    };
    PackSource packSource() const { return {m_packBytes, m_packFile}; }
    void log(const QString& line) const;

  private:
    void onNewConnection();

    QTcpServer* m_server;
    QString m_packFile;
    QByteArray m_packBytes;
    LogSink m_sink;
    QString m_error;
};

} // namespace quenlor::demo

#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace quenlor::test {

// Collects a process's standard output line by line.
struct LineReader {
    QProcess* process;
    QStringList lines;
    QByteArray partial;

    void pump();
    QStringList matching(const QString& prefix);
};

// A real program (quenlor_app, installed or built) against a real demo world on loopback, with
// per-user folders of its own. Both processes are ended when it goes.
class DemoWorldSession {
  public:
    explicit DemoWorldSession(QString appProgram = {});
    ~DemoWorldSession();
    DemoWorldSession(const DemoWorldSession&) = delete;
    DemoWorldSession& operator=(const DemoWorldSession&) = delete;

    QTemporaryDir home;
    QProcess server;
    QProcess app;
    LineReader serverOut{&server, {}, {}};
    LineReader appOut{&app, {}, {}};
    quint16 port;

    QString configDir() const;
    QString dataDir() const;
    // As after a finished download: the marker and the install folder.
    void seedAssetPack(const QByteArray& extraPrefs = {});
    bool startServer();
    bool startApp(const QStringList& arguments = {});
    // What the demo world received, one "[RECV] ..." line per message.
    QStringList received();
    // Asks the program to end as the desktop session would, once it listens for that, and waits for
    // it.
    bool endApp(int timeoutMs = 15000);

  private:
    QString m_appProgram;
};

} // namespace quenlor::test

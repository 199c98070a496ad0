#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace quenlor::bench {

// A file the client appends to, read one complete line at a time as it grows.
class GrowingFile {
  public:
    explicit GrowingFile(QString path) : m_file(std::move(path)) {}

    // Calls `onLine` with each line completed since the last call, without its newline.
    template <typename OnLine>
    void readLines(OnLine&& onLine) {
        if (!m_file.isOpen() && !m_file.open(QIODevice::ReadOnly))
            return;
        m_partial += m_file.readAll();
        qsizetype from = 0;
        qsizetype nl;
        while ((nl = m_partial.indexOf('\n', from)) >= 0) {
            onLine(QByteArrayView(m_partial.constData() + from, nl - from));
            from = nl + 1;
        }
        m_partial.remove(0, from);
    }

  private:
    QFile m_file;
    QByteArray m_partial; // the unfinished last line
};

} // namespace quenlor::bench

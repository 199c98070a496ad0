/*
 * Swaps in a Qt message handler for the guard's lifetime and puts the previous one back
 * afterwards.
 */
#include "startup_failure.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace quenlor::host {

namespace {

QtMessageHandler previousHandler = nullptr;

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // A fatal message prints only its first line and leaves through _Exit(1), so neither abort nor
    // exit handlers run.
    if (type == QtFatalMsg) {
        const QString first = message.section(QLatin1Char('\n'), 0, 0).trimmed();
        std::fprintf(stderr, "quenlor_app: cannot create the main window: %s\n", qPrintable(first));
        std::fflush(stderr);
        std::_Exit(1);
    }
    // Any other message goes to the handler installed before, or is printed in Qt's format when
    // there was none.
    if (previousHandler) {
        previousHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

StartupFailureGuard::StartupFailureGuard() {
    previousHandler = qInstallMessageHandler(onMessage);
}

StartupFailureGuard::~StartupFailureGuard() {
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

} // namespace quenlor::host

#pragma once

#include "flood/figures.h"

#include <QList>
#include <QString>

namespace quenlor::bench {

// One line of the bench's output, "[flood] " first.
void say(const QString& line);
// A figure with the given decimals and thousands separators; "n/a" for NaN.
QString number(double value, int decimals = 1);

// Every figure per rate, each beside its target (met or missed) and the figure measured before.
void report(const QList<Rate>& rates, const QList<ClientFigures>& clients, const QList<PeerFigures>& peers,
            const QString& windowSize);

// The client at rest with its ultimate charged, beside its target.
void reportIdle(const IdleFigures& idle);

} // namespace quenlor::bench

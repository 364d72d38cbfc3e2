#pragma once
// What sorvik-instrument says about the boards that answered Initialize: the
// port backend tells simulated boards from hardware, and an answer of the
// simulation instrument or of no instrument says that no board answered.
#include <QString>
#include <cstdint>

namespace e2e {

inline QString boardsAnswer(int16_t initializeResult, const QString& backend)
{
    const QString boards = backend == QLatin1String("sim")      ? QStringLiteral("the simulated boards")
                           : backend == QLatin1String("hw")     ? QStringLiteral("the hardware boards")
                           : backend == QLatin1String("absent") ? QStringLiteral("no boards (absent backend)")
                                                                : QStringLiteral("the %1 backend").arg(backend);
    switch (initializeResult) {
    case 0: return QStringLiteral("pulser-receiver and digitizer answer on %1").arg(boards);
    case -32768: return QStringLiteral("no board answers on %1: simulation instrument").arg(boards);
    default: return QStringLiteral("no board answers on %1: no instrument (%2)").arg(boards).arg(initializeResult);
    }
}

} // namespace e2e

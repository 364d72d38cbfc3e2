/*
 * Counts a module's end before emitting Ended, so directly connected slots read the new count.
 */
#include "notifier.h"

namespace sorvikhost {

void Notifier::ModuleEnded()
{
    ++ended_;
    emit Ended();
}

} // namespace sorvikhost

#include "moc_notifier.cpp"

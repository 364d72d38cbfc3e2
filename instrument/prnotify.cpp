/*
 * Passes a code on to the host as the Notification signal.
 */
#include "prnotify.h"

namespace dravik36 {

void PRNotify::RaiseNotification(int16_t code)
{
    emit Notification(code);
}

} // namespace dravik36

#include "moc_prnotify.cpp"

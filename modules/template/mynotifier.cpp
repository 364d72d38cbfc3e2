/*
 * Turns each call a page makes into the matching Qt signal.
 */
#include "mynotifier.h"

namespace tmpl {

void MyNotifier::DoNextStep()
{
    emit NextStep();
}

void MyNotifier::DoBackStep()
{
    emit BackStep();
}

void MyNotifier::DoExitApp()
{
    emit ExitApp();
}

} // namespace tmpl

#include "moc_mynotifier.cpp"

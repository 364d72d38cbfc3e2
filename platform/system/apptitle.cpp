/*
 * Keeps one process-wide title under a mutex, so threads can set and read it concurrently; an
 * empty title makes the getter return the application name.
 */
#include "system/apptitle.h"

#include <QCoreApplication>
#include <QMutex>

namespace sys {

namespace {
QMutex g_titleLock;
QString g_applicationTitle;
} // namespace

QString applicationTitle()
{
    QMutexLocker hold(&g_titleLock);
    return g_applicationTitle.isEmpty() ? QCoreApplication::applicationName() : g_applicationTitle;
}

void setApplicationTitle(const QString& title)
{
    QMutexLocker hold(&g_titleLock);
    g_applicationTitle = title;
}

} // namespace sys

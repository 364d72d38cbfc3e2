#pragma once
// Large files freed off the caller's wait. Freeing the blocks of a file of
// tens of megabytes whose last name goes (replaced by a rename or removed)
// takes the file system tens of milliseconds, and the next forced write
// waits for that freeing too. A file held open keeps its blocks until its
// last descriptor closes: its name can be replaced or removed at once, and
// the descriptor closed later on a worker thread, after the caller's own
// writes reached the disk. A process that ends (or is killed) first closes
// it anyway, so nothing is left behind.
#include <QString>

namespace sys {

// A read-only descriptor of the regular file at a host path; -1 when there
// is none (nothing to hold).
int holdFile(const QString& hostPath);
// Closes a held descriptor on the worker thread (-1: nothing). The process
// waits for the worker when it exits.
void releaseLater(int fd);
// Removes the file at a host path, its blocks freed on the worker thread;
// false when it could not be removed.
bool removeLater(const QString& hostPath);
// Waits until every descriptor handed over so far is closed.
void waitForReleases();

} // namespace sys

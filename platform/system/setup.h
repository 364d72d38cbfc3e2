#pragma once
// Lays out a data root for a first run: drive C: with the system folder,
// the temporary folder and the results folder, the language libraries of
// the repository in the system folder, and a settings file with the
// defaults. Safe to run again: it adds what is missing and brings the
// repository's own library files up to date, leaving everything else alone.
#include <QString>
#include <QStringList>

namespace sys {

// languageSources: a host folder whose tree is copied into the system folder
// as it stands (Varnel/VR005500.lng lands in C:\Windows\System32\Varnel\).
// Returns the problems met; empty when all went well.
QStringList layOutDataRoot(const QString& languageSources);

// Lays out the program folder (folders.h) from libraryFolder, the folder the
// build puts the component libraries in: a link to each component library
// (the libraries built without a "lib" prefix), made afresh on every run, and
// a copy of every other file there and in its folders, the data kept beside
// the libraries (DGS\dgstable.dat, help files), that the program folder
// does not have yet. What is there already and is
// not a link into the build (an operator's file, a DGS table or probe file
// written there) is left alone, so it survives a rebuild.
// The application modules the build lists (modules.lst in libraryFolder:
// "<library> <probe records>" a line) are linked into folders of their own,
// moduleFolder(library), so that each has its own App.Path and probe files;
// when a module's prb\ is first made, the probe files of the program
// folder's prb\ with its record count are copied into it (never over a file).
QStringList layOutProgramFolder(const QString& libraryFolder);

} // namespace sys

#pragma once
// What the build made, found from the running program: test programs and
// benchmarks sit in the build's bin/, the component and platform libraries in
// its lib/, and the build folder links the repository's lang/ folder. Nothing
// of the build's own location is compiled in, so that a clone in another
// folder compiles to the same objects.
#include <QString>
#include <QStringView>

namespace testsupport {

QString buildFolder();                          // the folder holding bin/ and lib/
QString builtFile(QStringView relative);        // <build>/<relative>
QString libraryFolder();                        // <build>/lib
QString builtLibrary(QStringView fileName);     // <build>/lib/<fileName>
QString builtProgram(QStringView name);         // <build>/bin/<name>
QString languageFolder();                       // the repository's lang/ folder

} // namespace testsupport

#pragma once
// The module's class and its parts by name, for headers that only hold or
// pass them by reference (a source that uses the module's object includes
// moduleclass.h, one that reads its identity module.h), the
// parameter types, which parameters and their tables share, and the names
// every module shares.
#include <QString>
#include <cstdint>

namespace tmpl {

class Module;
struct ModuleContext;
struct ModuleIdentity;
struct ParamRow;
struct SetupSheetLayout;

// InspParam types.
enum ParamType : int32_t { ptText = 0, ptInteger = 1, ptLong = 2, ptSingle = 3 };

// The module of this library (one per thread); defined by each deliverable.
Module& thisModule();
// Leaves the module without a post-processing window: a Reader that reads a
// whole file opens none and closes none (a run without a desktop).
void NoPostProcessingWindow(Module& module);

// The results folder of every module, the common settings key and the title
// of the system's own message boxes.
inline constexpr auto kResultsRoot = u"C:\\Sorvik 2006 Results";
inline constexpr auto kSettingsRoot = u"Software\\Sorvik2006";
inline const QString kSystemTitle = QStringLiteral("Sorvik 2006");

} // namespace tmpl

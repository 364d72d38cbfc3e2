#pragma once
// The modules the host finds: every ProgID <Module>.Inspector in HKCR, with
// <Module>.Reader when the module has one, and the identity its Inspector
// gives.
#include <QImage>
#include <QString>
#include <vector>

namespace sorvikhost {

struct ModuleEntry {
    QString name;            // "Quolan06"
    QString inspectorProgId; // "Quolan06.Inspector"
    QString readerProgId;    // empty for a module that only starts (calibration)
    QString title;
    QString description;
    QImage icon;
};

// The registered modules in name order. A module whose Inspector cannot be
// created is left out (and said on stderr).
std::vector<ModuleEntry> findModules();

} // namespace sorvikhost

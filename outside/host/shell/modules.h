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
    int32_t appId = 0;     // the number its data files carry (0: none told)
    QString resultsFolder; // where it saves its files, a Windows path ending in "\\"
};

// The registered modules in name order. A module whose Inspector cannot be
// created is left out (and said on stderr).
std::vector<ModuleEntry> findModules();

// The modules with a Reader in the order the host offers them a file: first
// those whose files the file looks like (the module number in its head, or
// it lies in their results folder), then the others, each in list order.
std::vector<const ModuleEntry*> offerOrder(const std::vector<ModuleEntry>& modules, const QString& fileName);

} // namespace sorvikhost

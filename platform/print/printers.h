#pragma once
// The printers of this installation: the ones the system's print service
// offers, then the built-in "PDF" printer, which writes each document as a PDF
// file into the printer folder of the data root. There is thus always at
// least one printer.
#include <QList>
#include <QString>

namespace print {

struct PrinterInfo {
    QString DeviceName;
    QString DriverName;
    QString Port;
};

inline const QString kPdfPrinter = QStringLiteral("PDF");

// The Printers collection, in a stable order.
QList<PrinterInfo> Printers();
// The printer a new Printer object uses: the print service's default, else
// the "PDF" printer.
QString defaultPrinterName();
// Where the "PDF" printer puts its documents: <data root>/printer.
QString outputFolder();

} // namespace print

/*
 * Lists the system's printers with the built-in PDF one last, and supplies the default printer's
 * name and the PDF folder.
 */
#include "print/printers.h"

#include "system/dataroot.h"

#include <QPrinterInfo>

namespace print {

QList<PrinterInfo> Printers()
{
    QList<PrinterInfo> out;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        if (info.printerName() == kPdfPrinter)
            continue; // ours takes that name
        out.append({info.printerName(), info.makeAndModel(), info.location()});
    }
    out.append({kPdfPrinter, QStringLiteral("PDF"), outputFolder()});
    return out;
}

// The fallback is a name Printers() also lists, so selectDevice() accepts it.
QString defaultPrinterName()
{
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? kPdfPrinter : name;
}

QString outputFolder()
{
    return sys::dataRoot() + QStringLiteral("/printer");
}

} // namespace print

/*
 * Turns drawing operations into pages on a QPrinter, either one of the print service's or one that
 * writes PDF files. draw() is the entry point: the first operation opens a document, and later
 * ones render into it until an end or kill operation arrives. A non-null painter_ is what marks a
 * document as open, and begin(), finish() and abort() all test it first. PDF pages go to a hidden
 * part file that gets its final name only once the painter has ended without error.
 */
#include "print/device.h"
#include "print/printers.h"

#include "gdi/error.h"
#include "system/apptitle.h"
#include "system/clock.h"
#include "forms/msgbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <cstdio>

namespace print {

namespace {

constexpr int kPdfDpi = 600;
// The printable area of a typical office printer: a quarter inch all round.
constexpr double kPdfMarginMm = 6.35;

[[noreturn]] void printerError()
{
    throw gdi::Error(482, QStringLiteral("Printer error"));
}

// A free name for a finished document: the time it was finished, with a
// counter when several finish within one second.
QString finishedName(const QString& folder)
{
    const QString stem = sys::Now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = folder + u'/' + stem + QStringLiteral(".pdf");
    // Counting starts at 2 because the plain name is the first: 20060102-090000.pdf, then
    // 20060102-090000-2.pdf, then -3.
    for (int n = 2; QFile::exists(name); ++n)
        name = folder + u'/' + stem + u'-' + QString::number(n) + QStringLiteral(".pdf");
    return name;
}

} // namespace

Device::Device(const QString& deviceName)
    : pdf_(deviceName == kPdfPrinter), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    if (pdf_) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setResolution(kPdfDpi);
        printer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                            QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm),
                                            QPageLayout::Millimeter));
    } else {
        printer_->setPrinterName(deviceName);
    }
    printer_->setDocName(sys::applicationTitle());
}

Device::~Device()
{
    // A document nobody ended is discarded rather than half sent.
    if (painter_)
        abort();
}

// In device pixels, margins excluded: A4 at 600 dpi is (210 - 12.7) / 25.4 * 600, about 4660 wide.
QSizeF Device::size() const
{
    return printer_->pageLayout().paintRectPixels(printer_->resolution()).size();
}

double Device::dpiX() const { return printer_->resolution(); }
double Device::dpiY() const { return printer_->resolution(); }

// The value is checked before anything is stored, so a rejected size leaves the old paper in
// force. The PDF printer gets a whole layout to keep its fixed margins; another printer is given
// only the size.
void Device::setPaper(int paperSize)
{
    if (paperSize != 1 && paperSize != 9)
        throw gdi::Error(380, QStringLiteral("Invalid property value"));
    paper_ = paperSize;
    const QPageSize size(paperSize == 1 ? QPageSize::Letter : QPageSize::A4);
    if (pdf_)
        printer_->setPageLayout(QPageLayout(size, QPageLayout::Portrait,
                                            QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm),
                                            QPageLayout::Millimeter));
    else
        printer_->setPageSize(size);
}

QPointF Device::printableOrigin() const
{
    return printer_->pageLayout().paintRect(QPageLayout::Millimeter).topLeft();
}

QSizeF Device::paperPoints() const
{
    return printer_->pageLayout().fullRect(QPageLayout::Point).size();
}

// Does nothing while a document is open, so draw() can call it before each operation. painter_ is
// set only after the QPainter has started, so a failed start leaves no document open and the next
// operation tries again.
void Device::begin()
{
    if (painter_)
        return;
    if (pdf_) {
        const QString folder = outputFolder();
        if (!QDir().mkpath(folder))
            printerError();
        // Written under a hidden name; only a finished document gets its own.
        static int serial = 0;
        // The process id keeps two running programs apart, and the static counter keeps Device
        // objects in one process apart: process 4711 writes .printing-4711-1.pdf, then
        // .printing-4711-2.pdf.
        partFile_ = folder + QStringLiteral("/.printing-%1-%2.pdf")
                                 .arg(QCoreApplication::applicationPid()).arg(++serial);
        printer_->setOutputFileName(partFile_);
    }
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer_.get()))
        printerError();
    painter_ = std::move(painter);
}

void Device::finish()
{
    if (!painter_)
        return;
    // The file is complete only after end(), so the rename has to follow it. painter_ is cleared
    // before the result is checked, so an error still leaves the device ready for a new document.
    const bool ok = painter_->end();
    painter_.reset();
    if (!ok)
        printerError();
    if (pdf_) {
        const QString target = finishedName(outputFolder());
        if (!QFile::rename(partFile_, target)) {
            QFile::remove(partFile_);
            printerError();
        }
        lastFile_ = target;
        // The operator sees no printer; the line says where the pages went.
        std::fprintf(stderr, "sorvik: the PDF printer wrote %s\n", qPrintable(QDir::toNativeSeparators(target)));
        std::fflush(stderr);
        // The operator sees no printer and no terminal either.
        forms::ShowNotice(QStringLiteral("The report was written to %1").arg(QDir::toNativeSeparators(target)));
    }
}

void Device::abort()
{
    if (!painter_)
        return;
    // The job must be aborted while the painter is still active, as ending the painter first would
    // complete it. The part file is removed last, once nothing writes to it.
    printer_->abort();
    painter_->end();
    painter_.reset();
    if (pdf_)
        QFile::remove(partFile_);
}

void Device::draw(const gdi::DrawOp& op, const gdi::Mapping& m)
{
    using K = gdi::DrawOp::Kind;
    switch (op.kind) {
    case K::NewPage:
        // A NewPage that comes first opens the document and then advances, leaving page one blank.
        begin();
        if (!printer_->newPage())
            printerError();
        return;
    case K::EndDoc:
        finish();
        return;
    case K::KillDoc:
        abort();
        return;
    default:
        begin();
        gdi::render(*painter_, op, m);
    }
}

} // namespace print

/*
 * Keeps the page number, the cursor and the open-document flag on top of gdi::Canvas, and passes
 * operations to the current target. That target is the Printer's own Device or, after divert(),
 * one owned by the caller. Drawing goes through send(), which marks the document open;
 * finishDocument() clears the mark and passes the closing operation on. One shared Printer is
 * created on first use and closed when the application object is destroyed.
 */
#include "print/printer.h"
#include "print/device.h"
#include "print/printers.h"

#include "gdi/error.h"
#include "gdi/target.h"

#include <QCoreApplication>

namespace print {

Printer::Printer(const QString& deviceName)
    : deviceName_(deviceName), device_(std::make_unique<Device>(deviceName))
{
    setTarget(device_.get());
    gdi::FontDesc font;
    font.Name = QStringLiteral("Arial");
    font.Size = 10;
    setFont(font);
}

Printer::~Printer() = default;

double Printer::Width() const
{
    // A point is 20 twips, so A4 at 595 points gives 11900. The cast holds because device_ is only
    // ever assigned a Device.
    return static_cast<const Device&>(*device_).paperPoints().width() * 20;
}

double Printer::Height() const
{
    return static_cast<const Device&>(*device_).paperPoints().height() * 20;
}

int Printer::PaperSize() const { return static_cast<const Device&>(*device_).paper(); }

void Printer::setPaperSize(int paperSize) { static_cast<Device&>(*device_).setPaper(paperSize); }

QPointF Printer::printableOrigin() const { return static_cast<const Device&>(*device_).printableOrigin(); }

namespace {

DrawObserver& drawObserver()
{
    static DrawObserver observer;
    return observer;
}

} // namespace

void setDrawObserver(DrawObserver observer) { drawObserver() = std::move(observer); }

void Printer::send(const gdi::DrawOp& op)
{
    // Set before the operation goes out, so a document whose first operation throws can still be
    // ended or killed.
    docOpen_ = true;
    Canvas::send(op);
    observe(op);
}

void Printer::observe(const gdi::DrawOp& op)
{
    if (drawObserver() && target() == device_.get())
        drawObserver()(op, mapping(), device_->dpiY(), printableOrigin());
}

void Printer::finishDocument(gdi::DrawOp::Kind how)
{
    if (!docOpen_)
        return; // nothing drawn: no job
    // The state is reset before the target is called, so an error there still leaves the Printer
    // ready for page 1 of a new document. Canvas::send() is called directly because send() would
    // mark the document open again.
    docOpen_ = false;
    page_ = 1;
    setCurrentX(ScaleLeft());
    setCurrentY(ScaleTop());
    const gdi::DrawOp op = baseOp(how);
    Canvas::send(op);
    observe(op);
}

void Printer::NewPage()
{
    send(baseOp(gdi::DrawOp::Kind::NewPage));
    ++page_;
    setCurrentX(ScaleLeft());
    setCurrentY(ScaleTop());
}

void Printer::EndDoc() { finishDocument(gdi::DrawOp::Kind::EndDoc); }

void Printer::KillDoc() { finishDocument(gdi::DrawOp::Kind::KillDoc); }

// The name is checked first, so an unknown one changes nothing. While diverted, the open document
// belongs to the other target and is left alone; the new device comes into use at divert(nullptr).
// Otherwise EndDoc() must run while the old device still exists.
void Printer::selectDevice(const QString& deviceName)
{
    bool known = false;
    for (const PrinterInfo& info : Printers())
        known = known || info.DeviceName == deviceName;
    if (!known)
        throw gdi::Error(5, QStringLiteral("Invalid procedure call or argument"));
    const bool diverted = target() != device_.get();
    if (!diverted)
        EndDoc();
    device_ = std::make_unique<Device>(deviceName);
    deviceName_ = deviceName;
    if (!diverted)
        setTarget(device_.get());
}

void Printer::divert(gdi::Target* target)
{
    // Must precede setTarget(), so that the kill reaches the target that holds the document.
    KillDoc(); // a document is never split between two targets
    setTarget(target ? target : device_.get());
}

namespace {

std::unique_ptr<Printer>& theInstance()
{
    static std::unique_ptr<Printer> instance;
    return instance;
}

// Runs while the application object still exists: as on the original, a
// document the program never ended is sent when it finishes.
void closeInstance()
{
    auto& instance = theInstance();
    try {
        // EndDoc() has to come before the reset, because a Device destroyed with an open document
        // discards it.
        instance->EndDoc();
    } catch (const gdi::Error&) {
        // Nobody is left to tell.
    }
    instance.reset();
}

} // namespace

Printer& printer()
{
    auto& instance = theInstance();
    if (!instance) {
        instance = std::make_unique<Printer>(defaultPrinterName());
        qAddPostRoutine(closeInstance);
    }
    return *instance;
}

RecordingScope::RecordingScope(Printer& p) : printer_(p)
{
    // The same page and resolution as the printer, so that measurements agree.
    const gdi::Target* device = p.target();
    recorder_ = std::make_unique<gdi::Recorder>(device ? device->size() : QSizeF(),
                                                device ? device->dpiY() : 600.0);
    printer_.divert(recorder_.get());
}

// Runs before recorder_ is destroyed, so the canvas is not left pointing at a dead target.
RecordingScope::~RecordingScope() { printer_.divert(nullptr); }

QStringList RecordingScope::lines() const { return recorder_->lines(); }

} // namespace print

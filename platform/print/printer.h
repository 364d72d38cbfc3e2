#pragma once
// The VB Printer object: a drawing surface on the current printer's page.
// A document begins with the first drawing operation, NewPage starts the next
// page, EndDoc finishes the document and sends it (the "PDF" printer renames
// the finished file into place), KillDoc discards it. Positions are in the
// scale (twips unless set, millimetres for the reports) from the top left of
// the printable area; line widths are printer dots.
#include "gdi/canvas.h"

#include <QPointF>
#include <QStringList>
#include <functional>
#include <memory>

namespace gdi {
class Recorder;
}

namespace print {

class Printer : public gdi::Canvas {
public:
    explicit Printer(const QString& deviceName);
    ~Printer() override;

    QString DeviceName() const { return deviceName_; }
    // The page being drawn, 1 for the first.
    int Page() const { return page_; }
    // The paper's size in twips.
    double Width() const;
    double Height() const;

    // VB's PaperSize: 1 Letter, 9 A4 (other values are error 380). A change
    // while a document is open applies to the next one.
    int PaperSize() const;
    void setPaperSize(int paperSize);
    // Where the printable area (the origin of the scale) lies on the paper, mm.
    QPointF printableOrigin() const;

    void NewPage();
    void EndDoc();
    void KillDoc();

    // Moves to another printer; a document in progress is finished first.
    // An unknown name is error 5.
    void selectDevice(const QString& deviceName);

    // Sends the operations to target instead of the printer (nullptr: back
    // to the printer). A document in progress on the old target is discarded.
    void divert(gdi::Target* target);

protected:
    void send(const gdi::DrawOp& op) override;

private:
    void finishDocument(gdi::DrawOp::Kind how);
    void observe(const gdi::DrawOp& op);

    QString deviceName_;
    std::unique_ptr<gdi::Target> device_;
    int page_ = 1;
    bool docOpen_ = false;
};

// The VB Printer: the one Printer object of the process, on the default
// printer until selectDevice moves it. Window thread only.
Printer& printer();

// For tests: while one is set, every operation a Printer sends to its printer
// (not to a diverted target) is shown to it as well, with the map to the
// device's pixels, the device's resolution and where its printable area
// begins on the paper (mm). An empty one ends it.
using DrawObserver = std::function<void(const gdi::DrawOp& op, const gdi::Mapping& toDevice, double dpi,
                                        QPointF printableOriginMm)>;
void setDrawObserver(DrawObserver observer);

// For tests: while it lives, what the printer draws is recorded rather than
// printed, as DrawOp::describe() lines in the printer's scale.
class RecordingScope {
public:
    explicit RecordingScope(Printer& p = printer());
    ~RecordingScope();
    RecordingScope(const RecordingScope&) = delete;
    RecordingScope& operator=(const RecordingScope&) = delete;

    const gdi::Recorder& recorder() const { return *recorder_; }
    QStringList lines() const;

private:
    Printer& printer_;
    std::unique_ptr<gdi::Recorder> recorder_;
};

} // namespace print

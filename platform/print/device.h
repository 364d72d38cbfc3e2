#pragma once
// A printer device on Qt's print support: a print-service printer, or the
// "PDF" printer writing into the output folder. Internal to the Printer.
#include "gdi/target.h"

#include <QPointF>
#include <QString>
#include <memory>

class QPainter;
class QPrinter;

namespace print {

class Device : public gdi::Target {
public:
    explicit Device(const QString& deviceName);
    ~Device() override;

    QSizeF size() const override;
    double dpiX() const override;
    double dpiY() const override;
    void draw(const gdi::DrawOp& op, const gdi::Mapping& m) override;

    // The paper in points.
    QSizeF paperPoints() const;
    // The paper of the next document: VB's paper sizes, 1 Letter, 9 A4.
    void setPaper(int paperSize);
    int paper() const { return paper_; }
    // Where the printable area begins on the paper, in millimetres.
    QPointF printableOrigin() const;
    // The file the last finished PDF document went to.
    QString lastFile() const { return lastFile_; }

private:
    void begin();
    void finish();
    void abort();

    bool pdf_;
    int paper_ = 9;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    QString partFile_;
    QString lastFile_;
};

} // namespace print

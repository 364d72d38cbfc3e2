#pragma once
// A printer device on Qt's print support: a print-service printer, or the
// "PDF" printer writing into the output folder. Internal to the Printer.
#include "gdi/target.h"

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
    // The file the last finished PDF document went to.
    QString lastFile() const { return lastFile_; }

private:
    void begin();
    void finish();
    void abort();

    bool pdf_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    QString partFile_;
    QString lastFile_;
};

} // namespace print

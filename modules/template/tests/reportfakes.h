#pragma once
// Stand-ins the report tests share: an imaging control that answers the view
// capture and the point queries, and a post-processing window as the report
// pages read it.
#include "reportpages.h"

#include <com/create.h>
#include <com/picture.h>
#include <forms/form.h>
#include <outside/brantle06/classes.h>
#include <outside/gastrow/classes.h>
#include <outside/reportprinter/classes.h>
#include <outside/ruddick/classes.h>
#include <forms/handles.h>

#include <QPainter>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

// Texts in test messages as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tmpl::test {

// The outside components the post-processing window places, registered
// while it lives.
class OutsideClasses {
public:
    OutsideClasses()
    {
        for (const com::ClassEntry& e : brantle06::kClasses)
            add(e);
        add(ruddick::kClasses[0]);
        add(gastrow::kClasses[0]);
        add(reportprinter::kClasses[0]);
    }

private:
    void add(const com::ClassEntry& e) { regs_.push_back(std::make_unique<com::ClassRegistration>(e)); }
    std::vector<std::unique_ptr<com::ClassRegistration>> regs_;
};

class FakeImaging : public QObject {
    Q_OBJECT
    Q_PROPERTY(int16_t PointCount READ PointCount)
    Q_PROPERTY(QString ProcessingCaption READ ProcessingCaption)
    Q_PROPERTY(QString ProcessingText READ ProcessingText)
    Q_PROPERTY(com::Ref<com::IPicture> ProcessingPicture READ ProcessingPicture)

public:
    // A view of w x h pixels; drawing it fills the picture red. Asked for
    // its size, it answers sourceDC as the device context holding the view.
    Q_INVOKABLE void PrintView(int32_t& Width, int32_t& Height, int32_t& hDC)
    {
        ++printViews;
        if (hDC == 0) {
            Width = w;
            Height = h;
            hDC = sourceDC;
            return;
        }
        drawnInto = forms::drawOnDC(hDC, [](QPainter& p, const QSize& size) { p.fillRect(QRect({0, 0}, size), Qt::red); });
    }
    Q_INVOKABLE void SelectProcessing(int16_t& Index) { selected.push_back(Index); }
    int16_t PointCount() const { return points; }
    QString ProcessingCaption() const { return QStringLiteral("Point at L=%1").arg(selected.empty() ? -1 : selected.back()); }
    QString ProcessingText() const { return QStringLiteral("A-scan"); }
    com::Ref<com::IPicture> ProcessingPicture() const
    {
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        return com::makePicture(img);
    }

    int32_t w = 400, h = 100;
    int16_t points = 0;
    int32_t sourceDC = 0;
    int printViews = 0;
    bool drawnInto = false;
    std::vector<int16_t> selected;
};

class FakeReportWindow : public ReportWindow {
public:
    forms::Form& reportForm() override { return form; }
    bool a4Ticked() const override { return a4; }
    bool printersPresent() const override { return printers; }
    QString currentPrinter() const override { return printer; }
    bool coloringTicked(Coloring item) const override { return coloring[size_t(item)]; }
    QString customColoringCaption() const override { return custom; }
    bool endViewEnabled() const override { return endView; }
    QString readout(const QString& control, int index) const override
    {
        const auto it = readouts.find(index < 0 ? control : control + QStringLiteral("(%1)").arg(index));
        return it == readouts.end() ? QString() : it->second;
    }
    QObject* imagingControl() const override { return const_cast<FakeImaging*>(&imaging); }
    com::Ref<com::IPicture> colourScalePicture() const override { return scale; }
    void refreshMenuBar() override { ++refreshes; }

    forms::Form form;
    bool a4 = true;
    bool printers = true;
    QString printer = QStringLiteral("PDF");
    std::array<bool, 3> coloring{true, false, false};
    QString custom = QStringLiteral("Custom");
    bool endView = true;
    std::map<QString, QString> readouts;
    FakeImaging imaging;
    com::Ref<com::IPicture> scale = strip(20, 100);

    static com::Ref<com::IPicture> strip(int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::darkBlue);
        return com::makePicture(img);
    }
    int refreshes = 0;
};

} // namespace tmpl::test

#pragma once
// The printed reports of the post-processing window, composed on its report
// composer: the whole report (first page, second page with the instrument
// settings block, graphics page), the graphics page alone, the imaging
// control's view page and the post-processing page with its point pages.
// What they read of the window goes through ReportWindow, which the window
// implements; every value of the file comes from the Reader.
#include "module.h"

#include <com/picture.h>
#include <outside/reportprinter/interface/reportprinter.h>

#include <QString>
#include <functional>
#include <initializer_list>

class QObject;

namespace forms {
class Form;
}

namespace tmpl {

class Reader;

// What the report pages read of the post-processing window, as it stands.
class ReportWindow {
public:
    enum class Coloring { Pseudo, GrayScale, Thermal };

    // The window itself: its controls (the capture picture goes there), its
    // enabled state and focus.
    virtual forms::Form& reportForm() = 0;
    virtual bool a4Ticked() const = 0;
    virtual bool printersPresent() const = 0;
    // The device name of the current printer.
    virtual QString currentPrinter() const = 0;
    virtual bool coloringTicked(Coloring item) const = 0;
    virtual QString customColoringCaption() const = 0;
    virtual bool endViewEnabled() const = 0;
    // A label's caption or a read-out box's text: "Label1", "Label5",
    // "Label6", "Label2", "Label3" (index 0 to 2), "Text1", "Text2" (index 0 to 2).
    virtual QString readout(const QString& control, int index = -1) const = 0;
    // The imaging control (Fenwright1), reached late-bound.
    virtual QObject* imagingControl() const = 0;
    // The colour strip's picture (IColScale1.Picture).
    virtual com::Ref<com::IPicture> colourScalePicture() const = 0;
    // Gastrow1.Refresh.
    virtual void refreshMenuBar() = 0;

protected:
    ~ReportWindow() = default;
};

// Where a module's view page differs from the template's: the picture's
// printed size rounded to whole millimetres (halves to even) instead of cut
// down to them, and the menu bar repainted at the end or not.
struct ViewPageStyle {
    bool roundSizes = false;
    bool refreshesMenuBar = true;
};

class ReportPages {
public:
    ReportPages(reportprinter::_ReportPrinter& report, Reader& reader, ReportWindow& window,
                Module& module = thisModule());

    // The report pages.
    void prr();
    void prrr();
    void PrintInstrumentPage(Reader& TheReader);
    void PrintResults(bool WholeReport);
    // The imaging control's print-page event: one page with the view, printed at once.
    void PrintViewPage(int32_t View, bool Flag, const ViewPageStyle& style = {});
    // The post-processing page and, when points were added, their pages.
    void PrintProcessingPage();

    // The print commands in their busy frame.
    void PrintWhole();
    void PrintGraphics();
    void PrintIP();

    // The closing block of the first, second and graphics pages.
    void ClosingBlock();

private:
    QString text(int id) const;
    QString value(const char16_t* param) const;
    float number(const char16_t* param) const;
    int16_t paperFlag() const { return m_window.a4Ticked() ? 0 : 1; }
    QString unit() const;
    // The view as the imaging control draws it, through a hidden picture on the window.
    com::Ref<com::IPicture> captureView();
    // The weld and scan data table of the graphics and post-processing pages.
    void dataTable(float tableFontSize);
    void dacNotes();
    void multiEchoLine();
    void siteLines();
    void fileLine();
    QString radiusCaption() const;
    void cellLines(std::initializer_list<QString> lines);
    void viewBesideScale(const com::Ref<com::IPicture>& view);
    bool printOut(const QString& title);
    void busy(const std::function<void()>& work);
    void titleFont(float size);
    // The table font (plain, not underlined, the report's face at that size) and the cells' alignment.
    void tableFont(float size, int32_t align);

    reportprinter::_ReportPrinter& m_report;
    Reader& m_reader;
    ReportWindow& m_window;
    Module& m_module;
};

} // namespace tmpl

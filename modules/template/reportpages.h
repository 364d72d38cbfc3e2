#pragma once
// The printed reports of the post-processing window, composed on its report
// composer: the whole report (first page, second page with the instrument
// settings block, graphics page), the graphics page alone, the imaging
// control's view page and the post-processing page with its point pages.
// What they read of the window goes through ReportWindow, which the window
// implements; every value of the file comes from the Reader.
#include "moduledecl.h"

#include <com/picture.h>
#include <outside/reportprinter/interface/reportprinter.h>
#include <vb/array.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

class QObject;

namespace forms {
class Form;
class PictureBox;
}

namespace tmpl {

class Reader;

// The reports' title, and the millimetres of a table's rows or columns as the
// composer takes them; the modules' own reports use them too.
inline const QString kReportTitle = QStringLiteral("Sorvik 2006 Inspection Report");
inline vb::Array<float> mm(std::initializer_list<float> v) { return vb::Array<float>::of(v); }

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
    // The view whose page has no filtration line (the scanning pattern's by default).
    int32_t viewWithoutFiltration = 0;
};

// Where a module's report pages differ from the template's (its values by
// default): title sizes, page margins and numbers, the lines and size of the
// data table of the graphics and post-processing pages, the order of the
// multi-echo line, the titles of the boxes of a failed print, how the view is
// captured and whether the first page has the pipe radius.
struct ReportStyle {
    struct Margins {
        float left, top, right, bottom;
    };
    // A value line of the data table: the language text before the value (0:
    // the radius caption), the parameter and how its value is written.
    struct DataLine {
        enum Form {
            Rounded, // rounded to 2 decimals, a blank and the unit
            Stored,  // as stored, the unit directly after it
            Half,    // half the value rounded to 1 decimal (the skip number)
            Degrees, // as stored and " deg"
            Tenths,  // rounded to 1 decimal, no unit
        };
        int text = 0;
        QString param;
        Form form = Rounded;
    };

    float reportTitleSize = 24;     // first and second page
    float headingSize = 16;         // their headings
    float graphicsTitleSize = 18;   // the graphics page
    float processingTitleSize = 18; // the post-processing page
    Margins reportMargins{25, 15, 15, 15}; // the whole report
    Margins graphicsA4{25, 20, 20, 20}, graphicsLetter{25, 15, 10, 20};
    Margins processingA4{25, 5, 15, 15}, processingLetter{25, 5, 10, 15};
    // The whole report's page-number text (a language text; 0: no page numbers).
    int pageNumbersText = 242;
    // The data table's two cells and its font size on the graphics and the post-processing page.
    std::vector<DataLine> dataLeft{
        {249, QStringLiteral("WeldLength"), DataLine::Rounded},
        {250, QStringLiteral("WeldWidth"), DataLine::Rounded},
        {260, QStringLiteral("SkipNo"), DataLine::Half},
    };
    std::vector<DataLine> dataRight{
        {251, QStringLiteral("WeldThick"), DataLine::Rounded},
        {0, QStringLiteral("PipeRadius"), DataLine::Stored},
        {257, QStringLiteral("ScanIndex"), DataLine::Rounded},
        {307, QStringLiteral("ProbeAngle"), DataLine::Degrees},
    };
    // Lines the graphics page adds to the left cell (none in the template's).
    std::vector<DataLine> graphicsLeftExtra;
    float graphicsTableSize = 10, processingTableSize = 8;
    // The multi-echo line as text 126 " = " text 128 (the template's: 128 = 126).
    bool multiEchoValueFirst = false;
    QString graphicsPrintOutTitle = QStringLiteral("Sorvik 2006");
    QString processingPrintOutTitle = QStringLiteral("Wendrith");
    // The view copied (BitBlt) from the device context the imaging control's
    // PrintView answers, instead of drawn by it into the capture picture.
    bool captureByCopy = false;
    // A view of this fixed size (pixels) that the control's PrintView (hDC)
    // draws, instead of one whose size PrintView answers first (0: asked).
    int32_t printViewWidth = 0, printViewHeight = 0;
    // The first page's pipe radius line.
    bool radiusLine = true;
    // Letter paper on the graphics and post-processing pages as the truth
    // value True (-1); false: as the paper number 1.
    bool letterAsTrue = true;
    // The parameter of the first page's first geometry line (text 249).
    QString firstGeometryValue = QStringLiteral("WeldLength");
    // The post-processing page: an empty line before the closing line of the
    // signature block, and CellAlign(0) after the footer of point pages.
    bool processingClosingGap = true;
    bool cellAlignAfterPoints = false;
    // The post-processing page followed by the pages of the imaging
    // control's A-scan points.
    bool pointPages = true;
    // The imaging control's members the point pages read: the point chosen,
    // its two text lines and its picture.
    QString pointSelect = QStringLiteral("SelectProcessing");
    QString pointFirstText = QStringLiteral("ProcessingCaption");
    QString pointSecondText = QStringLiteral("ProcessingText");
    QString pointPicture = QStringLiteral("ProcessingPicture");
};

// The view a module's imaging control hands with its print event: its size
// in pixels and the device context that holds it.
struct ViewSource {
    int32_t width = 0, height = 0, dc = 0;
};

// The report pages; a module's report class derives from it and uses its
// shared routines.
class ReportPages {
public:
    ReportPages(reportprinter::_ReportPrinter& report, Reader& reader, ReportWindow& window,
                Module& module = thisModule(), ReportStyle style = {});
    virtual ~ReportPages();

    // The report pages.
    virtual void prr();
    virtual void prrr();
    // The settings block of the data page; a module may write it in a style of its own.
    virtual void PrintInstrumentPage(Reader& TheReader);
    virtual void PrintResults(bool WholeReport);
    // The imaging control's print-page event: one page with the view, printed at once.
    // View 0 … 3 (pattern, top, side, end). With a source the page takes the
    // view from its device context; without, the control is asked for it.
    void PrintViewPage(int32_t View, bool Flag, const ViewPageStyle& style = {}, const ViewSource* source = nullptr);
    // Whether the view page is started with this colour strip: not by default
    // without a strip of some width. A module whose page goes without the strip
    // then answers true and the page prints no strip.
    virtual bool PrintViewPageStarts(const com::Ref<com::IPicture>& strip) const;
    // The view page's scale line and its table: the view of W x H pixels in pic, the strip beside all but the
    // first view; pic leaves the window.
    void viewWithScale(int32_t View, int32_t W, int32_t H, const com::Ref<com::IPicture>& scale, bool withStrip,
                       forms::PictureBox& pic, const ViewPageStyle& style);
    // The post-processing page and, when points were added, their pages.
    virtual void PrintProcessingPage();

    // The print commands in their busy frame.
    void PrintWhole();
    void PrintGraphics();
    void PrintIP();

    // The closing block of the first, second and graphics pages.
    void ClosingBlock();

protected:
    QString text(int id) const;
    QString value(QStringView param) const;
    float number(QStringView param) const;
    int16_t paperFlag() const { return m_window.a4Ticked() ? 0 : 1; }
    QString unit() const;
    // The colouring line: text 270 and the colouring's name between quotes (a
    // label that opens the quote itself keeps its own); an ellipsis of a menu
    // caption is left out.
    QString coloringLine(const QString& name) const;
    void setPage(int16_t paper, const ReportStyle::Margins& m);
    // The paper of the graphics and post-processing documents (letterAsTrue).
    int16_t documentPaper() const;
    // The view as the imaging control draws it (or as it is copied from the
    // control, captureByCopy), through a hidden picture on the window.
    com::Ref<com::IPicture> captureView();
    // The weld and scan data table of the graphics and post-processing pages.
    void dataTable(float tableFontSize, bool graphicsPage = false);
    void dacNotes();
    void multiEchoLine();
    void siteLines(bool closingGap = true);
    void fileLine();
    QString radiusCaption() const;
    void cellLines(const QStringList& lines);
    void viewBesideScale(const com::Ref<com::IPicture>& view);
    void readoutTable();
    // PrintOut on the current printer; a failure shows text 294 under title.
    bool printOut(const QString& title);
    // The window disabled under the hourglass while work runs, usable again afterwards.
    void busy(const std::function<void()>& work);
    void titleFont(float size);
    // The table font (plain, not underlined, the report's face at that size) and the cells' alignment.
    void tableFont(float size, int32_t align);

    reportprinter::_ReportPrinter& m_report;
    Reader& m_reader;
    ReportWindow& m_window;
    Module& m_module;
    const ReportStyle m_style;
};

} // namespace tmpl

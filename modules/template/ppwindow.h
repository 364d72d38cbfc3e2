#pragma once
// What every post-processing window has, whatever control shows the stored
// inspection: the printers and the paper of the Print To menu (kept under
// PSize), the report composer m_report (made by ProgID at load, released at
// unload), the menu painter Gastrow1, the status bar with the file name, the
// information pages of the View menu and the report pages it prints with.
// PPForm (ppform.h), the window around the volume imaging control, is one;
// windows around other controls derive from this class with menus of their own.
#include "moduledecl.h"

#include <com/unknown.h>
#include <forms/form.h>
#include <print/printers.h>

#include <QStringList>
#include <functional>
#include <limits>
#include <map>
#include <memory>

namespace forms {
class CommandButton;
class Label;
class Menu;
class StatusBar;
} // namespace forms

namespace reportprinter {
class _ReportPrinter;
}

namespace tmpl {

class Reader;
class ReportPages;
class ReportWindow;
struct ReportStyle;

inline constexpr auto kReportPrinterProgId = u"ReportPrinter.Document";

// A control of another library placed on the form by ProgID and moved there.
com::Ref<com::IUnknown> placeControlAt(forms::Form& form, const QString& progId, const QString& name, double left,
                                       double top, double width, double height, forms::Control* container = nullptr);

// A page that the View menu opens over the window: loaded, attached to the
// Reader and shown modeless while the window is disabled. Its close enables
// the window again and unloads the page. It keeps no reference to the Reader.
class PPInfoPage : public forms::Form {
    Q_OBJECT

public:
    virtual void AttachReader(Reader& TheReader) = 0;
    // The window that opened the page, enabled again when it closes.
    void AttachWindow(forms::Form& window) { m_window = &window; }

public slots:
    // The close button: the window enabled again, then the page unloaded.
    void ClosePage();

protected:
    explicit PPInfoPage(Module& module) : m_module(module) {}

    // What every page shares: light-blue, a fixed border without control
    // box, not movable, not in the task bar, the caption kept as designed.
    void designPage(const QString& caption, double width, double height);
    // A control of the widget library placed by ProgID (brantle06.h).
    com::Ref<com::IUnknown> placeWidget(const char* progId, const QString& name, double left, double top,
                                        double width, double height, forms::Control* container = nullptr);
    // A navy caption, bold 8.25-point, on the page's background.
    forms::Label* addLabel(const QString& name, const QString& caption, double left, double top,
                           double width = std::numeric_limits<double>::quiet_NaN(),
                           double height = std::numeric_limits<double>::quiet_NaN(), bool centred = false);
    // CmdButton1, the close button (1860 x 525, text 101 at load).
    com::Ref<com::IUnknown> addCloseButton(double left, double top);
    // A standard button with the Cancel role that closes the page (Escape).
    forms::CommandButton* addEscapeButton(const QString& name, const QString& caption, double left, double top,
                                          double width, double height);
    // Centred on the screen.
    void centrePage();
    // Topmost once shown.
    void Form_Resize() override;
    // Escape closes the page as its close button does (a page with a Cancel
    // button leaves Escape to it); so does the window manager's close.
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void windowClosing() override;
    QString langText(int id) const;
    // The caption of the page's label of that name: language text id.
    void setLabelCaption(const QString& name, int id);
    static void setWidgetCaption(const com::Ref<com::IUnknown>& control, const QString& caption);

    Module& m_module;
    forms::Form* m_window = nullptr;
    com::Ref<com::IUnknown> CmdButton1;
};

// The pages of the View menu.
enum class PPPage { Object, InspData, Instrument, Probe, Setup };

class PPWindow : public forms::Form {
    Q_OBJECT

public:
    explicit PPWindow(Module& module = thisModule());
    ~PPWindow() override;

    Module& module() const { return m_module; }
    Reader* reader() const { return m_reader; }

    // Friend of the Reader, once after loading (the window keeps it).
    virtual void InitReader(Reader& TheReader) { m_reader = &TheReader; }
    // After InitReader: whether the file's data reached the window's control;
    // a window they did not reach is unloaded and the file refused.
    virtual bool DataLoaded() const { return true; }
    // Gastrow1.Refresh.
    void RefreshMenuBar();

    // The report composer's object and its interface (null when it could not be made).
    QObject* report() const;
    com::Ref<reportprinter::_ReportPrinter> composer() const;
    // An edit box's Text.
    static QString boxText(const com::Ref<com::IUnknown>& box);
    static void setBoxText(const com::Ref<com::IUnknown>& box, const QString& text);

    // Where the window finds the installed printers and the current one (the
    // platform's; tests give their own).
    struct PrinterSource {
        std::function<QList<print::PrinterInfo>()> list;
        std::function<QString()> current;
        // Makes that printer the current one (unset: the platform's printer).
        std::function<void(const QString&)> select = nullptr;
    };
    static PrinterSource& printerSource();

    // The report pages the window prints with, on its composer (the template's by default).
    virtual std::unique_ptr<ReportPages> newReportPages(reportprinter::_ReportPrinter& report, Reader& reader,
                                                        ReportWindow& window);

    // ---- controls and menus every window has
    com::Ref<com::IUnknown> Gastrow1; // menu painter
    forms::StatusBar* StatusBar1 = nullptr;
    forms::Menu* mnuPrintTo = nullptr;
    forms::ControlArray<forms::Menu>* mnuPrinters = nullptr;
    forms::Menu* mnuSep1 = nullptr;
    forms::Menu* mnuA4 = nullptr;
    forms::Menu* mnuLetter = nullptr;

    com::Ref<com::IUnknown> m_report; // ReportPrinter, late-bound
    bool m_printersPresent = false;
    int16_t m_paperSize = 0; // 0 A4, 1 Letter

public slots:
    virtual void mnuPrinters_Click(int Index);
    virtual void mnuA4_Click();
    virtual void mnuLetter_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    // The window has no control box, but a window manager may still close it:
    // that is the window's own Exit (its slot mnuExit_Click, or mnuBack_Click
    // where the File menu leaves by Back; else the module is closed), so the
    // module ends and the host shows its list again. A window disabled under
    // a page, a print or a dialog ignores it.
    void windowClosing() override;

    // ---- design pieces, placed where the window's own design puts them
    // The fixed grey dialog frame without caption, control box or taskbar
    // entry, that the operator cannot move, width x height twips.
    void designFrame(double width, double height);
    // Print To under parent: the printer entries (mnuPrinters(0) "Prn1"), a
    // separator and the paper items A4 and Letter.
    void designPrintTo(forms::Menu* parent);
    // The status bar (StatusBarName) in its simple style.
    void designStatusBar();
    // The menu painter, placed by ProgID.
    void placeMenuPainter();
    // The composer by ProgID; one that cannot be made leaves m_report empty
    // (the print commands then report a failed print).
    void makeReport();

    // ---- override points (the template's behaviour by default)
    // The status bar's control name: the module identity's.
    virtual QString StatusBarName() const;
    // The printer entries, the paper tick (PSize) and the print items
    // (printMenuItems), enabled only while there are printers.
    virtual void InitPrinters();
    // The menu items that print, by name: Graphics Only and Whole Report.
    virtual QStringList printMenuItems() const;
    // The page the View menu opens (made once, kept by the window); null
    // when the module offers none.
    virtual std::unique_ptr<PPInfoPage> newPage(PPPage page);
    // The instrument settings sheet (ppprint.cpp).
    virtual std::unique_ptr<PPInfoPage> newInstrumentSheet();
    // How the report pages of the window look (the template's by default).
    virtual ReportStyle reportStyle() const;

    // Opens a page of the View menu over the disabled window.
    void ShowInfoPage(PPPage page);
    PPInfoPage* page(PPPage page);

    Module& m_module;
    Reader* m_reader = nullptr;

private:
    std::map<PPPage, std::unique_ptr<PPInfoPage>> m_pages;
};

} // namespace tmpl

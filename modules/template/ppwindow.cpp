/*
 * Runs the window's printer and paper menu and the information pages opened over it. Form_Load()
 * makes the report composer and builds the printer menu, the clicks change the current printer or
 * m_paperSize, and Form_QueryUnload() stores the paper and lets the composer go. ShowInfoPage()
 * disables the window and hands the page a pointer to it, and the page's ClosePage() uses that
 * pointer to enable it again. Controls of other libraries are held as plain IUnknown references,
 * so their properties and methods are reached by name at run time.
 */
#include "ppwindow.h"

#include "latebound.h"
#include "module.h"
#include "moduleclass.h"
#include "module1.h"
#include "pagelook.h"
#include "ppinspdata.h"
#include "ppobjform.h"
#include "ppprobe.h"
#include "ppsetup.h"
#include "reader.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/commoncontrols.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/screen.h>
#include <forms/site.h>
#include <gdi/color.h>
#include <outside/brantle06/interface/brantle06.h>
#include <outside/gastrow/interface/gastrow.h>
#include <outside/reportprinter/interface/reportprinter.h>
#include <print/printer.h>
#include <registry/registry.h>
#include <vb/error.h>
#include <vb/numtext.h>

#include <cmath>

namespace tmpl {

using namespace reg;

com::Ref<com::IUnknown> placeControlAt(forms::Form& form, const QString& progId, const QString& name, double left,
                                       double top, double width, double height, forms::Control* container)
{
    // The returned reference is the library's object, which has no position here. The form's own
    // control of that name is what gets moved.
    auto control = forms::placeControl<com::IUnknown>(form, progId, name, container);
    form.controlNamed(name)->Move(left, top, width, height);
    return control;
}

// ---------------------------------------------------------------- pages

void PPInfoPage::ClosePage()
{
    // Null unless AttachWindow() was called; such a page just unloads.
    if (m_window)
        m_window->setEnabled(true);
    Unload();
}

void PPInfoPage::designPage(const QString& caption, double width, double height)
{
    Form::setCaption(caption);
    setBackColor(kPageBack);
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setMoveable(false);
    setShowInTaskbar(false);
    // Lets the form see keys before the focused control does, which Form_KeyDown() needs to catch
    // Escape wherever the focus is.
    setKeyPreview(true);
    Move(Left(), Top(), width, height);
}

void PPInfoPage::Form_KeyDown(int& KeyCode, int Shift)
{
    // Escape with Shift, Ctrl or Alt is not taken. On a page with a Cancel button, such as one
    // from addEscapeButton(), the button's Click already leads to ClosePage(), so handling the key
    // here too would close the page twice.
    if (KeyCode != forms::vbKeyEscape || Shift != 0 || cancelButton())
        return;
    // A zero key code marks the key as used, so the focused control does not get it as well.
    KeyCode = 0;
    ClosePage();
}

void PPInfoPage::windowClosing() { ClosePage(); }

com::Ref<com::IUnknown> PPInfoPage::placeWidget(const char* progId, const QString& name, double left, double top,
                                                double width, double height, forms::Control* container)
{
    return placeControlAt(*this, QString::fromLatin1(progId), name, left, top, width, height, container);
}

forms::Label* PPInfoPage::addLabel(const QString& name, const QString& caption, double left, double top,
                                   double width, double height, bool centred)
{
    auto* l = add<forms::Label>(name);
    l->setCaption(caption);
    l->setBackStyle(0);
    l->setForeColor(kNavyText);
    l->setFont(boldFont(QStringLiteral("MS Sans Serif"), 8.25f));
    if (centred)
        l->setAlignment(forms::vbCenter);
    // NaN, the default, means that no width was given; it equals nothing, itself included, so only
    // isnan() can find it. Such a label takes its size from its caption.
    if (std::isnan(width))
        l->setAutoSize(true);
    l->Move(left, top, width, height);
    return l;
}

com::Ref<com::IUnknown> PPInfoPage::addCloseButton(double left, double top)
{
    CmdButton1 = placeWidget(brantle06::kCmdButtonProgId, QStringLiteral("CmdButton1"), left, top, 1860, 525);
    // The widget's type is not known at compile time, so the connection is made by signature text.
    // ClosePage() must therefore stay a slot under exactly this name, or the button stops working
    // without a compile error.
    connect(com::qobjectOf(CmdButton1.get()), SIGNAL(Click()), this, SLOT(ClosePage()));
    return CmdButton1;
}

forms::CommandButton* PPInfoPage::addEscapeButton(const QString& name, const QString& caption, double left,
                                                  double top, double width, double height)
{
    auto* b = add<forms::CommandButton>(name);
    b->setCaption(caption);
    b->setCancel(true);
    b->Move(left, top, width, height);
    connect(b, &forms::Control::Click, this, &PPInfoPage::ClosePage);
    return b;
}

void PPInfoPage::centrePage()
{
    // Uses the page's present size, so designPage() must have set it before. On a screen 28800
    // wide, a page of 8625 gets its left edge at 10087.5.
    Move((forms::Screen.Width() - Width()) / 2, (forms::Screen.Height() - Height()) / 2);
}

void PPInfoPage::Form_Resize()
{
    setTopMost(true);
}

QString PPInfoPage::langText(int id) const
{
    return LangString(m_module.context(), id);
}

void PPInfoPage::setLabelCaption(const QString& name, int id)
{
    // The name must be that of a label on this page, as the control found is cast without a check.
    static_cast<forms::Label*>(controlNamed(name))->setCaption(langText(id));
}

void PPInfoPage::setWidgetCaption(const com::Ref<com::IUnknown>& control, const QString& caption)
{
    letProperty(control, u"Caption", caption);
}

// ---------------------------------------------------------------- window

PPWindow::PPWindow(Module& module) : m_module(module) {}

PPWindow::~PPWindow() = default;

QString PPWindow::StatusBarName() const
{
    return m_module.identity().statusBarName;
}

PPWindow::PrinterSource& PPWindow::printerSource()
{
    // One source serves all windows. It is made at the first call and returned by reference, so a
    // list, current or select function put into it holds for every later call.
    static PrinterSource source{&print::Printers, [] { return print::printer().DeviceName(); }};
    return source;
}

QObject* PPWindow::report() const
{
    return m_report ? com::qobjectOf(m_report.get()) : nullptr;
}

com::Ref<reportprinter::_ReportPrinter> PPWindow::composer() const
{
    return m_report ? m_report.as<reportprinter::_ReportPrinter>() : nullptr;
}

QString PPWindow::boxText(const com::Ref<com::IUnknown>& box)
{
    return vb::CStr(getProperty(box, u"Text"));
}

void PPWindow::setBoxText(const com::Ref<com::IUnknown>& box, const QString& text)
{
    letProperty(box, u"Text", text);
}

void PPWindow::designFrame(double width, double height)
{
    setCaption(QString());
    setControlBox(false);
    setBackColor(gdi::RGB(192, 192, 192));
    setBorderStyle(forms::vbFixedDialog);
    setShowInTaskbar(false);
    setMoveable(false);
    Move(Left(), Top(), width, height);
}

void PPWindow::designPrintTo(forms::Menu* parent)
{
    // A null handler is for entries that do nothing themselves: the submenu's head and the
    // separator line.
    auto menu = [this](const char* name, const char* caption, forms::Menu* under, void (PPWindow::*handler)()) {
        forms::Menu* m = addMenu(QString::fromLatin1(name), QString::fromLatin1(caption), under);
        if (handler)
            connect(m, &forms::Control::Click, this, handler);
        return m;
    };
    mnuPrintTo = menu("mnuPrintTo", "Print To", parent, nullptr);
    mnuPrinters = &addMenuArray(QStringLiteral("mnuPrinters"), mnuPrintTo);
    // Element 0 has to exist from the start: InitPrinters() writes the first printer into it
    // without a test and loads further elements only from 1 up.
    mnuPrinters->add(0)->setCaption(QStringLiteral("Prn1"));
    mnuPrinters->connectAll(&forms::Control::Click, [this](int index) { mnuPrinters_Click(index); });
    mnuSep1 = menu("mnuSep1", "-", mnuPrintTo, nullptr);
    mnuA4 = menu("mnuA4", "A4", mnuPrintTo, &PPWindow::mnuA4_Click);
    mnuLetter = menu("mnuLetter", "Letter", mnuPrintTo, &PPWindow::mnuLetter_Click);
}

void PPWindow::designStatusBar()
{
    StatusBar1 = add<forms::StatusBar>(StatusBarName());
    StatusBar1->setStyle(1);
}

void PPWindow::placeMenuPainter()
{
    Gastrow1 = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(gastrow::kGastrowProgId),
                                                  QStringLiteral("Gastrow1"));
}

void PPWindow::makeReport()
{
    try {
        m_report = com::createInstance<com::IUnknown>(kReportPrinterProgId);
    } catch (const vb::Error&) {
        m_report.reset(); // the print commands then report a failed print
    }
}

void PPWindow::Form_Load()
{
    makeReport();
    InitPrinters();
}

QStringList PPWindow::printMenuItems() const
{
    return {QStringLiteral("mnuPrintGraphics"), QStringLiteral("mnuPrintWhole")};
}

void PPWindow::InitPrinters()
{
    const QList<print::PrinterInfo> printers = printerSource().list();
    const auto enablePrintItems = [this](bool on) {
        // A name with no menu item in this window is passed over.
        for (const QString& name : printMenuItems())
            if (forms::Control* item = controlNamed(name))
                item->setEnabled(on);
    };
    if (printers.isEmpty()) {
        mnuPrintTo->setEnabled(false);
        enablePrintItems(false);
        m_printersPresent = false;
        return;
    }
    mnuPrintTo->setEnabled(true);
    enablePrintItems(true);
    m_printersPresent = true;

    HKEY key = HKEY_NULL;
    // The key is opened for writing as well, because a missing or odd PSize is put right below. If
    // it cannot be opened, A4 is used and nothing is written.
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSettingsRoot, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
        m_paperSize = 0;
    } else {
        const QString size = RegReadString(key, QStringLiteral("PSize"));
        if (size == u"1") {
            m_paperSize = 1;
        } else if (size == u"0") {
            m_paperSize = 0;
        } else {
            // Anything but "0" or "1", an absent value included, becomes A4 and is stored as such.
            m_paperSize = 0;
            RegWriteString(key, QStringLiteral("PSize"), QStringLiteral("0"));
        }
        RegCloseKey(key);
    }

    (*mnuPrinters)(0)->setCaption(printers[0].DeviceName);
    (*mnuPrinters)(0)->setChecked(false);
    for (int k = 1; k < printers.size(); ++k) {
        // Entries from an earlier call are used again, so the menu can be filled more than once
        // without loading the same index twice.
        forms::Menu* entry = mnuPrinters->exists(k) ? (*mnuPrinters)(k) : mnuPrinters->Load(k);
        entry->setChecked(false);
        entry->setCaption(printers[k].DeviceName);
    }
    const QString current = printerSource().current();
    // Stays 0 when the current printer is first or is not in the list, so one entry is always
    // ticked. With A, B and C listed and C current, tick becomes 2; of equal names the last one
    // wins.
    int tick = 0;
    for (int k = 1; k < printers.size(); ++k)
        if (printers[k].DeviceName == current)
            tick = k;
    (*mnuPrinters)(tick)->setChecked(true);

    mnuA4->setChecked(m_paperSize == 0);
    mnuLetter->setChecked(m_paperSize == 1);
    // The menu painter is told last, after captions, ticks and enabled states have changed.
    RefreshMenuBar();
}

void PPWindow::RefreshMenuBar()
{
    // Empty until placeMenuPainter() has run.
    if (Gastrow1)
        com::invoke(vb::Variant(Gastrow1.get()), u"Refresh", com::CallKind::Method);
}

void PPWindow::Form_QueryUnload(int& Cancel, int)
{
    Cancel = 0;
    HKEY key = HKEY_NULL;
    // Creates the key if it is not there yet, unlike the open in InitPrinters(). The paper clicks
    // change only m_paperSize, so this is where the choice is stored.
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, kSettingsRoot, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, &key)
        == ERROR_SUCCESS) {
        RegWriteString(key, QStringLiteral("PSize"), vb::CStr(m_paperSize));
        RegCloseKey(key);
    }
    m_report.reset();
}

void PPWindow::windowClosing()
{
    if (!isLoaded() || !Enabled())
        return;
    // The slots are looked up by name because derived windows declare them. Exit is tried before
    // Back, and the first one found ends the search.
    for (const char* slot : {"mnuExit_Click()", "mnuBack_Click()"})
        if (metaObject()->indexOfMethod(slot) >= 0) {
            vb::quietly([&] {
                // invokeMethod() wants the bare name, so the two brackets are cut off:
                // "mnuExit_Click()" becomes "mnuExit_Click". The direct connection runs the slot
                // before quietly() returns, and so within its reach.
                QMetaObject::invokeMethod(this, QByteArray(slot).chopped(2).constData(), Qt::DirectConnection);
            });
            return;
        }
    if (m_reader)
        vb::quietly([&] { m_reader->CloseModule(); });
}

// ---------------------------------------------------------------- printers and paper

void PPWindow::mnuPrinters_Click(int Index)
{
    if (!mnuPrinters || !mnuPrinters->exists(Index))
        return;
    // The printer is found by its caption, not its index, since the list is read afresh and may
    // differ from the one the menu was filled from.
    const QString name = (*mnuPrinters)(Index)->Caption();
    PrinterSource& source = printerSource();
    for (const print::PrinterInfo& info : source.list()) {
        if (info.DeviceName != name)
            continue;
        try {
            if (source.select)
                source.select(info.DeviceName);
            else
                print::printer().selectDevice(info.DeviceName);
        } catch (const vb::Error&) {
            // A printer that went away since the list was made: the current one stays.
        }
        break;
    }
    // The tick moves whether or not a printer matched.
    for (forms::Control* c : mnuPrinters->elements())
        static_cast<forms::Menu*>(c)->setChecked(false);
    (*mnuPrinters)(Index)->setChecked(true);
}

void PPWindow::mnuA4_Click()
{
    m_paperSize = 0;
    mnuA4->setChecked(true);
    mnuLetter->setChecked(false);
}

void PPWindow::mnuLetter_Click()
{
    m_paperSize = 1;
    mnuA4->setChecked(false);
    mnuLetter->setChecked(true);
}

// ---------------------------------------------------------------- pages of the View menu

std::unique_ptr<PPInfoPage> PPWindow::newPage(PPPage page)
{
    switch (page) {
    case PPPage::Object: return std::make_unique<PPObjForm>(m_module);
    case PPPage::InspData: return std::make_unique<PPInspData>(m_module);
    case PPPage::Instrument: return newInstrumentSheet();
    case PPPage::Probe: return std::make_unique<PPProbe>(m_module);
    case PPPage::Setup: return std::make_unique<PPSetup>(m_module);
    }
    return nullptr;
}

PPInfoPage* PPWindow::page(PPPage which)
{
    auto it = m_pages.find(which);
    // A null from newPage() is kept too, so a page the module does not offer is asked for only
    // once. ClosePage() unloads a page but leaves the object in the map for the next opening.
    if (it == m_pages.end())
        it = m_pages.emplace(which, newPage(which)).first;
    return it->second.get();
}

void PPWindow::ShowInfoPage(PPPage which)
{
    PPInfoPage* p = page(which);
    // Tested before the window is disabled; otherwise it would stay disabled with no page to
    // enable it again.
    if (!p || !m_reader)
        return;
    setEnabled(false);
    p->AttachWindow(*this);
    p->Load();
    // Comes after Load(), because it writes into the page's controls. It runs at each opening, so
    // a page used again is filled anew.
    p->AttachReader(*m_reader);
    p->Show();
}

} // namespace tmpl

#include "moc_ppwindow.cpp"

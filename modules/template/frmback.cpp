#include "frmback.h"

#include "inspector.h"
#include "module.h"
#include "moduleclass.h"
#include "module1.h"
#include "wizardpage.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <com/events.h>
#include <com/picture.h>
#include <forms/commoncontrols.h>
#include <forms/screen.h>
#include <forms/site.h>
#include <forms/timer.h>
#include <instrument/interface/dravik36.h>
#include <outside/brantle06/interface/brantle06.h>

#include <QPainter>

namespace tmpl {

namespace {

// The notifications of the large window the wizard answers.
enum LargeWindowAnswer : int16_t { nmClosed = 100, nmSpecial = 101 };

// The boards the instrument looks for and the instrument it falls back to.
constexpr int32_t kPulserBase = 800;
constexpr int32_t kDigitizerBase = 576;
const QString kSimulation = QStringLiteral("Korin3-5");

thread_local QPointer<frmBack> g_running;

} // namespace

frmBack::frmBack(Module& module, std::unique_ptr<PageFactory> factory) : m_module(module), m_factory(std::move(factory))
{
    if (!m_factory)
        m_factory = m_module.makePageFactory ? m_module.makePageFactory(m_module)
                                             : std::make_unique<PageFactory>(m_module);
}

frmBack::~frmBack()
{
    // The pages go before the window's own members.
    unloadPages();
    m_pages.clear();
}

void frmBack::unloadPages()
{
    m_currentForm = nullptr;
    for (auto& [step, page] : m_pages)
        if (page && page->isLoaded())
            page->Unload();
}

QImage frmBack::SpecialPicture() const
{
    // A navy "I" on light grey: a bar three pixels wide whose ends widen to
    // five and then seven pixels.
    QImage image(15, 15, QImage::Format_RGB888);
    image.fill(QColor(192, 192, 192));
    const QColor navy(0, 0, 128);
    auto row = [&](int y, int width) {
        for (int x = 7 - width / 2; x <= 7 + width / 2; ++x)
            image.setPixelColor(x, y, navy);
    };
    for (int y = 1; y <= 13; ++y)
        row(y, 3);
    row(1, 7);
    row(13, 7);
    row(2, 5);
    row(12, 5);
    return image;
}

void frmBack::design()
{
    setCaption(QString());
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    // Without caption, control box or buttons a fixed dialog has no title
    // bar: the background fills the screen from its top, where the windows
    // in front place what it shows beside them.
    setTitleBar(false);
    setShowInTaskbar(false);
    setBackColor(kPageBack);
    setWindowState(forms::vbMaximized);
    setEnabled(false);

    IColScale1 = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(brantle06::kIColScaleProgId),
                                                    QStringLiteral("IColScale1"));
    // Tall enough for its 13 cells and labels to be read; the on-line window places it beside itself.
    controlNamed(QStringLiteral("IColScale1"))->Move(0, 0, 1455, 5115);
    controlNamed(QStringLiteral("IColScale1"))->setVisible(false);

    ImageList1 = add<forms::ImageList>(QStringLiteral("ImageList1"));
    ImageList1->setImageWidth(15);
    ImageList1->setImageHeight(15);
    ImageList1->Add(SpecialPicture());

    tmrStart = add<forms::Timer>(QStringLiteral("tmrStart"));
    tmrStart->setInterval(100);
    tmrStart->setEnabled(false);
    connect(tmrStart, &forms::Timer::Tick, this, &frmBack::tmrStart_Timer);
    tmrExit = add<forms::Timer>(QStringLiteral("tmrExit"));
    tmrExit->setInterval(20);
    tmrExit->setEnabled(false);
    connect(tmrExit, &forms::Timer::Tick, this, &frmBack::tmrExit_Timer);
}

void frmBack::Form_Load()
{
    ModuleContext& context = m_module.context();
    const ModuleIdentity& id = m_module.identity();
    context.OldWindowProc = 0;
    m_started = false;

    m_appNotifier = com::make<MyNotifier>();
    com::connectEvents(m_appNotifier.get(), this, u"m_appNotifier");
    m_step = wsObject;

    m_dravik = com::createInstance<dravik36::_Instrument>(dravik36::CLSID_Instrument);
    LoadAScanColor(context);
    m_dravik->setAScanColorScheme(context.AScanScheme);
    // The result is not examined: with the boards' own name as the
    // simulation instrument there is always an instrument behind m_dravik.
    m_dravik->Initialize(id.word, vb::Variant(kPulserBase), vb::Variant(kDigitizerBase), vb::Variant(kSimulation));
    m_dravik->SetAppInfo(int16_t(id.appId), id.word);

    myNotify = com::createInstance<dravik36::_PRNotify>(dravik36::CLSID_PRNotify);
    com::connectEvents(com::qobjectOf(myNotify.get()), this, u"myNotify");

    vb::Bool dgs = id.dgsEnabled ? vb::True : vb::False;
    m_dravik->setDGSEnabled(dgs);
    m_dravik->setShowLangButton(vb::False);
    com::Ref<com::IPicture> special = com::makePicture(ImageList1->Picture(1));
    m_dravik->setSpecialPic(special);
}

void frmBack::Form_Resize()
{
    ModuleContext& context = m_module.context();
    if (context.OldWindowProc == 0) {
        setKeptAtBottom(true);
        context.OldWindowProc = hWnd();
    }
    // Only the first Resize opens the wizard: a later one (a change of the
    // screen) must not open a second object page over a running wizard.
    if (!m_started) {
        m_started = true;
        tmrStart->setEnabled(true);
    }
}

void frmBack::tmrStart_Timer()
{
    if (!tmrStart->Enabled())
        return;
    tmrStart->setEnabled(false);
    OpenPage(wsObject);
}

WizardPage* frmBack::ensurePage(int16_t step)
{
    auto it = m_pages.find(step);
    if (it != m_pages.end() && it->second)
        return it->second.get();
    std::unique_ptr<WizardPage> page = m_factory->createPage(step);
    if (!page)
        return nullptr;
    return (m_pages[step] = std::move(page)).get();
}

WizardPage* frmBack::pageOf(int16_t step) const
{
    auto it = m_pages.find(step);
    return it == m_pages.end() ? nullptr : it->second.get();
}

void frmBack::LeavePage(int doEvents)
{
    if (WizardPage* page = m_currentForm) {
        page->Unload();
        m_currentForm = nullptr;
        for (int i = 0; i < doEvents; ++i)
            forms::DoEvents();
        // A page that starts afresh on each visit goes once its events ran.
        for (auto it = m_pages.begin(); it != m_pages.end(); ++it)
            if (it->second.get() == page && !m_factory->keepsPageState(it->first)) {
                it->second.release()->deleteLater();
                m_pages.erase(it);
                break;
            }
    }
}

bool frmBack::OpenPage(int16_t step, int16_t pageStep, const std::function<void()>& afterLoad)
{
    WizardPage* page = ensurePage(pageStep ? pageStep : step);
    if (!page)
        return false;
    page->m_background = this;
    page->Load();
    if (afterLoad)
        afterLoad();
    m_step = step;
    m_currentForm = page;
    using HandOver = WizardPage::InstrumentHandOver;
    HandOver order = page->instrumentHandOver();
    if (order == HandOver::ByStep)
        order = InstrumentHandOverOf(step);
    if (order == HandOver::BeforeNotifier)
        page->m_dravik = m_dravik;
    page->m_appNotifier = m_appNotifier;
    if (order == HandOver::AfterNotifier)
        page->m_dravik = m_dravik;
    if (m_inspector)
        page->AttachInspector(*m_inspector);
    page->Show();
    return true;
}

WizardPage::InstrumentHandOver frmBack::InstrumentHandOverOf(int16_t step) const
{
    using HandOver = WizardPage::InstrumentHandOver;
    switch (step) {
    case wsProbe:
    case wsSetup:
        return HandOver::BeforeNotifier;
    case wsInsp:
        return HandOver::AfterNotifier;
    default:
        return HandOver::None;
    }
}

void frmBack::OpenLargeWindow()
{
    m_dravik->setNotifyObject(myNotify);
    m_dravik->setHotKeyManager(m_inspector ? m_inspector->HKMan() : com::Ref<com::IUnknown>());
    m_dravik->ShowLargeWindow();
}

void frmBack::Go(const Transition& t, int doEvents)
{
    // A step whose page the module does not have leaves everything as it is.
    if (t.target == Transition::Target::Page && !ensurePage(t.page ? t.page : t.step))
        return;
    LeavePage(doEvents);
    auto fire = [&] {
        if (t.fire && m_dravik)
            m_dravik->Fire(*t.fire ? vb::True : vb::False);
    };
    if (!t.fireAfterLoad)
        fire();
    if (t.target == Transition::Target::LargeWindow) {
        // The template's tables keep the step; a module whose large window is
        // a step of its own moves to it.
        m_step = t.step;
        OpenLargeWindow();
        if (t.fireAfterLoad)
            fire();
    } else {
        OpenPage(t.step, t.page, t.fireAfterLoad ? std::function<void()>(fire) : std::function<void()>());
    }
}

std::optional<frmBack::Transition> frmBack::NextStepOf(int16_t step) const
{
    using T = Transition::Target;
    switch (step) {
    case wsObject:
        return Transition{wsInspData, T::Page, {}};
    case wsInspData:
        return Transition{wsInspData, T::LargeWindow, {}};
    case wsProbe:
        return Transition{wsSetup, T::Page, {}};
    case wsSetup:
        return Transition{wsCoupling, T::Page, true};
    case wsCoupling:
        return Transition{wsLocation, T::Page, true};
    case wsLocation:
        return Transition{wsSviw, T::Page, {}};
    case wsSviw:
        return Transition{wsInsp, T::Page, {}};
    default:
        return std::nullopt;
    }
}

std::optional<frmBack::Transition> frmBack::BackStepOf(int16_t step) const
{
    using T = Transition::Target;
    switch (step) {
    case wsInspData:
        return Transition{wsObject, T::Page, {}};
    case wsProbe:
        return Transition{wsProbe, T::LargeWindow, {}};
    case wsSetup:
        return Transition{wsProbe, T::Page, {}};
    case wsCoupling:
        return Transition{wsSetup, T::Page, false};
    case wsLocation:
        return Transition{wsCoupling, T::Page, {}};
    case wsSviw:
        return Transition{wsLocation, T::Page, {}};
    case wsInsp:
        return Transition{wsSviw, T::Page, {}};
    default:
        return std::nullopt;
    }
}

void frmBack::m_appNotifier_NextStep()
{
    if (leavesPageBeforeNextStep(m_step))
        LeavePage();
    if (const auto t = NextStepOf(m_step))
        Go(*t);
}

void frmBack::m_appNotifier_BackStep()
{
    if (const auto t = BackStepOf(m_step))
        Go(*t, m_step == wsInspData ? 2 : 1);
}

bool frmBack::StopsFiringOnAnswer() const
{
    return m_module.identity().answerStopsFiring;
}

void frmBack::LeaveLargeWindow()
{
    if (StopsFiringOnAnswer())
        m_dravik->Fire(vb::False);
    m_dravik->HidePRWindow();
    m_dravik->setHotKeyManager({});
    m_dravik->setNotifyObject({});
}

void frmBack::AnswerClose()
{
    if (!ensurePage(wsInspData))
        return;
    forms::Screen.setMousePointer(forms::vbHourglass);
    LeaveLargeWindow();
    OpenPage(wsInspData);
    forms::Screen.setMousePointer(forms::vbDefault);
}

void frmBack::AnswerSpecial()
{
    if (!ensurePage(wsProbe))
        return;
    LeaveLargeWindow();
    OpenPage(wsProbe);
    forms::Screen.setMousePointer(forms::vbDefault);
}

void frmBack::myNotify_Notification(int16_t NotifyMessage)
{
    // Only while the large window holds the screen: no page is loaded then.
    if (!m_dravik || m_currentForm)
        return;
    if (NotifyMessage == nmClosed)
        AnswerClose();
    else if (NotifyMessage == nmSpecial)
        AnswerSpecial();
}

void frmBack::stopInstrument()
{
    if (m_inspector && ExitWritesNoise())
        m_inspector->OutputNoiseLevel(0);
    if (m_dravik)
        m_dravik->Fire(vb::False);
    m_dravik.reset();
}

void frmBack::releasePages()
{
    // The pages that held the instrument let it go as well.
    for (auto& [step, page] : m_pages)
        if (page)
            page->m_dravik.reset();
}

void frmBack::m_appNotifier_ExitApp()
{
    stopInstrument();
    LeavePage();
    releasePages();
    ModuleContext& context = m_module.context();
    if (context.OldWindowProc != 0) {
        setKeptAtBottom(false);
        context.OldWindowProc = 0;
    }
    tmrExit->setEnabled(true);
}

void frmBack::tmrExit_Timer()
{
    if (!tmrExit->Enabled())
        return;
    tmrExit->setEnabled(false);
    Unload();
    if (m_deleteOnUnload)
        deleteLater();
}

void frmBack::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // A wizard that ShowWizard made goes with its unload, as after Exit,
    // whoever unloads it (the host, a script, the application's end).
    if (m_deleteOnUnload)
        deleteLater();
    if (m_appNotifier)
        QObject::disconnect(m_appNotifier.get(), nullptr, this, nullptr);
    m_appNotifier.reset();
    if (myNotify)
        QObject::disconnect(com::qobjectOf(myNotify.get()), nullptr, this, nullptr);
    // Closed other than by Exit (by the host, or as the application ends):
    // the instrument stops and goes as after Exit, its windows with it, so
    // that nothing of the module goes on acquiring.
    if (m_dravik) {
        m_dravik->HidePRWindow();
        m_dravik->setHotKeyManager({});
        m_dravik->setNotifyObject({});
        stopInstrument();
    }
    // Every page it opened goes as well, whatever the step, while the
    // Inspector the pages write back to still stands.
    unloadPages();
    releasePages();
    if (m_inspector)
        m_inspector->CloseModule();
    m_inspector.reset();
    QueryUnloadHook();
    Cancel = 0;
}

void OpenWizard(Inspector& inspector, frmBack* back)
{
    back->Load();
    back->m_inspector = com::Ref<Inspector>(&inspector);
    back->m_deleteOnUnload = true;
    g_running = back;
    back->Show();
}

void ShowWizard(Inspector& inspector)
{
    OpenWizard(inspector, new frmBack(inspector.module()));
}

frmBack* runningWizard()
{
    return g_running;
}

} // namespace tmpl

#include "moc_frmback.cpp"

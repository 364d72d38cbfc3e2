// The instrument library as a module uses it: created by class id through the
// registered libraries, initialised on the simulated boards (or on none),
// shown, adjusted, read, frozen, saved, printed and released.
#include "boards.h"
#include "e2e.h"
#include "testsupport/pdf.h"

#include <controls/ascan/interface/pirel35.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/msgbox.h>
#include <forms/testing.h>
#include <instrument/interface/dravik36.h>
#include <ports/bus.h>
#include <ports/scripted.h>
#include <ports/simulation.h>
#include <print/printers.h>
#include <print/printer.h>
#include <registry/registry.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <com/dispatch.h>
#include <com/events.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using dravik36::_Instrument;
using dravik36::_PRNotify;

const QString kModuleWord = QStringLiteral("E2E");
const QString kSettingsKey = QStringLiteral("Software\\Sorvik2006\\E2E");

template <typename T>
T* findShown(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            if (T* found = w->findChild<T*>(name))
                return found;
    return nullptr;
}

// The form whose window is shown (the large panel).
forms::Form* shownForm()
{
    for (forms::Form* f : forms::Forms())
        if (f->isLoaded() && f->window() && f->window()->isVisible())
            return f;
    return nullptr;
}

// One press of a row's up or down arrow on the panel, as the operator gives it.
void pressRowArrow(forms::Form& panel, int row, bool up)
{
    forms::Control* arrows = panel.controlNamed(QStringLiteral("IParamControl%1").arg(row));
    ASSERT_NE(arrows, nullptr);
    ASSERT_NE(arrows->widget(), nullptr);
    const QWidget* w = arrows->widget();
    const QPoint at(up ? w->width() - 4 : 4, w->height() / 2);
    forms::test::mouseDown(*arrows, at);
    forms::test::mouseUp(*arrows, at);
}

template <typename T>
T* control(forms::Form& f, const QString& name)
{
    return dynamic_cast<T*>(f.controlNamed(name));
}

// The strongest value after the initial pulse, and where it is.
std::pair<int, int16_t> strongestEcho(const vb::Array<int16_t>& v)
{
    int at = v.lbound() + 20;
    for (int i = at; i <= v.ubound(); ++i)
        if (v(i) > v(at))
            at = i;
    return {at - v.lbound(), v(at)};
}

class EndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(e2e::registerInstrumentLibraries()); }

    EndToEnd()
    {
        reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsKey);
        previous_ = forms::setMessageResponder(boxes_);
    }
    ~EndToEnd() override
    {
        forms::setMessageResponder(previous_);
        reg::RegDeleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsKey);
    }

    static com::Ref<_Instrument> create()
    {
        return com::createInstance<_Instrument>(dravik36::CLSID_Instrument);
    }

    std::shared_ptr<forms::test::MessageBoxes> boxes_ = std::make_shared<forms::test::MessageBoxes>();
    std::shared_ptr<forms::MessageResponder> previous_;
};

TEST_F(EndToEnd, MainPathOnTheSimulatedBoards)
{
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    print::printer().selectDevice(print::kPdfPrinter);
    QDir(print::outputFolder()).removeRecursively();

    auto instrument = create();
    ASSERT_TRUE(instrument);
    ASSERT_EQ(instrument->Initialize(kModuleWord, vb::Variant::missing(), vb::Variant::missing(),
                                     vb::Variant::missing()),
              0);
    EXPECT_EQ(instrument->InstrumentName(), QStringLiteral("Korin3-5"));
    instrument->setAScanColorScheme(0);
    instrument->SetAppInfo(1, QStringLiteral("Results"));

    auto notify = com::createInstance<_PRNotify>(dravik36::CLSID_PRNotify);
    ASSERT_TRUE(notify);
    std::vector<int> codes;
    com::EventSink sink;
    ASSERT_TRUE(sink.connect(com::qobjectOf(notify.get()), u"Notification",
                             [&codes](std::span<const vb::Variant> args) { codes.push_back(vb::CInt(args[0])); }));
    instrument->setNotifyObject(notify);

    instrument->ShowLargeWindow();
    QWidget* panel = e2e::shownTopLevel();
    ASSERT_NE(panel, nullptr) << "the large panel is shown";

    // Gain through the interface, then one step from the panel's own control.
    auto gain = instrument->Gain();
    gain->setValue(20);
    e2e::runFor(400);
    vb::Array<int16_t> values(0, 399);
    ASSERT_EQ(instrument->GetValues(values), 400);
    const auto [lowAt, low] = strongestEcho(values);

    // The rest of the way from the panel's own arrows, one press at a time.
    forms::Form* form = shownForm();
    ASSERT_NE(form, nullptr);
    for (int presses = 0; gain->Value() < 32 && presses < 100; ++presses)
        pressRowArrow(*form, 1, true);
    EXPECT_FLOAT_EQ(gain->Value(), 32);
    e2e::runFor(400);
    ASSERT_EQ(instrument->GetValues(values), 400);
    const auto [highAt, high] = strongestEcho(values);
    EXPECT_NEAR(highAt, lowAt, 2) << "the back wall stays where it is";
    EXPECT_GT(high, low) << "12 dB more gain lifts the echo";
    pressRowArrow(*form, 1, false);
    EXPECT_LT(gain->Value(), 32);
    pressRowArrow(*form, 1, true);
    EXPECT_FLOAT_EQ(gain->Value(), 32);

    // Range from the panel's second row, then exactly through the interface.
    const float range = instrument->Range()->Value();
    pressRowArrow(*form, 2, true);
    EXPECT_GT(instrument->Range()->Value(), range);
    instrument->Range()->setValue(50);
    e2e::runFor(300);
    ASSERT_EQ(instrument->GetValues(values), 400);
    const int wall = strongestEcho(values).first;
    const float wallMm = wall * 50.0f / 399;
    // Gate A around the back-wall echo: placed through the interface, switched
    // on from its page of the panel, its start stepped there and back.
    instrument->SetGate(0, std::max(1.0f, wallMm - 4), 8);
    auto* right = findShown<QAbstractButton>(QStringLiteral("CmdMenuRight"));
    ASSERT_NE(right, nullptr);
    auto* firingLevel = form->controlNamed(QStringLiteral("CmdAmp"));
    ASSERT_NE(firingLevel, nullptr);
    EXPECT_FALSE(firingLevel->Visible());
    right->click(); // the pulser page
    EXPECT_TRUE(firingLevel->Visible()) << "the firing-level button belongs to the pulser page";
    right->click();
    right->click(); // the gate A page
    EXPECT_FALSE(firingLevel->Visible());
    EXPECT_FLOAT_EQ(instrument->ASwitch()->Value(), 0);
    pressRowArrow(*form, 2, true);
    EXPECT_FLOAT_EQ(instrument->ASwitch()->Value(), 1);
    const float start = instrument->AStart()->Value();
    pressRowArrow(*form, 3, true);
    EXPECT_GT(instrument->AStart()->Value(), start);
    pressRowArrow(*form, 3, false);
    EXPECT_FLOAT_EQ(instrument->AStart()->Value(), start);
    e2e::runFor(300);

    float path = -1;
    EXPECT_EQ(instrument->GetMeasurement(2, path), 0) << "s(A) is valid on the back wall";
    EXPECT_NEAR(path, wallMm, 2.0f);
    vb::Array<float> peaks(0, 15);
    EXPECT_GE(instrument->FindAllPeaks(0, 0, 0, peaks), 1);

    // Freeze from the panel's button, then back to live.
    auto* freeze = findShown<QAbstractButton>(QStringLiteral("CmdFreeze"));
    ASSERT_NE(freeze, nullptr);
    freeze->click();
    EXPECT_TRUE(instrument->IsFreezed());
    vb::Array<int16_t> frozen(0, 399);
    instrument->GetValues(frozen);
    e2e::runFor(200);
    instrument->GetValues(values);
    EXPECT_TRUE(std::equal(values.begin(), values.end(), frozen.begin())) << "a frozen trace stays";
    // Rectified display: frozen, then peak hold (live, drawing the peaks), then live.
    freeze->click();
    EXPECT_FALSE(instrument->IsFreezed());
    freeze->click(); // peak hold ends: live again
    e2e::runFor(100);
    EXPECT_FALSE(instrument->IsFreezed());

    if (const QByteArray dir = qgetenv("SORVIK_GRAB_DIR"); !dir.isEmpty())
        panel->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("instrument-large-panel.png")));

    // Save the settings through the panel's save dialog, change them, and
    // open the file again through the open dialog.
    {
        forms::test::ModalForms dialogs; // the save and open dialogs, in order
        QString saved;
        dialogs.whenModal([&saved](forms::Form& save) {
            auto* name = control<forms::TextBox>(save, QStringLiteral("edt1152"));
            auto* ok = control<forms::CommandButton>(save, QStringLiteral("cmdOK"));
            ASSERT_TRUE(name && ok);
            saved = name->Text(); // the proposed name
            forms::test::click(*ok);
        });
        auto* saveButton = findShown<QAbstractButton>(QStringLiteral("CmdSave"));
        ASSERT_NE(saveButton, nullptr);
        saveButton->click();
        ASSERT_EQ(dialogs.pending(), 0u);
        EXPECT_TRUE(saved.startsWith(QStringLiteral("DV")) && saved.endsWith(QStringLiteral(".par"), Qt::CaseInsensitive))
            << saved.toStdString();

        gain->setValue(12);
        instrument->Range()->setValue(80);
        dialogs.whenModal([&saved](forms::Form& open) {
            auto* files = control<forms::ListBox>(open, QStringLiteral("lstFiles"));
            auto* name = control<forms::TextBox>(open, QStringLiteral("edt1152"));
            auto* ok = control<forms::CommandButton>(open, QStringLiteral("cmdOK"));
            ASSERT_TRUE(files && name && ok);
            QStringList listed;
            for (int i = 0; i < files->ListCount(); ++i)
                listed << files->List(i);
            EXPECT_TRUE(listed.contains(saved)) << listed.join(u',').toStdString();
            name->setText(saved);
            forms::test::click(*ok);
        });
        auto* openButton = findShown<QAbstractButton>(QStringLiteral("CmdOpen"));
        ASSERT_NE(openButton, nullptr);
        openButton->click();
        ASSERT_EQ(dialogs.pending(), 0u);
        EXPECT_FLOAT_EQ(gain->Value(), 32);
        EXPECT_FLOAT_EQ(instrument->Range()->Value(), 50);
        EXPECT_FLOAT_EQ(instrument->ASwitch()->Value(), 1);
        e2e::runFor(300);
        path = -1;
        EXPECT_EQ(instrument->GetMeasurement(2, path), 0) << "the reopened gate finds the back wall again";
        EXPECT_NEAR(path, wallMm, 2.0f);
        // The file's trace is shown frozen, and the freeze button says so; its cycle (peak freeze, then live)
        // brings the live A-scan back.
        EXPECT_TRUE(instrument->IsFreezed());
        EXPECT_EQ(freeze->text(), QStringLiteral("&FrzPeak"));
        freeze->click();
        EXPECT_EQ(freeze->text(), QStringLiteral("Un&Freeze"));
        freeze->click();
        EXPECT_EQ(freeze->text(), QStringLiteral("&Freeze"));
        EXPECT_FALSE(instrument->IsFreezed());
        e2e::runFor(300);
        ASSERT_EQ(instrument->GetValues(values), 400);
        const int before = strongestEcho(values).second;
        gain->setValue(gain->Value() - 12);
        e2e::runFor(300);
        ASSERT_EQ(instrument->GetValues(values), 400);
        EXPECT_LT(strongestEcho(values).second, before) << "less gain lowers the live echo";
        gain->setValue(gain->Value() + 12);
    }

    // Print to the PDF printer.
    instrument->PrintResults();
    const QStringList pdfs = QDir(print::outputFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    EXPECT_EQ(pdfs.size(), 1);

    // The operator closes the panel with its exit button: settings saved, the host told (100).
    auto* exit = findShown<QAbstractButton>(QStringLiteral("CmdExit"));
    ASSERT_NE(exit, nullptr);
    exit->click();
    e2e::runFor(100);
    EXPECT_EQ(codes, std::vector<int>{100});
    EXPECT_EQ(e2e::shownTopLevel(), nullptr);

    instrument->ShowSmallWindow(0, 0, vb::Variant::missing());
    e2e::runFor(300);
    ASSERT_EQ(instrument->GetValues(values), 400);
    EXPECT_GT(strongestEcho(values).second, 100) << "the small window shows the echo too";
    instrument->HidePRWindow();
    instrument->setNotifyObject(nullptr);
    instrument.reset();
    EXPECT_TRUE(boxes_->shown().empty());

    auto again = create();
    ASSERT_EQ(again->Initialize(kModuleWord, vb::Variant::missing(), vb::Variant::missing(), vb::Variant::missing()), 0);
    again->InitializeFromRegistry(vb::Variant::missing());
    EXPECT_FLOAT_EQ(again->Gain()->Value(), 32);
    // The digitizer's settings come back when a window attaches its A-scan control.
    again->ShowSmallWindow(0, 0, vb::Variant::missing());
    EXPECT_FLOAT_EQ(again->Range()->Value(), 50);
    again->HidePRWindow();
}

// The columns of the longest run of one colour on any row of a picture: a
// gate's bar on the screen's A-scan. {-1, -1} when the colour is absent.
std::pair<int, int> longestRun(const QImage& image, QRgb colour)
{
    std::pair<int, int> best{-1, -1};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != colour)
                continue;
            int end = x;
            while (end + 1 < image.width() && image.pixel(end + 1, y) == colour)
                ++end;
            if (end - x > best.second - best.first)
                best = {x, end};
            x = end;
        }
    return best;
}

// The longest run of inked pixels on the rows (grey levels) around a printed line: a gate's
// line with its letter box. {-1, -1} when there is none.
std::pair<int, int> inkedRun(const QImage& page, int row)
{
    std::pair<int, int> best{-1, -1};
    for (int y = row - 1; y <= row + 1; ++y)
        for (int x = 0; x < page.width(); ++x) {
            const uchar* line = page.constScanLine(y);
            if (line[x] > 240)
                continue;
            int end = x;
            while (end + 1 < page.width() && line[end + 1] <= 240)
                ++end;
            if (end - x > best.second - best.first)
                best = {x, end};
            x = end;
        }
    return best;
}

// The printed A-scan frame (150 x 75 mm) on a page (grey levels), in pixels: its left and
// right edges (the longest lines down the page) and its top (the first long
// line across it).
struct PrintedFrame {
    int left = -1, right = -1, top = -1;
    double pxPerMm() const { return (right - left) / 150.0; }
    double xMm(double px) const { return 20 + (px - left) / pxPerMm(); }
    int rowAtMm(double y) const { return int(std::lround(top + (y - 40) * pxPerMm())); }
};

PrintedFrame printedFrame(const QImage& page)
{
    std::vector<int> down(size_t(page.width())), across(size_t(page.height()));
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.constScanLine(y)[x] < 200) {
                ++down[size_t(x)];
                ++across[size_t(y)];
            }
    PrintedFrame f;
    const int tallest = *std::max_element(down.begin(), down.end());
    for (int x = 0; x < page.width(); ++x)
        if (down[size_t(x)] >= tallest * 8 / 10) {
            if (f.left < 0)
                f.left = x;
            f.right = x;
        }
    for (int y = 0; y < page.height() && f.top < 0; ++y)
        if (across[size_t(y)] >= (f.right - f.left) * 8 / 10)
            f.top = y;
    return f;
}

TEST_F(EndToEnd, PrintedGatesLieWhereTheScreensGatesLie)
{
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    print::Printer& pdf = print::printer();
    pdf.selectDevice(print::kPdfPrinter);
    auto instrument = create();
    ASSERT_EQ(instrument->Initialize(kModuleWord, vb::Variant::missing(), vb::Variant::missing(),
                                     vb::Variant::missing()),
              0);
    instrument->setAScanColorScheme(0);
    instrument->ShowLargeWindow();
    forms::Form* panel = shownForm();
    ASSERT_NE(panel, nullptr);
    forms::Control* ascan = panel->controlNamed(QStringLiteral("Pirel35"));
    ASSERT_NE(ascan, nullptr);

    // Gate B (its own colour on the screen) over a quiet stretch of a low trace.
    instrument->Gain()->setValue(0);
    instrument->Range()->setValue(50);
    instrument->USVelocity()->setValue(5920);
    instrument->ASwitch()->setValue(0);
    instrument->BSwitch()->setValue(1);
    instrument->BThreshold()->setValue(45);
    instrument->SetGate(1, 20, 10);
    // The screen's 400 trace columns across the print's 150 mm frame.
    constexpr double kDpi = 200, kColumn = 150.0 / 400;
    struct Case {
        float probeDelay, displayDelay;
    };
    // Within one screen column on the print. The modules set both delays to the
    // probe's; a probe delay alone moves the gate right.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{5, 5}, Case{5, 0}}) {
        SCOPED_TRACE(QStringLiteral("probe delay %1 µs, display delay %2 µs").arg(c.probeDelay).arg(c.displayDelay)
                         .toStdString());
        instrument->ProbeDelay()->setValue(c.probeDelay);
        instrument->DisplayDelay()->setValue(c.displayDelay);
        e2e::runFor(200);
        const auto [s, e] = longestRun(forms::test::grab(*ascan), qRgb(64, 64, 255));
        ASSERT_GE(s, 0) << "gate B on the screen";
        // The left edge of screen column c on the print: the bar covers columns s to e.
        const auto printedAt = [](int c) { return 20 + c * kColumn; };

        QDir(print::outputFolder()).removeRecursively();
        instrument->PrintResults();
        const QImage page =
            testsupport::pdfFirstPage(testsupport::onlyPdf(), kDpi, 140).convertToFormat(QImage::Format_Grayscale8);
        if (page.isNull())
            GTEST_SKIP() << "pdftoppm is not installed (tools/deps installs it)";
        // The gate's line on the printed frame (20..170 mm across, 40..115 mm down): 45 % lies at 81.25 mm.
        const PrintedFrame frame = printedFrame(page);
        ASSERT_NEAR(frame.pxPerMm(), kDpi / 25.4, 0.1) << "the frame is 150 mm wide";
        const auto [ps, pe] = inkedRun(page, frame.rowAtMm(81.25));
        ASSERT_GE(ps, 0) << "gate B on the print";
        EXPECT_NEAR(frame.xMm(ps + 0.5), printedAt(s), kColumn) << "start: screen column " << s;
        EXPECT_NEAR(frame.xMm(pe + 0.5), printedAt(e + 1), kColumn) << "end: screen column " << e;
    }
    instrument->HidePRWindow();
}

TEST_F(EndToEnd, SimulationInstrumentWithoutBoards)
{
    ports::ScopedBus bus(std::make_unique<ports::ScriptedBackend>());
    auto instrument = create();
    ASSERT_EQ(instrument->Initialize(kModuleWord, vb::Variant::missing(), vb::Variant::missing(),
                                     vb::Variant(QStringLiteral("Korin3-5"))),
              -32768);
    EXPECT_EQ(instrument->InstrumentName(), QStringLiteral("Korin3-5 (Simulation)"));
    print::printer().selectDevice(print::kPdfPrinter);
    QDir(print::outputFolder()).removeRecursively();
    instrument->ShowLargeWindow();
    EXPECT_NE(e2e::shownTopLevel(), nullptr);
    instrument->Gain()->setValue(25);
    EXPECT_FLOAT_EQ(instrument->Gain()->Value(), 25);
    forms::Form* form = shownForm();
    ASSERT_NE(form, nullptr);
    pressRowArrow(*form, 1, true);
    EXPECT_GT(instrument->Gain()->Value(), 25) << "the panel works without boards";
    e2e::runFor(100);
    vb::Array<int16_t> values(0, 399);
    EXPECT_EQ(instrument->GetValues(values), 400);
    instrument->PrintResults();
    EXPECT_EQ(QDir(print::outputFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);
    instrument->HidePRWindow();
    EXPECT_EQ(e2e::shownTopLevel(), nullptr);
    instrument->ShowSmallWindow(0, 0, vb::Variant::missing());
    EXPECT_NE(e2e::shownTopLevel(), nullptr);
    instrument->HidePRWindow();
    EXPECT_EQ(e2e::shownTopLevel(), nullptr);
    EXPECT_TRUE(boxes_->shown().empty());
}

TEST_F(EndToEnd, TheTryOutSaysWhichBoardsAnswer)
{
    struct Case { const char* backend; const char* simulation; int16_t result; const char* said; } cases[] = {
        {"sim", "", 0, "pulser-receiver and digitizer answer on the simulated boards"},
        {"absent", "Korin3-5", -32768, "no board answers on no boards (absent backend): simulation instrument"},
        {"absent", "none", -1, "no board answers on no boards (absent backend): no instrument (-1)"},
    };
    for (const Case& c : cases) {
        ports::ScopedBus bus(ports::openBackend(QString::fromLatin1(c.backend)));
        auto instrument = create();
        const vb::Variant simulation =
            *c.simulation ? vb::Variant(QString::fromLatin1(c.simulation)) : vb::Variant::missing();
        const int16_t result =
            instrument->Initialize(kModuleWord, vb::Variant::missing(), vb::Variant::missing(), simulation);
        EXPECT_EQ(result, c.result) << c.backend;
        EXPECT_EQ(e2e::boardsAnswer(result, ports::bus().backend().name()), QString::fromLatin1(c.said));
    }
    EXPECT_EQ(e2e::boardsAnswer(0, QStringLiteral("hw")),
              QStringLiteral("pulser-receiver and digitizer answer on the hardware boards"));
}

TEST_F(EndToEnd, NoInstrument)
{
    ports::ScopedBus bus(std::make_unique<ports::ScriptedBackend>());
    auto instrument = create();
    ASSERT_EQ(instrument->Initialize(kModuleWord, vb::Variant::missing(), vb::Variant::missing(),
                                     vb::Variant(QStringLiteral("none"))),
              -1);
    try {
        instrument->ShowLargeWindow();
        ADD_FAILURE() << "a member without a driver fails";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 91);
    }
    vb::Array<float> peaks(0, 15);
    EXPECT_EQ(instrument->FindAllPeaks(0, 0, 0, peaks), 0);
    instrument->ShowHidePR(vb::True); // does nothing
    EXPECT_EQ(e2e::shownTopLevel(), nullptr);
}

} // namespace

// Every window of every module, shown as the module shows it from the host
// shell (each wizard step on F8, the instrument's panel, the post-processing
// window of the scan the walk saved and the pages and dialogs its menus and
// the map's tool panels open, that window again after each menu entry with a
// point taken in its image, so that the read-outs a tool writes are seen; on
// a desktop the simulated probe's window as the host shows it), the encoder
// applet's dialogs and the host's own list, checked for text that does not
// fit (a title too, against the manager's title bar), controls on each other,
// windows without a caption and separators shown as text. The checker itself
// is tried first on a small form with one fault of each kind.
#include "layoutcheck.h"
#include "modulewalk.h"

#include "hostshell.h"
#include "hostwindow.h"
#include "storedinspection.h"
#include "testsupport/buildfiles.h"
#include "testsupport/display.h"
#include "testsupport/install.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <com/picture.h>
#include <cpl/cpl.h>
#include <forms/controlbase.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/menu.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/site.h>
#include <forms/testing.h>
#include <gdi/textcapture.h>
#include <outside/brantle06/interface/brantle06.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <registry/key.h>
#include <system/clock.h>
#include <system/folders.h>
#include <system/paths.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using layoutcheck::Finding;
using modulewalk::kModules;
using modulewalk::ModuleWalk;

std::string listed(const std::vector<Finding>& findings)
{
    std::string s;
    for (const Finding& f : findings)
        s += "\n  " + f.text().toStdString();
    return s;
}

bool has(const std::vector<Finding>& findings, const char* what, const char* control, const char* detail = "")
{
    for (const Finding& f : findings)
        if (f.what == QLatin1String(what) && f.control.contains(QLatin1String(control))
            && f.detail.contains(QLatin1String(detail)))
            return true;
    return false;
}

// A control that draws a legend of its own, in a box of the width given.
class Legend : public forms::ControlBase {
public:
    Legend(forms::Form& form, const QString& name, forms::Control* container) : ControlBase(form, name, container) {}
    int box = 0;

protected:
    void OnDraw(QPainter& p, const QRect& bounds) override
    {
        p.fillRect(bounds, Qt::white);
        p.drawText(QRect(2, 2, box, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("<= 13.5 mm"));
    }
};

// 120 x 20 px of a sketch with a caption lettered at its left.
QImage lettering(const QString& caption)
{
    QImage blank(120, 20, QImage::Format_RGB32);
    blank.fill(Qt::white);
    return gdi::lettered(blank, [&caption](QPainter& p) {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(11);
        p.setFont(f);
        p.drawText(QPointF(4, 14), caption);
    });
}

class Faulty : public forms::Form {
    Q_OBJECT
public:
    // A panel of instructions the form paints itself, running past its
    // right edge.
    std::vector<ShownPicture> shownPictures() const override
    {
        const QImage panel = lettering(QStringLiteral("Place it at the zero point"));
        return {{panel, QRect(QPoint(230, 150), panel.size())}};
    }

protected:
    void design() override
    {
        Move(0, 0, 4500, 4200);
        auto* narrow = add<forms::Label>(QStringLiteral("lblNarrow"));
        narrow->setCaption(QStringLiteral("Relative L-Coordinate of UT Probe"));
        narrow->Move(120, 120, 900, 255);
        auto* fits = add<forms::Label>(QStringLiteral("lblFits"));
        fits->setCaption(QStringLiteral("mm"));
        fits->Move(120, 480, 900, 255);
        auto* wrapped = add<forms::Label>(QStringLiteral("lblWrapped"));
        wrapped->setWordWrap(true);
        wrapped->setCaption(QStringLiteral("three lines of words in a box of one"));
        wrapped->Move(120, 840, 900, 255);
        auto* cut = add<forms::CommandButton>(QStringLiteral("cmdCut"));
        cut->setCaption(QStringLiteral("Exit"));
        cut->Move(4400, 1200, 1200, 495); // runs off the window's right edge
        auto* under = add<forms::CommandButton>(QStringLiteral("cmdUnder"));
        under->setCaption(QStringLiteral("OK"));
        under->Move(1500, 1800, 1200, 495);
        auto* over = add<forms::CommandButton>(QStringLiteral("cmdOver"));
        over->setCaption(QStringLiteral("No"));
        over->Move(2400, 1900, 1200, 495);
        // A read-out shown over an empty one of its row hides nothing.
        auto* blank = add<forms::Label>(QStringLiteral("lblBlank"));
        blank->setCaption({});
        blank->Move(120, 2400, 1500, 255);
        auto* onBlank = add<forms::Label>(QStringLiteral("lblOnBlank"));
        onBlank->setCaption(QStringLiteral("on an empty one"));
        onBlank->Move(120, 2400, 1500, 255);
        auto* legend = add<Legend>(QStringLiteral("ctlNarrowLegend"));
        legend->box = 30;
        legend->Move(2800, 120, 1500, 300);
        auto* roomy = add<Legend>(QStringLiteral("ctlLegend"));
        roomy->box = 90;
        roomy->Move(2800, 480, 1500, 300);
        // A sketch whose lettering runs past the picture box it is shown in,
        // and the same in a fixed picture of the widget library.
        auto* sketch = add<forms::PictureBox>(QStringLiteral("picSketch"));
        sketch->Move(120, 3000, 900, 300);
        sketch->setPicture(lettering(QStringLiteral("Weld Thick (WT)")));
        auto fixed = forms::placeControl<brantle06::_TTPic>(*this, QString::fromLatin1(brantle06::kTTPicProgId),
                                                             QStringLiteral("ttpSketch"));
        controlNamed(QStringLiteral("ttpSketch"))->Move(120, 3420, 900, 300);
        fixed->setPicture(com::makePicture(lettering(QStringLiteral("Weld Width (WW)"))));
        // A read-out printed under a label placed on it.
        auto* readout = add<forms::PictureBox>(QStringLiteral("picReadout"));
        readout->Move(1200, 3000, 1500, 300);
        readout->setAutoRedraw(true);
        readout->Print(QStringLiteral("12.5 mm"));
        auto* onReadout = add<forms::Label>(QStringLiteral("lblOnReadout"), readout);
        onReadout->setCaption(QStringLiteral("Thickness"));
        onReadout->Move(0, 0, 1200, 255);
        // A widget button's caption under its picture, where the button
        // leaves it too little height; options and check boxes too short
        // for their mark.
        auto root = forms::placeControl<brantle06::_CmdButton>(
            *this, QString::fromLatin1(brantle06::kCmdButtonProgId), QStringLiteral("cmdRoot"));
        controlNamed(QStringLiteral("cmdRoot"))->Move(2850, 3000, 1200, 495);
        root->setCaption(QStringLiteral("Root"));
        QImage icon(60, 24, QImage::Format_RGB32);
        icon.fill(Qt::darkGray);
        root->setPicture(com::makePicture(icon));
        auto* option = add<forms::OptionButton>(QStringLiteral("optShort"));
        option->setCaption(QStringLiteral("Side"));
        option->Move(1200, 3420, 1200, 195);
        // A check box whose frame cuts its foot off.
        auto* frame = add<forms::Frame>(QStringLiteral("fraCut"));
        frame->setCaption({});
        frame->Move(2850, 3600, 1500, 450);
        auto* footless = add<forms::CheckBox>(QStringLiteral("chkCut"), frame);
        footless->setCaption(QStringLiteral("Above"));
        footless->Move(60, 240, 1200, 255);
        auto* file = addMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
        addMenu(QStringLiteral("mnuOpen"), QStringLiteral("&Open"), file);
        addMenu(QStringLiteral("mnuSep"), QStringLiteral("-"), file);
        addMenu(QStringLiteral("mnuExit"), QStringLiteral("E&xit"), file);
    }
};

TEST(LayoutCheck, FindsEachKindOfFaultOnAFormAndNothingOnWhatFits)
{
    ASSERT_EQ(com::registerLibrary(testsupport::builtLibrary(u"Brantle06.so")), com::S_OK);
    Faulty form;
    form.Show();
    QCoreApplication::processEvents();
    const auto found = layoutcheck::check(form);
    EXPECT_TRUE(has(found, "clipped", "lblNarrow")) << listed(found);
    EXPECT_TRUE(has(found, "clipped", "lblWrapped")) << listed(found);
    EXPECT_TRUE(has(found, "clipped", "cmdCut")) << listed(found);
    EXPECT_TRUE(has(found, "overlap", "cmdUnder/cmdOver")) << listed(found);
    EXPECT_FALSE(has(found, "overlap", "lblBlank")) << listed(found);
    EXPECT_FALSE(has(found, "clipped", "lblFits")) << listed(found);
    EXPECT_FALSE(has(found, "clipped", "cmdUnder")) << listed(found);
    EXPECT_TRUE(has(found, "clipped", "ctlNarrowLegend")) << listed(found);
    EXPECT_FALSE(has(found, "clipped", "ctlLegend")) << listed(found);
    EXPECT_TRUE(has(found, "clipped", "picSketch")) << listed(found);
    EXPECT_TRUE(has(found, "clipped", "ttpSketch")) << listed(found);
    EXPECT_TRUE(has(found, "covered", "picReadout/lblOnReadout")) << listed(found);
    EXPECT_TRUE(has(found, "clipped", "cmdRoot")) << listed(found);
    EXPECT_FALSE(has(found, "clipped", "optShort")) << listed(found);
    EXPECT_TRUE(has(found, "clipped", "", "paints \"Place it at the zero point\"")) << listed(found);
    EXPECT_TRUE(has(found, "clipped", "chkCut", "mark")) << listed(found);
    // The form set no caption of its own; its separator is a line, not a "-".
    EXPECT_TRUE(has(found, "no caption", "")) << listed(found);
    EXPECT_FALSE(has(found, "separator", "")) << listed(found);

    form.setCaption(QStringLiteral("A faulty window"));
    EXPECT_FALSE(has(layoutcheck::check(form), "no caption", ""));
    EXPECT_FALSE(has(layoutcheck::check(form), "title", ""));
    // A caption longer than the title bar leaves it between the buttons.
    form.setCaption(QStringLiteral("A faulty window whose caption runs on past its buttons"));
    EXPECT_TRUE(has(layoutcheck::check(form), "title", ""));

    // A window shown beside it over its read-out hides that from the
    // operator working in it; the one on top, when in use, hides nothing.
    forms::Form between;
    between.setCaption(QStringLiteral("Between"));
    between.Move(form.Left() + form.Width() + 600, form.Top(), 1500, 600); // clear of the form
    between.Show();
    forms::Form beside;
    beside.setCaption(QStringLiteral("Beside"));
    beside.Move(form.Left() + 60, form.Top() + 700, 1500, 600); // below the menu bar, over the second label
    beside.Show();
    // On a desktop, placed and framed by the window manager first.
    testsupport::waitUntilPainted(between.window());
    testsupport::waitUntilPainted(beside.window());
    QCoreApplication::processEvents();
    const auto together = layoutcheck::checkStack(forms::StackedForms(), form);
    EXPECT_TRUE(has(together, "covered", "lblFits")) << listed(together);
    // Where a window manager frames and places the windows, the one beside
    // need not stand exactly where it was put.
    if (QGuiApplication::platformName() == u"offscreen")
        EXPECT_FALSE(has(together, "covered", "lblNarrow")) << listed(together);
    EXPECT_TRUE(layoutcheck::checkStack(forms::StackedForms(), beside).empty());
    // What a window below shows is no concern of the operator in another,
    // unless it is a background's: its read-out is read beside the window
    // in use, and a window shown beside that one hides it, above it or below.
    EXPECT_FALSE(has(layoutcheck::checkStack(forms::StackedForms(), between), "covered", "lblFits"));
    form.setKeptAtBottom(true);
    between.ZOrder(0);
    const auto behind = layoutcheck::checkStack(forms::StackedForms(), between);
    EXPECT_TRUE(has(behind, "covered", "lblFits")) << listed(behind);
    between.Unload();
    beside.Unload();
    form.Unload();
}

// Answers every box with its default and closes every modal form once it
// has been checked, so that a walk never waits.
class Walk : public forms::MessageResponder {
public:
    int messageBox(const forms::MessageBoxRequest& request) override
    {
        boxes << request.prompt.left(60);
        // Yes where it is asked (a scan discarded on the way out), else the default.
        const auto buttons = request.buttons();
        return std::find(buttons.begin(), buttons.end(), forms::vbYes) != buttons.end() ? forms::vbYes
                                                                                         : request.defaultAnswer();
    }
    std::optional<QString> inputBox(const forms::MessageBoxRequest& request) override
    {
        boxes << request.prompt.left(60);
        return std::nullopt;
    }
    QStringList boxes;
};

class Layout : public ::testing::Test, protected modulewalk::WizardWalk {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(testsupport::installAsTheRunScriptDoes(
                      u"Quolan06.so",
                      {"Quolan06", "Marnix06", "Halvern06", "Pesko06", "Brisel06", "Trask06", "Wexley06", "Vendal06",
                       "Ostrum06", "Golith06", "Nerrin06", "Calden06", "Calibration", "Dravik36", "Pirel35",
                       "Graven", "Tumbrel", "Yarrow", "Lornet", "Kestle35", "Zunder35", "Brantle06",
                       "Hollin", "Chimet", "Corvex2006", "Ruddick", "Ommel", "Fenwright", "Drossel", "Tarrant",
                       "Selvane", "Kilvane", "Tolvar", "Baskel2005", "Orwen", "Quillon", "Murrow", "Gastrow",
                       "ReportPrinter", "SorvikHost"}),
                  "");
    }
    Layout()
    {
        seen = [this] { checkShown(); };
        previousBoxes = forms::setMessageResponder(walk);
        previousModal = forms::setModalHandler([this](forms::Form& f) {
            settle();
            checkShown();
            if (onModal)
                onModal(f);
            openWhatItOpens(f);
            // The save dialog saves under the name it offers. (A form that
            // went is not asked for its controls: that would load it again.)
            if (forms::Control* ok = f.isLoaded() ? f.controlNamed(QStringLiteral("cmdOK")) : nullptr;
                ok && f.controlNamed(QStringLiteral("edt1152")))
                forms::test::click(*ok);
            if (f.isLoaded() && f.window()->isVisible())
                f.Hide();
        });
    }
    ~Layout() override
    {
        forms::UnloadForms();
        QCoreApplication::processEvents();
        forms::setModalHandler(previousModal);
        forms::setMessageResponder(previousBoxes);
    }

    // A dialog's button that opens a dialog of its own (the colouring
    // panel's count), pressed once the dialog is checked: by the dialog's
    // caption and the start of the button's text.
    static void openWhatItOpens(forms::Form& f)
    {
        static const std::pair<QString, QString> kOpeners[] = {
            {QStringLiteral("Coloring"), QStringLiteral("Number of Colors")},
        };
        for (const auto& [caption, button] : kOpeners) {
            if (!f.isLoaded() || f.Caption() != caption)
                continue;
            for (QAbstractButton* b : f.window()->findChildren<QAbstractButton*>())
                if (b->isVisible() && b->text().startsWith(button)) {
                    b->click();
                    settle();
                    break;
                }
        }
    }
    // On a desktop a window is checked once the server has shown it and it
    // has painted (a page acts on its first paint), with what went before
    // (a window just closed) drawn too.
    static void letItShow(forms::Form& f)
    {
        if (QGuiApplication::platformName() == u"offscreen")
            return;
        testsupport::waitUntilPainted(f.window());
        forms::test::runFor(40);
    }
    // Where SORVIK_GRAB_DIR names a folder (the desktop suite's), each
    // window checked is kept there as the screen shows it, with the window
    // manager's frame and title.
    void keepScreenshot(forms::Form& f)
    {
        const QString folder = qEnvironmentVariable("SORVIK_GRAB_DIR");
        if (folder.isEmpty() || QGuiApplication::platformName() == u"offscreen")
            return;
        const QRect frame = f.window()->frameGeometry();
        const QPixmap shot = f.window()->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        const QString name = QStringLiteral("%1-%2-%3.png")
                                 .arg(QString::fromLatin1(current))
                                 .arg(++shots, 2, 10, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(f.metaObject()->className()).replace(u':', u'_'));
        QDir().mkpath(folder);
        shot.save(QDir(folder).filePath(name));
    }
    // Checks every shown window not checked before, and the window in use
    // under the windows the forms stack above it.
    void checkShown()
    {
        for (forms::Form* f : shownForms()) {
            if (checked.contains(identityOf(*f)))
                continue;
            checked.insert(identityOf(*f));
            letItShow(*f);
            keepScreenshot(*f);
            for (Finding& x : layoutcheck::check(*f))
                findings.push_back(std::move(x));
        }
        // After the screenshots, by when a window manager has placed them.
        forms::Form* inUse = front();
        if (!inUse)
            return;
        for (Finding& x : layoutcheck::checkStack(forms::StackedForms(), *inUse))
            if (!reported.contains(x.text())) {
                reported.insert(x.text());
                findings.push_back(std::move(x));
            }
    }
    // Every entry of the window's menus that opens a page: the pages are
    // checked as they come and closed again. An entry may show others (the
    // image-processing tools): the menus are read again until nothing new
    // is offered.
    void walkTheMenus(forms::Form& window)
    {
        const QStringList skipped{QStringLiteral("Exit"), QStringLiteral("Close"), QStringLiteral("Print"),
                                  QStringLiteral("Save"), QStringLiteral("Open")};
        QSet<QString> done;
        for (int pass = 0; pass < 4; ++pass) {
            QMenuBar* bar = window.isLoaded() ? window.window()->findChild<QMenuBar*>() : nullptr;
            if (!bar)
                return;
            std::vector<std::pair<QString, QPointer<QAction>>> leaves;
            std::function<void(const QList<QAction*>&, const QString&)> collect = [&](const QList<QAction*>& actions,
                                                                                      const QString& path) {
                for (QAction* a : actions) {
                    if (a->isSeparator() || !a->isEnabled() || !a->isVisible())
                        continue;
                    const QString caption = QString(a->text()).remove(u'&');
                    if (a->menu())
                        collect(a->menu()->actions(), path + caption + u'/');
                    else if (!done.contains(path + caption))
                        leaves.emplace_back(path + caption, a);
                }
            };
            collect(bar->actions(), {});
            if (leaves.empty())
                return;
            for (const auto& [path, a] : leaves) {
                done.insert(path);
                bool skip = false;
                for (const QString& s : skipped)
                    skip = skip || path.section(u'/', -1).contains(s, Qt::CaseInsensitive);
                if (skip || !a || !a->isEnabled())
                    continue;
                const auto before = shownForms();
                a->trigger();
                settle();
                checkShown();
                // The window itself again, its read-outs written: a tool
                // (profiling, a measurement) writes them only once the image
                // is clicked, in a window whose controls stay as they were.
                pointIntoTheImage(window);
                recheck(window);
                takeToolPanel(window);
                // Back to the window: the page it opened goes.
                for (forms::Form* f : shownForms())
                    if (f != &window && std::find(before.begin(), before.end(), f) == before.end())
                        forms::test::pressKey(*f, forms::vbKeyEscape);
                settle();
            }
        }
    }
    // A click in the middle of the window's imaging control, as the
    // operator takes a point with a tool.
    void pointIntoTheImage(forms::Form& window)
    {
        if (!window.isLoaded())
            return;
        for (const char* name : {"Fenwright1", "Kilvane1", "Tolvar1", "Selvane1", "Tarrant1"}) {
            forms::Control* image = window.controlNamed(QString::fromLatin1(name));
            if (!image || !image->widget() || !image->widget()->isVisible())
                continue;
            const QPoint middle(image->widget()->width() / 2, image->widget()->height() / 2);
            forms::test::mouseDown(*image, middle);
            forms::test::mouseMoveTo(*image, middle + QPoint(7, 5));
            forms::test::mouseUp(*image, middle + QPoint(7, 5));
            settle();
            return;
        }
    }
    // A window checked again as it stands now; what it showed before is not
    // reported twice.
    void recheck(forms::Form& window)
    {
        if (!window.isLoaded() || !window.window()->isVisible())
            return;
        for (Finding& x : layoutcheck::check(window))
            if (!reported.contains(x.text())) {
                reported.insert(x.text());
                findings.push_back(std::move(x));
            }
    }
    // A small panel of the map's tools that the entry opened in the window
    // takes its point (OK), as the operator ends a tool: what the taking
    // opens (a dialog) is checked; a panel still open is closed.
    void takeToolPanel(forms::Form& window)
    {
        if (!window.isLoaded())
            return;
        for (const char* key : {"OK", "X"}) {
            // One just closed may wait to be deleted.
            QWidget* panel = nullptr;
            for (QWidget* w : window.window()->findChildren<QWidget*>(QStringLiteral("ToolPanel")))
                if (w->isVisible())
                    panel = w;
            if (!panel)
                return;
            // The panel is no control of the window's: the window is checked with it.
            if (!std::exchange(panelChecked, true))
                for (Finding& x : layoutcheck::check(window))
                    findings.push_back(std::move(x));
            if (auto* button = panel->findChild<QAbstractButton*>(QString::fromLatin1(key)))
                button->click();
            settle();
            checkShown();
        }
    }

    // Every window class the module's table names was checked.
    void expectReached(const ModuleWalk& m)
    {
        QStringList classes;
        for (const QString& id : checked)
            classes << id.section(u'/', 0, 0);
        classes.removeDuplicates();
        classes.sort();
        for (const char* window : m.reached)
            EXPECT_TRUE(classes.contains(QString::fromLatin1(window)))
                << m.library << ": the walk did not reach " << window << "; it checked "
                << classes.join(QStringLiteral(", ")).toStdString() << "; the boxes shown: "
                << walk->boxes.join(QStringLiteral(" | ")).toStdString();
    }

    std::shared_ptr<Walk> walk = std::make_shared<Walk>();
    std::shared_ptr<forms::MessageResponder> previousBoxes;
    forms::ModalHandler previousModal;
    sys::ScopedVirtualClock clock;
    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
    // What a test does on a modal window once it is checked, before it closes.
    std::function<void(forms::Form&)> onModal;
    const char* current = "layout"; // the module walked, for the screenshots' names
    int shots = 0;
    QSet<QString> checked;
    QSet<QString> reported; // what the windows together showed
    bool panelChecked = false;                // a map's tool panel was checked with its window
    std::vector<Finding> findings;
};

// The encoder applet as the Control Panel opens it: the list of encoders,
// the calibration dialog its Add opens, and, with the simulated encoder
// turned between the two steps, the test dialog Step 2 opens and the name
// dialog its Yes leads to.
TEST_F(Layout, TheEncoderAppletShowsItsWindowsWithTheirTextInside)
{
    current = "encoder";
    QString error;
    auto library = cpl::AppletLibrary::open(testsupport::builtLibrary(u"Temblor.cpl"), 0, &error);
    ASSERT_TRUE(library) << error.toStdString();
    ASSERT_FALSE(library->applets().empty());
    ASSERT_EQ(com::registerLibrary(testsupport::builtLibrary(u"SimBoards.so")), com::S_OK);
    auto encoder = com::createInstance(QStringLiteral("SimBoards.Encoder"));
    ASSERT_TRUE(encoder);
    onModal = [&encoder](forms::Form& f) {
        const auto named = [&f](const char* name) { return f.controlNamed(QString::fromLatin1(name)); };
        if (forms::Control* add = named("btnAdd"); add && f.Caption() == u"Sorvik Encoder Settings") {
            forms::test::waitFor([add] { return add->Enabled(); });
            forms::test::click(*add);
        } else if (named("btnStep1") && named("btnStep2")) {
            forms::test::click(*named("btnStep1"));
            // A thousand counts a polling cycle, as the applet's suite turns it.
            for (int i = 0; i < 3; ++i) {
                const vb::Variant counts[] = {int32_t(1000)};
                com::invoke(com::qobjectOf(encoder.get()), u"Turn", com::CallKind::Method, counts);
                forms::test::runFor(120);
            }
            forms::test::click(*named("btnStep2"));
        } else if (named("lblCoordinate") && named("btnYes")) {
            forms::test::click(*named("btnYes"));
        }
    };
    library->open(library->applets()[0]);
    onModal = {};
    QStringList windows;
    for (const QString& id : checked)
        windows << id.section(u'/', 1, 1);
    for (const char* caption : {"Sorvik Encoder Settings", "Calibrate Encoder", "Encoder Test", "Key in the Encoder Name"})
        EXPECT_TRUE(windows.contains(QString::fromLatin1(caption))) << caption << " not among " << windows.join(u',').toStdString();
    EXPECT_TRUE(findings.empty()) << "the encoder applet shows:" << listed(findings);
}

class EveryModule : public Layout, public ::testing::WithParamInterface<ModuleWalk> {};

TEST_P(EveryModule, ShowsEveryWindowWithItsTextInsideAndNothingOnTopOfIt)
{
    const ModuleWalk& m = GetParam();
    current = m.library;
    const QString results = sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results"));
    QDir(results).removeRecursively();
    {
        QDir().mkpath(sys::hostPath(sys::moduleFolder(QString::fromLatin1(m.library)) + QStringLiteral("\\prb")));
        modulewalk::store(m.stored);
        sorvikhost::HostShell shell;
        shell.showList();
        // The simulated probe's window beside the pages, as the host shows it
        // (on a desktop: the offscreen screen is too small for both).
        if (QGuiApplication::platformName() == u"xcb")
            shell.showProbe();
        settle();
        checkShown();
        ASSERT_TRUE(shell.start(QString::fromLatin1(m.library))) << walk->boxes.join(u'\n').toStdString();
        settle();
        walkTheWizard(m);
        // On the on-line window: a short scan, saved under the name offered.
        if (forms::Form* online = front();
            online && QByteArray(online->metaObject()->className()).endsWith("::InspForm")) {
            for (float l = 100; l <= 130; l += 10)
                moveProbe(110, l);
            // A window that takes no hot key while it records (the TOFD
            // view, its Stop shown) is stopped first: Escape.
            if (forms::Control* stop = online->controlNamed(QStringLiteral("CmdStop")); stop && stop->Visible()) {
                forms::test::pressKey(*online, forms::vbKeyEscape);
                settle();
            }
            forms::test::pressKey(*online, forms::vbKeyF1 + 11);
            settle();
            checkShown();
        }
        // F4 (Exit) on the window in front until the module has ended.
        for (int i = 0; i < 6 && shell.module(); ++i) {
            forms::Form* f = front();
            if (!f)
                break;
            forms::test::pressKey(*f, forms::vbKeyF1 + 3);
            settle();
        }
        forms::UnloadForms();
        settle();
    }
    if (m.appId) {
        // The scan the module saved, or else a stored inspection of the
        // template's layout under its AppID.
        QString file;
        QDirIterator saved(results, QDir::Files, QDirIterator::Subdirectories);
        while (saved.hasNext() && file.isEmpty())
            file = saved.next();
        if (file.isEmpty()) {
            file = QDir(results).filePath(QStringLiteral("layout.dat"));
            QDir().mkpath(results);
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(testsupport::storedInspection(m.appId));
        }
        sorvikhost::HostShell shell;
        if (shell.open(sys::windowsPath(file))) {
            settle();
            checkShown();
            if (forms::Form* window = front())
                walkTheMenus(*window);
        }
        forms::UnloadForms();
        settle();
    }
    expectReached(m);
    // Every window unloaded has left the screen; the notice of where a scan
    // went stays its while.
    QStringList left;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != forms::ShownNotice() && w->windowTitle() != u"Probe position (simulated)")
            left << w->windowTitle();
    EXPECT_TRUE(left.isEmpty()) << m.library << " leaves on the screen: " << left.join(u", ").toStdString();
    EXPECT_TRUE(findings.empty()) << m.library << " shows:" << listed(findings);
}

INSTANTIATE_TEST_SUITE_P(Modules, EveryModule, ::testing::ValuesIn(kModules),
                         [](const auto& info) { return std::string(info.param.library); });

} // namespace

#include "layout_test.moc"

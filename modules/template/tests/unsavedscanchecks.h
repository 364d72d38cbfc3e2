#pragma once
// The rules every module's on-line window keeps for a scan that no file took,
// run over the module's own window: a saved scan left still asks nothing on
// Exit; a new place after the save asks; Exit, Clear, Back and the window
// manager's close each ask on an unsaved scan, and No goes back to recording
// with the scan as it was; a key or a second Exit while the box is up does
// nothing more. A module's test gives its window as a ScanWindow.
#include <frmback.h>
#include <mynotifier.h>
#include <unsavedscan.h>
#include <wizardpage.h>

#include <forms/controls.h>
#include <forms/form.h>
#include <forms/msgbox.h>
#include <forms/testing.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tmpl::test {

struct ScanWindow {
    forms::test::Harness* harness = nullptr;
    // The window open now.
    std::function<forms::Form&()> window;
    // Loaded, attached and shown as the wizard shows it; nothing recorded.
    std::function<void()> open;
    // The probe at L along the scan (display unit), one tick of recording.
    std::function<void(float L)> tickAt;
    // A scan written through the save dialog.
    std::function<void()> save;
    // Exit, Clear (for a window without Clear: what else drops the scan, a
    // new scan's Start) and Back as the operator gives them.
    std::function<void()> exit, clear, back;
    // The host's Exit key.
    std::function<void()> pressExit;
    // How often the window was left (its steps to the wizard) or its scan
    // dropped (the control's clears) so far.
    std::function<int()> outcomes;
    // Whether the window records (not paused, not busy).
    std::function<bool()> recording;
    // Ends a scenario (empty: the window is unloaded when still loaded).
    std::function<void()> leave;
};

namespace unsavedscan_detail {

// While a box is up: the host's Exit key and a second Exit, then the
// harness's scripted answer.
class Meddling : public forms::MessageResponder {
public:
    Meddling(std::shared_ptr<forms::MessageResponder> next, const ScanWindow& w) : next_(std::move(next)), w_(w) {}
    int messageBox(const forms::MessageBoxRequest& request) override
    {
        if (!inside_) {
            inside_ = true;
            w_.pressExit();
            w_.exit();
            inside_ = false;
        }
        return next_->messageBox(request);
    }
    std::optional<QString> inputBox(const forms::MessageBoxRequest& request) override
    {
        return next_->inputBox(request);
    }

private:
    std::shared_ptr<forms::MessageResponder> next_;
    const ScanWindow& w_;
    bool inside_ = false;
};

inline void closeByWindowManager(forms::Form& form)
{
    form.window()->close();
    QCoreApplication::processEvents();
}

} // namespace unsavedscan_detail

// A window the wizard walks to, as the checks drive it: `walk` runs a new
// wizard up to the window (a running one is closed first, and after each
// scenario); the window's buttons by name, the steps counted on the
// wizard's notifier, the clears in the control's log while it is there.
struct WizardScanWindow {
    forms::test::Harness& harness;
    std::function<void()> walk, closeWizard;
    std::function<WizardPage*()> current;
    std::function<QObject*()> notifier;
    std::function<void(float L)> tickAt;
    std::function<QStringList()> controlLog;
    std::function<bool()> recording;
    std::function<void()> pressExit;
    QString save = QStringLiteral("cmdSave"), clear = QStringLiteral("cmdClear");

    struct State {
        WizardPage* window = nullptr;
        QObject counter;
        int steps = 0, clears = 0;
    };
    std::shared_ptr<State> state = std::make_shared<State>();

    ScanWindow operator()() const;
};

// A window of the template's family opened on a controller of the test's
// own, which is left out of the window's steps (they are counted here).
template <class Window>
ScanWindow BackedScanWindow(Window& form, frmBack& back, forms::test::Harness& harness, std::function<void()> open,
                            std::function<void(float L)> tick, std::function<QStringList()> controlLog,
                            std::function<bool()> recording, std::function<void()> pressExit)
{
    struct State {
        QObject counter;
        int steps = 0;
    };
    auto state = std::make_shared<State>();
    ScanWindow w;
    w.window = [&form]() -> forms::Form& { return form; };
    w.harness = &harness;
    w.open = [&back, open, state] {
        open();
        MyNotifier* notifier = back.notifier().get();
        QObject::disconnect(notifier, nullptr, &back, nullptr);
        QObject::disconnect(notifier, nullptr, &state->counter, nullptr);
        QObject::connect(notifier, &MyNotifier::ExitApp, &state->counter, [state] { ++state->steps; });
        QObject::connect(notifier, &MyNotifier::BackStep, &state->counter, [state] { ++state->steps; });
    };
    w.tickAt = std::move(tick);
    w.save = [&form, &harness] { SaveThroughTheDialog(harness, [&form] { form.cmdSave_Click(); }); };
    w.exit = [&form] { form.cmdExit_Click(); };
    w.clear = [&form] { form.cmdClear_Click(); };
    w.back = [&form] { form.Command1_Click(); };
    w.pressExit = std::move(pressExit);
    w.outcomes = [state, controlLog] {
        return state->steps + int(controlLog().filter(QStringLiteral("ClearImage")).size());
    };
    w.recording = std::move(recording);
    return w;
}

// A scan saved through the window's save dialog, its offered name taken.
inline void SaveThroughTheDialog(forms::test::Harness& harness, const std::function<void()>& save)
{
    harness.whenModal([](forms::Form& dialog) {
        ASSERT_NE(dialog.controlNamed(QStringLiteral("edt1152")), nullptr) << "not the save dialog";
        forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK")));
    });
    save();
    EXPECT_EQ(harness.modalPending(), 0u);
}

// The window's scan: a few places along the scan, so that it holds something.
inline void recordSome(const ScanWindow& w, float from)
{
    for (float L = from; L < from + 30; L += 10)
        w.tickAt(L);
}

inline ScanWindow WizardScanWindow::operator()() const
{
    const WizardScanWindow d = *this;
    ScanWindow s;
    s.harness = &harness;
    s.window = [d]() -> forms::Form& { return *d.state->window; };
    s.open = [d] {
        d.closeWizard();
        d.walk();
        d.state->window = d.current();
        ASSERT_NE(d.state->window, nullptr);
        auto* n = qobject_cast<MyNotifier*>(d.notifier());
        ASSERT_NE(n, nullptr);
        auto counted = [st = d.state] { ++st->steps; };
        QObject::connect(n, &MyNotifier::ExitApp, &d.state->counter, counted);
        QObject::connect(n, &MyNotifier::BackStep, &d.state->counter, counted);
    };
    s.tickAt = d.tickAt;
    s.save = [d] { SaveThroughTheDialog(d.harness, [d] { d.state->window->runClick(d.save); }); };
    s.exit = [d] { d.state->window->runClick(QStringLiteral("cmdExit")); };
    if (!d.clear.isEmpty())
        s.clear = [d] { d.state->window->runClick(d.clear); };
    s.back = [d] { d.state->window->Command1_Click(); };
    s.pressExit = d.pressExit;
    s.outcomes = [d] {
        if (d.state->window->isLoaded())
            d.state->clears = int(d.controlLog().filter(QStringLiteral("ClearImage")).size());
        return d.state->steps + d.state->clears;
    };
    s.recording = d.recording;
    s.leave = d.closeWizard;
    return s;
}

inline void CheckUnsavedScanRules(const ScanWindow& w)
{
    auto& boxes = w.harness->boxes();
    const auto asked = [&] { return boxes.shown().size(); };
    // The scenario's window gone again (a window the action left open is unloaded).
    const auto done = [&](forms::Form* window) {
        if (w.leave)
            w.leave();
        else if (window->isLoaded())
            window->Unload();
    };

    const size_t before = asked();
    {
        SCOPED_TRACE("saved, then the probe still");
        w.open();
        forms::Form* window = &w.window();
        recordSome(w, 100);
        if (QWidget* old = forms::ShownNotice())
            old->hide();
        w.save();
        {
            // The screen names the file and its folder on disk.
            QWidget* notice = forms::ShownNotice();
            ASSERT_NE(notice, nullptr) << "nothing says where the scan went";
            const QString text = notice->property("text").toString();
            static const QRegularExpression where(QStringLiteral("^The scan was saved as (\\S+) in (/.*) \\(C:.*\\)$"));
            const QRegularExpressionMatch m = where.match(text);
            ASSERT_TRUE(m.hasMatch()) << text.toStdString();
            EXPECT_TRUE(QFileInfo::exists(m.captured(2) + u'/' + m.captured(1))) << text.toStdString();
        }
        for (int i = 0; i < 20; ++i)
            w.tickAt(120);
        const int out = w.outcomes();
        w.exit();
        EXPECT_EQ(asked(), before) << "a saved scan re-plotted asks nothing";
        EXPECT_EQ(w.outcomes(), out + 1) << "and Exit leaves";
        done(window);
    }
    {
        SCOPED_TRACE("saved, then a new place");
        w.open();
        forms::Form* window = &w.window();
        recordSome(w, 100);
        w.save();
        w.tickAt(150);
        boxes.answer(forms::vbNo);
        const int out = w.outcomes();
        w.exit();
        ASSERT_EQ(asked(), before + 1) << "a new place after the save asks";
        EXPECT_EQ(boxes.shown().back().prompt, DiscardQuestion());
        EXPECT_EQ(boxes.shown().back().defaultAnswer(), forms::vbNo);
        EXPECT_EQ(w.outcomes(), out);
        done(window);
    }

    struct Action {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Action> actions{{"Exit", w.exit},
                                      {"Clear", w.clear},
                                      {"Back", w.back},
                                      {"the window manager's close",
                                       [&] { unsavedscan_detail::closeByWindowManager(w.window()); }}};
    for (const Action& a : actions) {
        if (!a.run)
            continue;
        SCOPED_TRACE(a.name);
        w.open();
        forms::Form* window = &w.window();
        recordSome(w, 200);
        // No: the scan stays, recording goes on; keys and a second Exit while
        // the box is up add nothing.
        const size_t n = asked();
        const int out = w.outcomes();
        boxes.answer(forms::vbNo);
        {
            auto previous = forms::setMessageResponder(nullptr);
            forms::setMessageResponder(std::make_shared<unsavedscan_detail::Meddling>(previous, w));
            a.run();
            forms::setMessageResponder(previous);
        }
        EXPECT_EQ(asked(), n + 1) << "one question";
        EXPECT_EQ(w.outcomes(), out) << "answered No, nothing goes";
        ASSERT_TRUE(window->isLoaded());
        EXPECT_TRUE(w.recording()) << "answered No, recording goes on";
        // Asked again (the scan is still unsaved), Yes lets it go.
        boxes.answer(forms::vbYes);
        a.run();
        EXPECT_EQ(asked(), n + 2);
        EXPECT_EQ(w.outcomes(), out + 1) << "answered Yes, it goes";
        done(window);
    }
}

} // namespace tmpl::test

#pragma once
// The post-processing window on a fixture file opened through the Reader:
// the stand-ins of the imaging control, the widget library and the menu
// painter registered in this process, a recording report composer under
// its ProgID, a printer list of the test's own and scripted message boxes.
#include "testsupport/buildfiles.h"
#include "fakes.h"
#include "filebuilder.h"
#include "ppform.h"
#include "reader.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/msgbox.h>
#include <forms/testing.h>
#include <outside/brantle06/classes.h>
#include <outside/gastrow/classes.h>
#include <outside/hollin/classes.h>
#include <outside/ruddick/classes.h>
#include <outside/ruddick/ruddickctrl.h>
#include <registry/key.h>
#include <system/codepage.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/hostfiles.h>

#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace tmpl::test {

using namespace com::literals;

class _FakeReport : public com::IUnknown {
public:
    static constexpr com::Guid iid = "5e7d1b8c-3f2a-4c61-9d0e-8a4b6c2f1e37"_guid;

protected:
    ~_FakeReport() = default;
};

// The report composer: one line per operation, the font's changes among them.
class FakeReport : public QObject, public com::Object<_FakeReport> {
    Q_OBJECT
    Q_PROPERTY(int16_t Align READ Align WRITE setAlign)
    Q_PROPERTY(com::Ref<com::IFont> Font READ Font)

public:
    FakeReport() : font_(com::make<com::Font>())
    {
        last = this;
        ++alive;
        connect(font_.get(), &com::Font::FontChanged, this, [this](const QString& name) {
            QString value;
            if (name == u"Name")
                value = font_->Name();
            else if (name == u"Size")
                value = QString::number(font_->Size());
            else
                value = vb::CStr(com::invoke(font_.get(), name, com::CallKind::Get)) == u"True" ? QStringLiteral("on")
                                                                                                : QStringLiteral("off");
            log << QStringLiteral("Font.%1=%2").arg(name, value);
        });
    }
    ~FakeReport() override
    {
        --alive;
        if (last == this)
            last = nullptr;
    }
    int16_t Align() const { return align_; }
    void setAlign(int16_t a)
    {
        align_ = a;
        log << QStringLiteral("Align=%1").arg(a);
    }
    com::Ref<com::IFont> Font() const { return font_; }
    Q_INVOKABLE void NewDocument() { log << QStringLiteral("NewDocument"); }
    Q_INVOKABLE void PrintText(const QString& Text) { log << QStringLiteral("PrintText ") + Text; }
    Q_INVOKABLE void NewLine() { log << QStringLiteral("NewLine"); }
    Q_INVOKABLE void PrintPicture(const vb::Variant& Picture, float Width, float Height, int16_t Align)
    {
        log << QStringLiteral("PrintPicture %1 %2 %3 %4")
                   .arg(Picture.isObject() ? QStringLiteral("picture") : QStringLiteral("none"))
                   .arg(Width)
                   .arg(Height)
                   .arg(Align);
    }
    Q_INVOKABLE void PrintOut(const QString& DeviceName, vb::Bool& Ok)
    {
        log << QStringLiteral("PrintOut ") + DeviceName;
        Ok = vb::Bool(printOk);
    }

    QStringList log;
    bool printOk = true;
    static inline FakeReport* last = nullptr;
    static inline int alive = 0;

private:
    com::Ref<com::Font> font_;
    int16_t align_ = 0;
};

inline const com::ClassEntry kFakeReportEntry{"0b8f6d2e-91c4-4a7e-b3d5-2c6e8f1a9d40"_guid, "ReportPrinter.Document", "",
                                               com::Threading::Apartment, "report stand-in",
                                               com::creator<FakeReport>, {}};

// Answers every message box with OK and keeps what a probe of the window's
// state gave at that moment (what the imaging control had been told, say).
class LogAtBox : public forms::MessageResponder {
public:
    explicit LogAtBox(std::function<QStringList()> log) : log_(std::move(log)) {}
    int messageBox(const forms::MessageBoxRequest& r) override
    {
        shown.push_back(r);
        logAtBox = log_();
        return forms::vbOK;
    }
    std::optional<QString> inputBox(const forms::MessageBoxRequest&) override { return std::nullopt; }
    std::vector<forms::MessageBoxRequest> shown;
    QStringList logAtBox;

private:
    std::function<QStringList()> log_;
};

const QString kPPFile = QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\PP000001.t06");

// A recorded scan of a few ticks with traces, as block 1 of a data file.
QByteArray recordedScan();

class PPFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty()); }
    PPFixture();
    ~PPFixture() override;

    // A millimetre file without the DAC notice.
    static FileSpec spec()
    {
        FileSpec s;
        s.hasActiveDac = 0;
        return s;
    }
    // Writes the file and opens it in the window through a new Reader.
    bool open(const FileSpec& s);
    static void storeScale(const QString& name, const Palette& colors);

    PPForm& w() { return *PostProcessingWindow(thisModule()); }
    ruddick::RuddickCtrl& fen() { return *static_cast<ruddick::RuddickCtrl*>(w().imaging()); }
    // The imaging control's calls since the last look.
    QStringList newCalls();
    QString lang(int id) const;
    QString text1(int i) { return PPForm::boxText(w().Text1[size_t(i)]); }
    QString text2(int i) { return PPForm::boxText(w().Text2[size_t(i)]); }
    // The six read-outs all at the placeholder (text 291 and the file's unit).
    bool readoutsEmpty()
    {
        const QString cleared = lang(291) + reader->InchFactorString();
        for (int i = 0; i < 3; ++i)
            if (text1(i) != cleared || text2(i) != cleared)
                return false;
        return true;
    }
    // Every coordinate box "1", every projection box "2".
    void fillReadouts()
    {
        for (size_t i = 0; i < 3; ++i) {
            PPForm::setBoxText(w().Text1[i], QStringLiteral("1"));
            PPForm::setBoxText(w().Text2[i], QStringLiteral("2"));
        }
    }
    // Those of the menus that are ticked, in the order given.
    static std::vector<forms::Menu*> ticked(std::initializer_list<forms::Menu*> menus)
    {
        std::vector<forms::Menu*> out;
        for (forms::Menu* m : menus)
            if (m->Checked())
                out.push_back(m);
        return out;
    }
    int refreshes() { return vb::CInt(com::invoke(vb::Variant(w().Gastrow1.get()), u"RefreshCount", com::CallKind::Get)); }
    forms::Menu* menu(const QString& name) { return static_cast<forms::Menu*>(w().controlNamed(name)); }
    // The loaded form of that class (an information page the window opened), or null.
    template <class F>
    static F* loadedForm()
    {
        for (forms::Form* f : forms::Forms())
            if (auto* found = qobject_cast<F*>(f); found && found->isLoaded())
                return found;
        return nullptr;
    }

    forms::test::Harness harness;
    std::vector<com::ClassRegistration> registrations;
    PPForm::PrinterSource savedPrinters;
    QList<print::PrinterInfo> printers{{QStringLiteral("Laser"), {}, {}}, {QStringLiteral("PDF"), {}, {}}};
    QString currentPrinter = QStringLiteral("PDF");
    std::function<bool(Reader&)> savedShow;
    std::function<void(Reader&)> savedClose;
    com::Ref<Reader> reader;
    FakeNotifier notifier;
    int seenCalls = 0;
};

} // namespace tmpl::test

#pragma once
// The world of a test that starts a module from the host shell on the
// simulated boards: the module's libraries registered, scripted boxes, every
// form unloaded at the end, the windows looked up as the operator sees them
// and the operator's keys, clicks and on-screen keyboard.
#include "hostshell.h"
#include "hostwindow.h"
#include "testsupport/display.h"
#include "testsupport/libraries.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <system/keyboard.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QtEndian>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

#include <utility>

namespace hosttest {

// A click in a box: the keyboard points at it, and it has the focus.
inline void clickInto(forms::Control& box)
{
    forms::test::click(box);
    box.SetFocus();
}

// Types on the page's on-screen keyboard, key by key, in its active layout.
inline void typeOnScreen(forms::Form& page, const QString& text)
{
    forms::Control* keyboard = page.controlNamed(QStringLiteral("Hollin1"));
    ASSERT_NE(keyboard, nullptr);
    const QString layout = vb::CStr(com::invoke(keyboard, u"Layout", com::CallKind::Get));
    const sys::KeyboardLayout* active = nullptr;
    for (const sys::KeyboardLayout* l : sys::installedKeyboardLayouts())
        if (l->language == layout)
            active = l;
    ASSERT_NE(active, nullptr) << layout.toStdString();
    const std::u16string_view normal(active->normal), shifted(active->shifted);
    const auto positions = sys::keyboardPositions();
    for (QChar c : text) {
        size_t at = normal.find(c.unicode());
        bool shift = false;
        if (at == std::u16string_view::npos) {
            at = shifted.find(c.unicode());
            shift = true;
        }
        ASSERT_NE(at, std::u16string_view::npos) << "no key for " << QString(c).toStdString();
        if (shift) {
            const vb::Variant on[] = {true};
            com::invoke(keyboard, u"Shift", com::CallKind::Let, on);
        }
        const vb::Variant args[] = {int16_t(positions[at])};
        com::invoke(keyboard, u"PressKey", com::CallKind::Method, args);
    }
}

// Whether the Reader of that ProgID takes the file (LoadFromFile True).
inline bool readerTakes(const char* progId, const QString& file)
{
    auto reader = com::createInstance<com::IUnknown>(QString::fromLatin1(progId));
    EXPECT_TRUE(reader) << progId;
    vb::Variant name[] = {file};
    return reader && vb::CBool(com::invokeByRef(com::qobjectOf(reader.get()), u"LoadFromFile", com::CallKind::Method,
                                                name)) != vb::False;
}

// The two version words of a data file's head, unmasked with its length.
inline std::pair<int, int> versionWords(const QByteArray& file)
{
    if (file.size() < 20)
        return {-1, -1};
    const int32_t length = qFromLittleEndian<int32_t>(file.constData() + 4);
    const uint32_t words = uint32_t(qFromLittleEndian<int32_t>(file.constData() + 16) ^ length);
    return {int(words & 0xFFFF), int(words >> 16)};
}

class HostFixture : public ::testing::Test {
protected:
    // The template's module, and the libraries it places, registered from folder.
    static void registerQuolan06(const QString& folder)
    {
        ASSERT_EQ(testsupport::registerLibraries(folder, {"Quolan06", "Dravik36", "Pirel35", "Graven", "Tumbrel",
                                                          "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet",
                                                          "Corvex2006"}),
                  "");
    }
    ~HostFixture() override { unloadForms(); }
    static void unloadForms()
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded())
                f->Unload();
    }

    // Whether the Reader of that ProgID, created as the host creates it, takes the file.
    static bool readerLoads(const char* progId, const QString& file)
    {
        auto r = com::createInstance<com::IUnknown>(QString::fromLatin1(progId));
        EXPECT_TRUE(r) << progId;
        if (!r)
            return false;
        vb::Variant name[] = {file};
        return bool(vb::CBool(com::invokeByRef(com::qobjectOf(r.get()), u"LoadFromFile", com::CallKind::Method, name)));
    }
    // The shown windows but one.
    static int visibleForms(const forms::Form* except)
    {
        int n = 0;
        for (forms::Form* f : forms::Forms())
            if (f != except && f->isLoaded() && f->window()->isVisible())
                ++n;
        return n;
    }

    // The shown form with that window title.
    static forms::Form* shown(const QString& caption)
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->window()->isVisible() && f->Caption() == caption) {
                testsupport::waitUntilPainted(f->window());
                return f;
            }
        return nullptr;
    }
    // The instrument's large panel while it is open.
    static forms::Form* panel()
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->controlNamed(QStringLiteral("CmdTbs")) && f->controlNamed(QStringLiteral("CmdExit")))
                return f;
        return nullptr;
    }
    // A key as the operator presses it on the window that has it; the wizard
    // acts on the deferral timer's tick.
    static void key(forms::Form& on, int vbKey)
    {
        forms::test::pressKey(on, vbKey);
        forms::test::advance(100);
        QCoreApplication::processEvents();
    }
    // Function key f.
    static void fkey(forms::Form& on, int f) { key(on, forms::vbKeyF1 + f - 1); }
    // F8 from the object page on through the inspection data page, the
    // instrument's large panel and the probe page: the scan set-up page, or
    // nullptr where one of them did not come.
    static forms::Form* walkToSetup()
    {
        for (const char* caption : {"Describe the Object Under Test...", "Inspection Data", "", "Probe"}) {
            forms::Form* page = *caption ? shown(QString::fromLatin1(caption)) : panel();
            if (!page)
                return nullptr;
            fkey(*page, 8);
        }
        return shown(QStringLiteral("Inspection Setup"));
    }

    forms::test::Harness harness;
    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
};

} // namespace hosttest

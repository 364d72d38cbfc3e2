/*
 * Looks up each character of a string in the active layout's normal and shifted strings to get a
 * key position, then presses that key by late-bound calls on the keyboard control.
 */
#pragma once
// Typing on a page's on-screen keyboard (its control Hollin1) key by key in
// its active layout, as the operator taps it.
#include <com/dispatch.h>
#include <forms/form.h>
#include <system/keyboard.h>

#include <QString>
#include <gtest/gtest.h>
#include <string_view>

namespace hosttest {

// An ASSERT here ends only this function, so the calling test runs on unless it checks for the
// failure.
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
    // Both strings and the positions share one index: a character found at shifted[1] is typed
    // with positions[1].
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
        // Set again for each shifted character and not cleared here, so "Ab" relies on the control
        // releasing Shift after a key.
        if (shift) {
            const vb::Variant on[] = {true};
            com::invoke(keyboard, u"Shift", com::CallKind::Let, on);
        }
        const vb::Variant args[] = {int16_t(positions[at])};
        com::invoke(keyboard, u"PressKey", com::CallKind::Method, args);
    }
}

} // namespace hosttest

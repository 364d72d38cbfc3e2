/*
 * Lets the user pick a count from 2 to 255 by spinning, by arrow keys or by typing digits, and
 * passes each accepted count to the panel at once rather than on OK. The spin control holds the
 * last accepted count, while m_typed holds the digits typed so far, which may still be too small
 * to accept. The caller sets m_panel, m_count and m_langDll before DoModal(), because Form_Load()
 * reads them.
 */
#include "colorcountdialog.h"

#include "scalepanel.h"
#include "updown.h"

#include <forms/controls.h>
#include <forms/dialogunits.h>
#include <lang/library.h>

#include <QTimer>
#include <QWidget>

namespace lornet {

CColorCountDialog::CColorCountDialog() = default;
CColorCountDialog::~CColorCountDialog() = default;

int CColorCountDialog::DoModal()
{
    // Set first, so a dialog that goes away without end() counts as cancelled.
    m_result = kCancel;
    Show(forms::vbModal);
    return m_result;
}

void CColorCountDialog::design()
{
    setCaption(QStringLiteral("Number of Colors:"));
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setShowInTaskbar(false);
    // The caption is no handle: the dialog stays where the panel put it.
    setMoveable(false);
    setKeyPreview(true);
    setScaleMode(forms::vbPixels);
    // Dialog units of the dialog's font, in pixels.
    const forms::DialogUnits du(Font());
    const auto dx = [&](int dlu) { return du.x(dlu); };
    const auto dy = [&](int dlu) { return du.y(dlu); };
    // The form moves in twips, 15 to the pixel here, while the controls below are placed in
    // pixels: a width of 156 pixels becomes 2340.
    Move(0, 0, (dx(100) + 6) * 15.0, (dy(50) + 25) * 15.0);

    m_okButton = add<forms::CommandButton>(QStringLiteral("OK"));
    m_okButton->setCaption(QStringLiteral("OK"));
    m_okButton->setDefault(true);
    m_okButton->Move(dx(5), dy(30), dx(41), dy(14));
    connect(m_okButton, &forms::Control::Click, this, [this] {
        // A typed count under the least is the least.
        if (!m_typed.isEmpty() && m_typed.toInt() < kMinCount) {
            // A lone 1 was shown but not sent, so without this step OK would keep the older count.
            m_spin->setPosition(kMinCount);
            sendCount(kMinCount);
        }
        end(kOK);
    });

    m_cancelButton = add<forms::CommandButton>(QStringLiteral("Cancel"));
    m_cancelButton->setCaption(QStringLiteral("Cancel"));
    m_cancelButton->setCancel(true);
    m_cancelButton->Move(dx(53), dy(30), dx(41), dy(14));
    connect(m_cancelButton, &forms::Control::Click, this, [this] { end(kCancel); });

    m_countDisplay = add<forms::Label>(QStringLiteral("CountDisplay"));
    m_countDisplay->setAlignment(forms::vbCenter);
    m_countDisplay->setBorderStyle(1);
    m_countDisplay->Move(dx(5), dy(5), dx(78), dy(20));

    m_spin = add<UpDown>(QStringLiteral("Spin"));
    m_spin->Move(dx(83), dy(5), dx(11), dy(20));
    connect(m_spin, &UpDown::Scrolled, this, [this](int position) { sendCount(position); });
}

void CColorCountDialog::Form_Load()
{
    if (m_langDll != 0) {
        if (const QString s = lang::LoadString(m_langDll, 1587); !s.isEmpty())
            setCaption(s);
        if (const QString s = lang::LoadString(m_langDll, 981); !s.isEmpty())
            m_cancelButton->setCaption(s);
    }
    place();
    // The frame is known once the window is shown: place it again then.
    QTimer::singleShot(0, this, [this] { place(); });
    m_countDisplay->setFont(gdi::FontDesc{QStringLiteral("Arial"), 16, true, false, false, false, 0, 700});
    m_spin->setRange(kMinCount, kMaxCount);
    m_spin->setAccelerations({{0, 1}, {1, 5}, {2, 10}});
    m_spin->setBuddy(m_countDisplay);
    m_spin->setPosition(m_count);
    m_typed.clear();
}

// Left edge on the panel's left edge, bottom edge on its top edge.
void CColorCountDialog::place()
{
    // The timer may fire after the dialog has been unloaded, hence the second test.
    if (!m_panel || !isLoaded())
        return;
    const QPoint at = m_panel->mapToGlobal(QPoint(0, 0));
    // Height() is in twips like the result: a panel top at 400 pixels and a height of 1500 give
    // 6000 - 1500 = 4500, which is 300 pixels.
    Move(at.x() * 15.0, at.y() * 15.0 - Height());
}

void CColorCountDialog::Form_KeyDown(int& KeyCode, int Shift)
{
    // Shifted digits of the top row are left alone, as they type other characters; the number pad
    // is taken whatever Shift says.
    if (KeyCode >= forms::vbKey0 && KeyCode <= forms::vbKey0 + 9 && Shift == 0) {
        typeDigit(KeyCode - forms::vbKey0);
        KeyCode = 0;
        return;
    }
    if (KeyCode >= forms::vbKeyNumpad0 && KeyCode <= forms::vbKeyNumpad0 + 9) {
        typeDigit(KeyCode - forms::vbKeyNumpad0);
        KeyCode = 0;
        return;
    }
    if (KeyCode == forms::vbKeyBack && !m_typed.isEmpty()) {
        m_typed.chop(1);
        // 12 cut to 1 is shown but not sent, and the spin stays at 12; removing the last digit
        // brings the spin's count back to the display.
        if (m_typed.toInt() >= kMinCount) {
            m_spin->setPosition(m_typed.toInt());
            sendCount(m_spin->Position());
        }
        m_countDisplay->setCaption(m_typed.isEmpty() ? QString::number(m_spin->Position()) : m_typed);
        KeyCode = 0;
        return;
    }
    if (KeyCode == forms::vbKeyUp || KeyCode == forms::vbKeyDown)
        m_typed.clear();
    const int p = m_spin->Position();
    if (KeyCode == forms::vbKeyUp && p < kMaxCount) {
        m_spin->setPosition(p + 1);
    } else if (KeyCode == forms::vbKeyDown && p > kMinCount) {
        m_spin->setPosition(p - 1);
    } else {
        return;
    }
    sendCount(m_spin->Position());
    KeyCode = 0;
}

void CColorCountDialog::typeDigit(int digit)
{
    m_typed += QChar(u'0' + digit);
    // A number past the top starts again with this digit (a nought starts nothing).
    if (m_typed.toInt() > kMaxCount)
        m_typed = digit == 0 ? QString() : QString(QChar(u'0' + digit));
    // Typing 1, 2, 8 sends 12 and then 128. 25 followed by 6 makes 256 and restarts as 6; 30
    // followed by 0 empties the text, and the display returns to 30.
    if (m_typed.toInt() >= kMinCount) {
        m_spin->setPosition(m_typed.toInt());
        sendCount(m_spin->Position());
    }
    m_countDisplay->setCaption(m_typed.isEmpty() ? QString::number(m_spin->Position()) : m_typed);
}

void CColorCountDialog::sendCount(int count)
{
    if (m_panel)
        m_panel->OnSetCount(count);
}

void CColorCountDialog::end(int result)
{
    // Stored before Unload(), as DoModal() returns it once Show() comes back.
    m_result = result;
    Unload();
}

} // namespace lornet

#include "moc_colorcountdialog.cpp"

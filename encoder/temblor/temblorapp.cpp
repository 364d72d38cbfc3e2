/*
 * Answers the Control Panel's messages for one applet and supplies its name and icon. State is
 * kept in the single CTemblorApp: CPL_INIT reads the owner text, CPL_GETCOUNT builds the password
 * from it, and CPL_DBLCLK passes that password to the list dialog. The messages therefore have to
 * come in this order; a double-click before the count would open the dialog with an empty
 * password.
 */
#include "temblorapp.h"

#include "encoderlistdlg.h"

#include <encoder/common/board.h>
#include <encoder/common/records.h>
#include <forms/msgbox.h>

#include <QPainter>

namespace temblor {

CTemblorApp& theApp()
{
    static CTemblorApp app;
    return app;
}

QString LoadAppletString(int32_t id)
{
    return id == kAppletName ? QStringLiteral("Sorvik Encoders") : QString();
}

QImage LoadAppletIcon(int32_t id)
{
    if (id != kAppletIcon)
        return {};
    // A measuring wheel over a scale.
    QImage icon(32, 32, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(0x30, 0x70, 0x40));
    p.drawEllipse(QPointF(16, 13), 10, 10);
    p.setBrush(QColor(0xD0, 0xD0, 0xD0));
    p.drawEllipse(QPointF(16, 13), 2.5, 2.5);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    p.drawLine(2, 28, 30, 28);
    // Ticks at 2, 10, 18 and 26 are the long ones, those at 6, 14, 22 and 30 the short ones.
    for (int x = 2; x <= 30; x += 4)
        p.drawLine(x, x % 8 == 2 ? 24 : 26, x, 28);
    return icon;
}

int32_t CPlApplet(int32_t hWnd, uint32_t message, intptr_t param1, intptr_t param2)
{
    CTemblorApp& app = theApp();
    switch (message) {
    case cpl::CPL_INIT: {
        app.ownerText = encoder::ReadOwnerText();
        // An empty owner text gives no password either.
        app.ownerAvailable = app.ownerText.has_value() && !app.ownerText->isEmpty();
        // Success even without an owner text; zero would make the panel give up the applet.
        return 1;
    }
    case cpl::CPL_GETCOUNT:
        // ownerAvailable implies a value, so the dereference holds.
        app.password = app.ownerAvailable ? encoder::RecordPassword(*app.ownerText) : QString();
        return 1;
    case cpl::CPL_INQUIRE: {
        auto* info = reinterpret_cast<cpl::CPLINFO*>(param2);
        if (info) {
            info->idIcon = kAppletIcon;
            info->idName = kAppletName;
            info->idInfo = kAppletName;
            info->lData = 0;
        }
        return 0;
    }
    case cpl::CPL_DBLCLK: {
        // Detection is repeated for each double-click, not remembered from the start.
        const encoder::EncoderCounterType type = encoder::DetectEncoderBoard();
        if (type == encoder::EncoderCounterType::NoBoard) {
            forms::MsgBox(QStringLiteral("No appropriate hardware was detected."), forms::vbCritical,
                          QString::fromLatin1(kSettingsTitle));
            return kNoHardwareResult;
        }
        CEncoderListDlg dlg(type, app.password);
        dlg.DoModal();
        return 0;
    }
    case cpl::CPL_STOP:
    case cpl::CPL_EXIT:
        // Reached for both closing messages; a second pass changes nothing.
        app.ownerText.reset();
        app.ownerAvailable = false;
        app.password.clear();
        return 0;
    default:
        return 0;
    }
}

} // namespace temblor

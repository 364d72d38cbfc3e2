/*
 * Lets the user adjust the region gate and threshold in a modal form while watching them on an
 * A-scan. DoModal builds the form, shows it and returns whether OK ended it. Each button click
 * arrives in Command, which either closes the form or passes the current values through
 * applyRoiCommand and redraws the scan. applyRoiCommand holds all the limits and touches no
 * window.
 */
#include "roidlg.h"

#include <forms/vbconst.h>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace zunder35 {

// Works on a copy and returns it. It expects start in steps of 5, width in steps of 10 from 10 to
// 200, and start + width no larger than 200; each command then keeps these rules. A command at its
// limit returns the values unchanged.
RoiValues applyRoiCommand(RoiValues v, int command, bool rf)
{
    switch (command) {
    case CmdStartLeft:
        if (v.start > 0)
            v.start -= 5;
        break;
    case CmdStartRight:
        if (v.start + v.width < 200)
            v.start += 5;
        break;
    case CmdThresholdUp:
        if (v.threshold + 5 <= 95)
            v.threshold += 5;
        // With rf the threshold steps over 0, since its sign selects the half wave: up from -5
        // gives 0 and then 5. Downwards it goes from 5 to -5 in the same way.
        if (rf && v.threshold == 0)
            v.threshold = 5;
        break;
    case CmdThresholdDown:
        if (v.threshold - 5 >= (rf ? -95 : 5))
            v.threshold -= 5;
        if (rf && v.threshold == 0)
            v.threshold = -5;
        break;
    case CmdWider:
        if (v.width != 200) {
            v.width += 10;
            // Widening moves both ends by 5 to keep the centre, unless an edge is in the way.
            // Start 190 with width 10 becomes width 20 and start 185, which is then held at 180.
            v.start -= 5;
            v.start = std::max(std::min(v.start, 200 - v.width), 0);
        }
        break;
    case CmdNarrower:
        if (v.width != 10) {
            v.width -= 10;
            v.start += 5;
        }
        break;
    default:
        break;
    }
    return v;
}

CROIDlg::CROIDlg(const Setup& s) : setup_(s), values_(s.values) {}

CROIDlg::~CROIDlg()
{
    // Covers a form that is still loaded when the dialog object goes away.
    if (form_.isLoaded())
        form_.Unload();
}

bool CROIDlg::DoModal()
{
    form_.Load();
    form_.setCaption(QStringLiteral("ROI"));
    form_.setBorderStyle(forms::vbFixedDialog);
    form_.setBackColor(0x000000);
    QWidget* client = form_.client();
    // The extra 73 pixels hold two rows of 30-pixel buttons, at 5 and 38, with 5 pixels left
    // below.
    client->setFixedSize(kAScanWidth, kAScanHeight + 73);
    client->setAutoFillBackground(true);
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, Qt::black);
    client->setPalette(pal);
    ascan_ = new CAScanWnd(client, 0, 0, true);
    ascan_->SetGate(values_.start, values_.width, values_.threshold, setup_.rf);
    if (setup_.curveMode != 0)
        ascan_->SetDac(setup_.curve, setup_.rf, setup_.offsets);
    ascan_->ShowAScan(setup_.ascan);
    struct B {
        int x, row, command, normal, pressed;
    };
    const int right = kAScanWidth - 40;
    const B buttons[] = {
        {10, 1, CmdStartLeft, 224, 223},  {10, 2, CmdStartRight, 228, 227}, {55, 1, CmdThresholdUp, 217, 231},
        {55, 2, CmdThresholdDown, 220, 219}, {100, 1, CmdWider, 222, 221}, {100, 2, CmdNarrower, 230, 229},
        {right, 1, CmdOk, 226, 225},      {right, 2, CmdCancel, 218, 232},
    };
    for (const B& b : buttons) {
        auto* w = new RoiButton(client, b.command, b.normal, b.pressed);
        w->move(b.x, kAScanHeight + (b.row == 1 ? 5 : 38));
        // The command number is captured by value, because the button table is local to this call.
        connect(w, &QAbstractButton::clicked, this, [this, c = b.command] { Command(c); });
    }
    form_.window()->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = form_.window()->frameGeometry();
        r.moveCenter(screen->geometry().center());
        form_.window()->move(r.topLeft());
    }
    // Preset to false, so a form closed without the OK button counts as cancelled.
    ok_ = false;
    form_.Show(forms::vbModal);
    const bool ok = ok_;
    // Closing the window may already have unloaded the form, hence the test.
    if (form_.isLoaded())
        form_.Unload();
    // The scan window is a child of the form's client, so the pointer is dropped with the form;
    // Command tests it before use.
    ascan_ = nullptr;
    return ok;
}

void CROIDlg::Command(int command)
{
    if (command == CmdOk || command == CmdCancel) {
        // Hiding ends the modal Show, and DoModal does the unloading. Cancel leaves the edited
        // values_ in place, so only the result of DoModal tells whether they count.
        ok_ = command == CmdOk;
        form_.Hide();
        return;
    }
    values_ = applyRoiCommand(values_, command, setup_.rf);
    if (ascan_) {
        // The gate is set before the scan is shown again, in the same order as in DoModal.
        ascan_->SetGate(values_.start, values_.width, values_.threshold, setup_.rf);
        ascan_->ShowAScan(setup_.ascan);
    }
}

RoiButton::RoiButton(QWidget* parent, int command, int normal, int pressed)
    : QAbstractButton(parent), command_(command), normal_(normal), pressed_(pressed)
{
    // The command number as object name lets a button be found among the form's children.
    setObjectName(QString::number(command));
    setFixedSize(30, 30);
    setFocusPolicy(Qt::NoFocus);
    show();
}

// The button pictures (resources 217 to 232): a raised or sunken face with
// the sign of the command.
void RoiButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool down = isDown();
    p.fillRect(rect(), QColor(192, 192, 192));
    p.setPen(down ? QColor(64, 64, 64) : Qt::white);
    p.drawLine(0, 0, 29, 0);
    p.drawLine(0, 0, 0, 29);
    p.setPen(down ? Qt::white : QColor(64, 64, 64));
    p.drawLine(29, 0, 29, 29);
    p.drawLine(0, 29, 29, 29);
    // Every command given to a button needs a sign here, as at() throws for a missing key.
    static const std::map<int, const char*> signs{
        {CmdStartLeft, "<"}, {CmdStartRight, ">"}, {CmdThresholdUp, "+"}, {CmdThresholdDown, "-"},
        {CmdWider, "<>"},    {CmdNarrower, "><"},  {CmdOk, "OK"},         {CmdCancel, "X"}};
    p.setPen(Qt::black);
    p.drawText(rect().translated(down ? 1 : 0, down ? 1 : 0), Qt::AlignCenter,
               QString::fromLatin1(signs.at(command_)));
    Q_UNUSED(normal_);
    Q_UNUSED(pressed_);
}

} // namespace zunder35

#include "moc_roidlg.cpp"

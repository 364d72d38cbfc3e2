#include "arrowsform.h"

#include "pagelook.h"

#include <forms/picturebox.h>
#include <forms/screen.h>
#include <forms/vbconst.h>
#include <gdi/textcapture.h>

#include <QImage>
#include <QPainter>
#include <QPolygonF>

namespace tmpl {

using forms::Screen;

namespace {

// Design size in twips, and the offset below the on-line window's top.
constexpr double kWidth = 2940, kHeight = 555, kBelowTop = 2805;
// The small A-scan window's column: 640 pixels centred, the overlay 206 wide.
constexpr double kAreaWidth = 640, kOverlayWidth = 206;

} // namespace

ArrowsForm::ArrowsForm() = default;
ArrowsForm::~ArrowsForm() = default;

QImage ArrowsForm::storedPicture()
{
    const int w = int(kWidth / forms::kTwipsPerPixel), h = int(kHeight / forms::kTwipsPerPixel);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(228, 240, 255));
    return gdi::lettered(image, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(0, 0, 128));
        p.setBrush(QColor(0, 0, 128));
        // Up and down: the gate threshold; left and right: the gate start.
        auto arrow = [&](QPointF c, qreal dx, qreal dy) {
            const QPointF tip = c + QPointF(dx, dy) * 7, side(-dy, dx);
            p.drawPolygon(QPolygonF{tip, c - QPointF(dx, dy) * 3 + side * 6, c - QPointF(dx, dy) * 3 - side * 6});
        };
        const qreal mid = h / 2.0;
        arrow({12, mid - 7}, 0, -1);
        arrow({12, mid + 9}, 0, 1);
        arrow({w / 2.0 + 6, mid}, -1, 0);
        arrow({w / 2.0 + 26, mid}, 1, 0);
        QFont font = p.font();
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(26, 0, w / 2.0 - 30, h), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Threshold"));
        p.drawText(QRectF(w / 2.0 + 38, 0, w / 2.0 - 40, h), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Start"));
    });
}

void ArrowsForm::design()
{
    setBackColor(kPageBack);
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    // Without caption, control box or buttons a fixed dialog has no title
    // bar: the hint is the arrows' picture in a thin frame.
    setTitleBar(false);
    setShowInTaskbar(false);
    setEnabled(false);
    Move(Left(), Top(), kWidth, kHeight);
    Picture1 = add<forms::PictureBox>(QStringLiteral("Picture1"));
    Picture1->setBorderStyle(0);
    Picture1->setPicture(storedPicture());
    Picture1->Move(0, 0, kWidth, kHeight);
}

void ArrowsForm::Form_Load()
{
    const double pX = Screen.TwipsPerPixelX();
    Move((Screen.Width() - kAreaWidth * pX) / 2, m_windowTop + kBelowTop, kOverlayWidth * pX);
}

void ArrowsForm::showOverlay()
{
    // Shown without taking the activation from the window beneath.
    Load();
    window()->setAttribute(Qt::WA_ShowWithoutActivating);
    window()->show();
    window()->raise();
}

void ArrowsForm::Form_Activate()
{
    // Disabled, the overlay never keeps the activation (where the window
    // system activates every window shown): the arrow keys stay with the
    // window whose stopper turns them into steps.
    if (m_keysWindow && m_keysWindow->isLoaded() && m_keysWindow->Visible())
        m_keysWindow->window()->activateWindow();
}

void ArrowsForm::hideOverlay()
{
    if (!isLoaded())
        Load();
    Hide();
}

} // namespace tmpl

#include "moc_arrowsform.cpp"

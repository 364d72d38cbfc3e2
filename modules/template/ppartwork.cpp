/*
 * Draws small explanatory sketches with fixed pixel coordinates and hands one to a picture
 * control. Each drawing function makes a Sketch, paints through its painter and ends with done(),
 * which closes the recording and replays it onto the filled image. Shapes are painted from back to
 * front, so the order of the calls decides what covers what.
 */
#include "ppartwork.h"

#include "sketches.h"

#include <com/dispatch.h>
#include <com/picture.h>
#include <gdi/textcapture.h>

#include <QPainter>
#include <QPainterPath>
#include <QPicture>

#include <algorithm>
#include <cmath>

namespace tmpl::artwork {

namespace {

const QColor kPaper(228, 240, 255);
const QColor kInk(0, 0, 128);
const QColor kSteel(170, 170, 190);
const QColor kWeld(230, 150, 60);
const QColor kBeam(220, 0, 0);

// Drawn as a recording, so that the picture keeps where its lettering stands.
struct Sketch {
    QImage image;
    QPicture drawing;
    // Declared after drawing, so it is destroyed first, while the device it paints on still
    // exists.
    QPainter p;
    Sketch(int w, int h, QColor back = kPaper) : image(w, h, QImage::Format_RGB32)
    {
        // The background goes straight into the image; everything painted later goes into the
        // recording.
        image.fill(back);
        p.begin(&drawing);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(LetteringFont(QStringLiteral("Liberation Sans"), 10));
        p.setPen(QPen(kInk, 1));
    }
    QImage done()
    {
        // The recording has to be closed before it can be replayed. Nothing may be drawn through p
        // after this.
        p.end();
        return gdi::lettered(image, [this](QPainter& q) { q.drawPicture(0, 0, drawing); });
    }
    void text(int x, int y, const QString& t, QColor c = kInk)
    {
        p.setPen(c);
        p.drawText(x, y, t);
    }
    void dimension(QPointF a, QPointF b)
    {
        p.setPen(QPen(kInk, 1));
        p.drawLine(a, b);
        // The direction from a to b, scaled to 4 pixels. The lower bound of 1 keeps a zero length
        // from dividing by zero. From (56,16) to (66,16), d is (4,0) and n is (0,4), so the
        // arrowhead at a runs to (60,20) and (60,12).
        const QPointF d = (b - a) / std::max(1.0, std::hypot((b - a).x(), (b - a).y())) * 4;
        const QPointF n(-d.y(), d.x());
        p.drawLine(a, a + d + n);
        p.drawLine(a, a + d - n);
        p.drawLine(b, b - d + n);
        p.drawLine(b, b - d - n);
    }
};

void probe(QPainter& p, QRectF r)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kSteel);
    p.drawRect(r);
    // The brush is cleared again so that shapes drawn afterwards are outlines unless they set
    // their own.
    p.setBrush(Qt::NoBrush);
}

} // namespace

QImage ProbeAngle()
{
    Sketch s(89, 89);
    s.p.fillRect(0, 30, 89, 59, kSteel.lighter(115));
    probe(s.p, QRectF(14, 12, 34, 18));
    s.p.setPen(QPen(kInk, 1, Qt::DashLine));
    s.p.drawLine(QPointF(31, 30), QPointF(31, 86));
    s.p.setPen(QPen(kBeam, 2));
    s.p.drawLine(QPointF(31, 30), QPointF(76, 80));
    s.p.setPen(QPen(kInk, 1));
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. The arc is
    // centred on the beam's exit point (31,30), starts straight down on the dashed normal and
    // turns 48 degrees to the beam's side.
    s.p.drawArc(QRectF(11, 10, 40, 40), -90 * 16, 48 * 16);
    s.text(38, 62, QStringLiteral("A"));
    return s.done();
}

QImage ProbeXValue()
{
    Sketch s(89, 89);
    s.p.fillRect(0, 50, 89, 39, kSteel.lighter(115));
    probe(s.p, QRectF(20, 28, 46, 22));
    s.p.setPen(QPen(kBeam, 2));
    s.p.drawLine(QPointF(56, 50), QPointF(84, 84));
    s.p.setPen(QPen(kInk, 1, Qt::DashLine));
    s.p.drawLine(QPointF(56, 50), QPointF(56, 14));
    s.p.drawLine(QPointF(66, 28), QPointF(66, 14));
    // Measures from the beam's exit point at x 56 to the probe's front edge at x 66, the distance
    // lettered XV.
    s.dimension(QPointF(56, 16), QPointF(66, 16));
    s.text(28, 12, QStringLiteral("XV"));
    return s.done();
}

QImage ScanIndex()
{
    Sketch s(192, 128);
    s.p.fillRect(86, 0, 20, 128, kWeld);
    s.p.setPen(QPen(kBeam, 1));
    for (int row = 0; row < 5; ++row) {
        const int y = 20 + row * 20;
        s.p.drawLine(10, y, 80, y);
        s.p.drawLine(112, y, 182, y);
        // The connecting lines change sides from row to row, which makes the zig-zag: on the left
        // half row 0 goes down at x 80 and row 1 at x 10. The fifth row has no successor, so it
        // gets no connector.
        if (row < 4) {
            s.p.drawLine(row % 2 ? 10 : 80, y, row % 2 ? 10 : 80, y + 20);
            s.p.drawLine(row % 2 ? 112 : 182, y, row % 2 ? 112 : 182, y + 20);
        }
    }
    // Spans rows 0 and 1, at y 20 and 40, which is one index step.
    s.dimension(QPointF(50, 20), QPointF(50, 40));
    s.text(54, 34, QStringLiteral("SI"));
    return s.done();
}

QImage SkipSketch()
{
    Sketch s(148, 99, Qt::white);
    s.p.fillRect(0, 20, 148, 50, kSteel.lighter(120));
    s.p.setPen(QPen(kInk, 1));
    s.p.drawLine(0, 20, 148, 20);
    s.p.drawLine(0, 70, 148, 70);
    QPainterPath weld;
    weld.moveTo(122, 20);
    weld.lineTo(140, 20);
    weld.lineTo(134, 70);
    weld.lineTo(128, 70);
    weld.closeSubpath();
    s.p.fillPath(weld, kWeld);
    probe(s.p, QRectF(4, 8, 18, 12));
    s.p.setPen(QPen(kBeam, 1.5));
    // The sound path bounces between the surface at y 20 and the back wall at y 70; two legs, 52
    // pixels across, make one full skip.
    const QPointF path[] = {{16, 20}, {42, 70}, {68, 20}, {94, 70}, {120, 20}};
    s.p.drawPolyline(path, 5);
    s.p.setPen(kInk);
    const char* marks[] = {"0.5", "1", "1.5", "..."};
    for (int i = 0; i < 4; ++i) {
        // The start point gets no mark, hence i + 1. Even marks belong to points on the back wall
        // and stand below it; odd ones stand above the surface: "0.5" is under (42,70) and "1"
        // over (68,20).
        const QPointF& pt = path[i + 1];
        s.p.drawText(QRectF(pt.x() - 12, i % 2 ? 4 : 74, 24, 14), Qt::AlignCenter, QString::fromLatin1(marks[i]));
    }
    return s.done();
}

QImage MicrophoneBar()
{
    Sketch s(184, 54, Qt::white);
    s.p.setPen(QPen(kInk, 1));
    s.p.setBrush(kSteel);
    s.p.drawRect(QRectF(6, 10, 172, 10));
    s.p.setBrush(kInk);
    s.p.drawEllipse(QRectF(18, 6, 18, 18));
    s.p.drawEllipse(QRectF(148, 6, 18, 18));
    s.p.setBrush(Qt::NoBrush);
    // Runs between the centres of the two circles, 18 + 9 = 27 and 148 + 9 = 157.
    s.dimension(QPointF(27, 34), QPointF(157, 34));
    s.text(78, 50, QStringLiteral("Base"));
    return s.done();
}

QImage WeldThick()
{
    Sketch s(132, 80);
    s.p.fillRect(6, 18, 120, 40, kSteel.lighter(115));
    QPainterPath weld;
    weld.moveTo(54, 18);
    weld.lineTo(78, 18);
    weld.lineTo(70, 58);
    weld.lineTo(62, 58);
    weld.closeSubpath();
    s.p.fillPath(weld, kWeld);
    s.dimension(QPointF(114, 18), QPointF(114, 58));
    s.text(92, 74, QStringLiteral("WT"));
    return s.done();
}

QImage WeldWidth()
{
    Sketch s(136, 80);
    s.p.fillRect(6, 10, 124, 50, kSteel.lighter(115));
    s.p.fillRect(54, 10, 28, 50, kWeld);
    s.dimension(QPointF(54, 66), QPointF(82, 66));
    s.text(56, 78, QStringLiteral("WW"));
    return s.done();
}

QImage PipeRadius()
{
    Sketch s(138, 76);
    s.p.setPen(QPen(kInk, 1));
    s.p.setBrush(kSteel.lighter(115));
    s.p.drawEllipse(QRectF(38, 4, 62, 62));
    // Filling the inner circle with the background colour turns the disc into a ring.
    s.p.setBrush(kPaper);
    s.p.drawEllipse(QRectF(46, 12, 46, 46));
    s.p.setBrush(Qt::NoBrush);
    // From the centre (69,35) to the outer edge at 69 + 31 = 100.
    s.dimension(QPointF(69, 35), QPointF(100, 35));
    s.text(104, 40, QStringLiteral("D/2"));
    return s.done();
}

void SetTTPicture(const com::Ref<com::IUnknown>& pic, const QImage& image)
{
    const vb::Variant picture[] = {vb::Variant(com::makePicture(image).get())};
    // The property is set by name through late binding, as a Set and not a Let, because the value
    // is an object.
    com::invoke(vb::Variant(pic.get()), u"Picture", com::CallKind::Set, picture);
}

} // namespace tmpl::artwork

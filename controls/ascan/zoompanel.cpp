/*
 * Draws the readout into one picture per area; the child window only copies these pictures to the
 * screen. Create computes the layout from the public settings, makes the pictures and the window
 * and draws the first contents. After that a setter redraws the picture of its own area and asks
 * the window to repaint that rectangle. The gate block has two pictures: one with the labels
 * alone, and a copy of it on which the values are drawn. Without a window the setters draw
 * nothing, but gain and measurement index are kept for the next Create.
 */
#include "zoompanel.h"

#include <gdi/font.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <functional>

namespace pirel35 {

namespace {

const QColor kZoomGreen(0, 255, 0);
const QColor kGateB(128, 128, 255); // 0xFF8080 as the panel's colours are written
constexpr int kBlockTop = 96;
constexpr int kControlId = 22136;

// An underscore marks the next letter for the Symbol font: "_DVC(A)" is shown as a Greek letter
// followed by "VC(A)". Entry i becomes names[i + 1], because names[0] is the text for no
// measurement.
const char* const kNames[19] = {"T(A)", "s(A)", "t(A)", "a(A)", "V(A)", "H(a)", "T(B)", "s(B)", "t(B)", "a(B)",
                                "V(B)", "H(B)", "_DT", "_Ds", "_Dt", "_Da", "_DV", "_DVC(A)", "_DVC(B)"};
// Indexed by 4 * gate + row, the same order as the value rectangles and the texts of
// ShowGateValues. With two rows only V and s of each gate are used.
const char* const kLabels[8] = {"V(a)", "s(a)", "t(a)", "a(a)", "V(b)", "s(b)", "t(b)", "a(b)"};

gdi::FontDesc arialBold(float points) { return gdi::makeFont(QStringLiteral("Arial"), points, true); }

QImage blackImage(const QRect& r)
{
    // At least one pixel each way: a QImage of size zero is null, and a QPainter cannot draw on
    // it.
    QImage img(std::max(r.width(), 1), std::max(r.height(), 1), QImage::Format_RGB32);
    img.fill(Qt::black);
    return img;
}

// Text drawn with its top-left corner at (x, y).
void drawAt(QPainter& p, int x, int y, const QString& text)
{
    // drawText takes the baseline, so the ascent is added to y.
    p.drawText(QPoint(x, y + QFontMetrics(p.font()).ascent()), text);
}

void fillRow(QImage& img, int row, int from, int count, const QColor& c)
{
    // Clipped pixel by pixel, since a long text can push the arrows past the edge of the picture
    // and setPixelColor must not be given a point outside it.
    for (int i = 0; i < count; ++i)
        if (img.rect().contains(from + i, row))
            img.setPixelColor(from + i, row, c);
}

void fillColumn(QImage& img, int column, int from, int count, const QColor& c)
{
    for (int i = 0; i < count; ++i)
        if (img.rect().contains(column, from + i))
            img.setPixelColor(column, from + i, c);
}

// A bare surface that leaves its painting to the function given. Qt does not erase an opaque
// widget before painting, so that function has to cover what it wants black.
class PanelWindow : public QWidget {
public:
    PanelWindow(QWidget* parent, std::function<void(QPainter&)> paint) : QWidget(parent), paint_(std::move(paint))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paint_(p);
    }

private:
    std::function<void(QPainter&)> paint_;
};

} // namespace

// The rectangles are in window coordinates, except labelRects and valueRects, which count from the
// top of the gate block.
struct CZoomPanel::Areas {
    QFont label, value, gain, meas;
    gdi::FontDesc symbolDesc;
    QFont symbol;
    int th = 10;
    QRect caption, gainArea, name, valueArea, block;
    QImage captionImg, gainImg, nameImg, valueImg, labelsImg, valuesImg;
    std::array<QRect, 8> labelRects, valueRects;
};

CZoomPanel::CZoomPanel() : areas_(std::make_unique<Areas>()) { names[0] = QStringLiteral("OFF"); }

CZoomPanel::~CZoomPanel() { Destroy(); }

void CZoomPanel::Create(QWidget* parent, const QRect& r)
{
    // The old window goes first, because its paint function reads the areas and settings that are
    // replaced below.
    Destroy();
    for (int i = 0; i < 19; ++i)
        names[size_t(i + 1)] = QString::fromLatin1(kNames[i]);
    Areas& a = *areas_;
    // Starting from empty areas also empties the rectangles of a gate that was shown last time and
    // is not shown now.
    a = Areas{};
    a.label = gdi::toQFont(arialBold(10), 96);
    a.value = gdi::toQFont(arialBold(11), 96);
    a.gain = gdi::toQFont(arialBold(15), 96);
    a.meas = gdi::toQFont(arialBold(15), 96);
    a.symbolDesc = arialBold(10);
    a.symbolDesc.Name = QStringLiteral("Symbol");
    a.symbol = gdi::toQFont(a.symbolDesc, 96);
    a.th = std::max(10, QFontMetrics(a.label).height());

    const int W = r.width(), C = r.height();
    // U is the end of the upper part. For a panel 180 high with gates and a text height of 16, the
    // rows are: caption 2 to 17, gain 18 to 47, name 48 to 63, value 64 to 95, gate block 96 to
    // 179.
    const int U = gateMode > 0 ? kBlockTop : C;
    // A QRect made of two points includes both, so one is taken off the right and bottom edges,
    // which are meant as outside.
    a.caption = QRect(QPoint(0, 2), QPoint(W, a.th + 2) - QPoint(1, 1));
    a.gainArea = QRect(QPoint(0, a.th + 2), QPoint(W, U / 2) - QPoint(1, 1));
    // Without the gain the name moves up to row 15 and the value area takes the rows gained.
    const int y = noGain ? 15 : U / 2;
    a.name = QRect(0, y, W, a.th);
    a.valueArea = QRect(QPoint(0, a.name.bottom() + 1), QPoint(W, U) - QPoint(1, 1));
    a.captionImg = blackImage(a.caption);
    a.gainImg = blackImage(a.gainArea);
    a.nameImg = blackImage(a.name);
    a.valueImg = blackImage(a.valueArea);
    if (gateMode > 0) {
        a.block = QRect(0, kBlockTop, W, C - kBlockTop);
        a.labelsImg = blackImage(a.block);
    }

    // Capturing this is sound because the panel cannot be copied and its destructor deletes the
    // window.
    auto* w = new PanelWindow(parent, [this](QPainter& p) {
        const Areas& a = *areas_;
        // Blackens all rows above the name, which no picture covers when the gain is left out;
        // with the gain it covers the two rows above the caption.
        p.fillRect(QRect(0, 0, window_ ? window_->width() : 0, a.name.top()), Qt::black);
        if (!noGain) {
            p.drawImage(a.caption.topLeft(), a.captionImg);
            p.drawImage(a.gainArea.topLeft(), a.gainImg);
        }
        p.drawImage(a.name.topLeft(), a.nameImg);
        p.drawImage(a.valueArea.topLeft(), a.valueImg);
        if (gateMode > 0)
            p.drawImage(QPoint(0, kBlockTop), a.valuesImg);
    });
    w->setObjectName(QString::number(kControlId));
    w->setGeometry(r);
    // A disabled widget takes no focus, so the arrow keys keep going to the control.
    w->setEnabled(false);
    window_ = w;
    // The pictures are filled before show(), so the first paint finds them complete.
    drawCaption();
    drawGain();
    drawName();
    clearValue();
    if (gateMode > 0)
        drawLabels();
    w->show();
}

void CZoomPanel::Destroy()
{
    // If the parent has already deleted the window, the QPointer is null and the delete does
    // nothing; a second call is harmless for the same reason.
    delete window_.data();
    window_ = nullptr;
}

void CZoomPanel::show(const QRect& area)
{
    // update() only queues the repaint, so the picture must be finished by the time control
    // returns to the event loop, not before this call.
    if (window_)
        window_->update(area);
}

QString CZoomPanel::gainText() const { return QString::asprintf("%3.1f dB", double(gainValue)); }

QString CZoomPanel::nameText() const
{
    // An index outside 0 to 19 falls back to names[0]. Index 13 gives "Value: _DT", where the
    // underscore is at 7: the text before it, the Greek letter for D and then "T" are joined.
    const QString s = prefix + names[size_t(measIndex >= 0 && measIndex < 20 ? measIndex : 0)];
    const qsizetype d = s.indexOf(u'_');
    if (d < 0 || d + 1 >= s.size())
        return s;
    return s.left(d) + gdi::displayText(areas_->symbolDesc, s.mid(d + 1, 1)) + s.mid(d + 2);
}

const std::array<QRect, 8>& CZoomPanel::valueRects() const { return areas_->valueRects; }

void CZoomPanel::drawCaption()
{
    Areas& a = *areas_;
    a.captionImg.fill(Qt::black);
    if (noGain)
        return;
    QPainter p(&a.captionImg);
    p.setFont(a.label);
    p.setPen(kZoomGreen);
    const QFontMetrics m(a.label);
    const int w = m.horizontalAdvance(caption), h = m.height();
    const int Wc = a.caption.width(), Hc = a.caption.height();
    // The 10 pixels kept free hold the gap and the arrows. In a width of 150 a caption 60 wide
    // starts at 40 and ends at 99, and the arrows take columns 103 to 109.
    const int x = (Wc - w - 10) / 2, y = (Hc - h) / 2;
    drawAt(p, x, y, caption);
    // The painter ends here because the arrows are written straight into the picture.
    p.end();
    // The up and down arrows of the gain keys.
    const int x0 = x + w + 7, r0 = (Hc - 10) / 2;
    for (int j = 0; j < 4; ++j) {
        // The up arrow grows from 1 to 7 pixels over four rows; after a gap of two rows the down
        // arrow shrinks from 7 to 1.
        fillRow(a.captionImg, r0 + j, x0 - 1 - j, 2 * j + 1, kZoomGreen);
        fillRow(a.captionImg, r0 + 6 + j, x0 - 4 + j, 7 - 2 * j, kZoomGreen);
    }
}

void CZoomPanel::drawGain()
{
    Areas& a = *areas_;
    a.gainImg.fill(Qt::black);
    if (noGain)
        return;
    QPainter p(&a.gainImg);
    p.setFont(a.gain);
    p.setPen(kZoomGreen);
    p.drawText(a.gainImg.rect(), Qt::AlignCenter | Qt::TextSingleLine, gainText());
}

void CZoomPanel::drawName()
{
    Areas& a = *areas_;
    a.nameImg.fill(Qt::black);
    QPainter p(&a.nameImg);
    p.setPen(kZoomGreen);
    const QFontMetrics m(a.label), sm(a.symbol);
    const int Wn = a.nameImg.width(), Hn = a.nameImg.height();
    // Split as in nameText, but kept in three pieces, since the Greek letter has its own font and
    // width and the whole is centred by the sum of the three.
    const QString T = prefix + names[size_t(measIndex >= 0 && measIndex < 20 ? measIndex : 0)];
    const qsizetype d = T.indexOf(u'_');
    int g;
    if (d < 0 || d + 1 >= T.size()) {
        // The 12 pixels cover the gap of 2 and the 9 columns of both arrows, with one to spare.
        const int x = (Wn - (m.horizontalAdvance(T) + 12)) / 2, y = (Hn - m.height()) / 2;
        p.setFont(a.label);
        drawAt(p, x, y, T);
        g = x + m.horizontalAdvance(T) + 2;
    } else {
        // The letter behind the underscore is a Greek one.
        const QString left = T.left(d), right = T.mid(d + 2);
        const QString greek = gdi::displayText(a.symbolDesc, T.mid(d + 1, 1));
        const int wl = m.horizontalAdvance(left), wg = sm.horizontalAdvance(greek), wr = m.horizontalAdvance(right);
        int x = (Wn - (wl + wg + wr + 12)) / 2;
        const int y = (Hn - m.height()) / 2;
        p.setFont(a.label);
        drawAt(p, x, y, left);
        x += wl;
        p.setFont(a.symbol);
        drawAt(p, x, y, greek);
        x += wg;
        p.setFont(a.label);
        drawAt(p, x, y, right);
        g = x + wr + 2;
    }
    p.end();
    // The left and right arrows of the measurement keys.
    const int mid = Hn / 2;
    for (int j = 0; j < 4; ++j) {
        // Four columns of 1, 3, 5 and 7 pixels around the middle row point left; the next line
        // draws them mirrored, one column further on.
        fillColumn(a.nameImg, g + j, mid - j, 2 * j + 1, kZoomGreen);
        fillColumn(a.nameImg, g + 5 + j, mid - 3 + j, 7 - 2 * j, kZoomGreen);
    }
}

void CZoomPanel::clearValue() { areas_->valueImg.fill(Qt::black); }

void CZoomPanel::drawLabels()
{
    Areas& a = *areas_;
    const int W = a.block.width(), G = a.block.height(), q = G / 4, hh = G / 2, th = a.th;
    struct Row {
        int labelTop, labelBottom, valueTop, valueBottom;
    };
    // The last row ends at G and so takes up what the division leaves over. With G = 154 and th =
    // 16, q is 38 and hh is 77: the rows start at 0, 38, 77 and 115, and each value begins 16
    // below its label.
    const std::array<Row, 4> rows = twoRows ? std::array<Row, 4>{Row{0, th, th, hh}, Row{hh, hh + th, hh + th, G}, Row{}, Row{}}
                                            : std::array<Row, 4>{Row{0, th, th, q}, Row{q, q + th, q + th, hh},
                                                                 Row{hh, hh + th, hh + th, hh + q},
                                                                 Row{hh + q, hh + q + th, hh + q + th, G}};
    const int count = twoRows ? 2 : 4;
    QPainter p(&a.labelsImg);
    p.setFont(a.label);
    for (int gate = 0; gate < 2; ++gate) {
        if (!(gateMode & (1 << gate)))
            continue;
        // With both gates shown A has the left half and B the right, columns 0 to 74 and 75 to 149
        // of 150; a single gate has the full width.
        const int x0 = gateMode == 3 && gate == 1 ? W / 2 : 0;
        const int x1 = gateMode == 3 && gate == 0 ? W / 2 : W;
        p.setPen(gate == 0 ? kZoomGreen : kGateB);
        for (int i = 0; i < count; ++i) {
            const Row& r = rows[size_t(i)];
            const QRect label(QPoint(x0, r.labelTop), QPoint(x1, r.labelBottom) - QPoint(1, 1));
            a.labelRects[size_t(4 * gate + i)] = label;
            a.valueRects[size_t(4 * gate + i)] = QRect(QPoint(x0, r.valueTop), QPoint(x1, r.valueBottom) - QPoint(1, 1));
            p.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, QString::fromLatin1(kLabels[4 * gate + i]));
        }
    }
    p.end();
    // Until the first values arrive the block shows its labels alone.
    a.valuesImg = a.labelsImg.copy();
}

void CZoomPanel::SetGainValue(float value)
{
    gainValue = value;
    if (!window_)
        return;
    drawGain();
    show(areas_->gainArea);
}

void CZoomPanel::SetMeasurementIndex(int16_t index)
{
    measIndex = index;
    if (!window_)
        return;
    drawName();
    // The old value belongs to the measurement just left, so the area stays black until the next
    // SetValueText.
    clearValue();
    show(areas_->name);
    show(areas_->valueArea);
}

void CZoomPanel::SetValueText(const QString& text)
{
    // The text is not stored: without a window it is lost, and with index 0 the area is only
    // cleared.
    if (!window_)
        return;
    Areas& a = *areas_;
    clearValue();
    if (measIndex != 0) {
        QPainter p(&a.valueImg);
        p.setFont(a.meas);
        p.setPen(kZoomGreen);
        p.drawText(a.valueImg.rect(), Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    show(a.valueArea);
}

void CZoomPanel::ShowGateValues(const std::array<QString, 8>& texts)
{
    if (!window_ || gateMode <= 0)
        return;
    Areas& a = *areas_;
    // Starting again from the labels wipes the previous values, which would otherwise show through
    // the new ones.
    a.valuesImg = a.labelsImg.copy();
    const int count = twoRows ? 2 : 4;
    QPainter p(&a.valuesImg);
    p.setFont(a.value);
    for (int gate = 0; gate < 2; ++gate) {
        if (!(gateMode & (1 << gate)))
            continue;
        p.setPen(gate == 0 ? kZoomGreen : kGateB);
        for (int i = 0; i < count; ++i)
            p.drawText(a.valueRects[size_t(4 * gate + i)], Qt::AlignCenter | Qt::TextSingleLine,
                       texts[size_t(4 * gate + i)]);
    }
    p.end();
    show(a.block);
}

// grab() paints the window anew, so this is the composed view of all areas; without a window the
// picture is null.
QImage CZoomPanel::picture() const { return window_ ? window_->grab().toImage() : QImage(); }

} // namespace pirel35

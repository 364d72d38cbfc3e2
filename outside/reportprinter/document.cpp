/*
 * Builds a report from calls that are both recorded and passed to a layout, then prints the
 * laid-out pages. Calls such as SetPage or AddTable give their text to record() first and check
 * their arguments afterwards, so a refused call is recorded too, and the layout is not touched by
 * it. Text is laid out with the font and alignment the document holds at the moment of the call.
 * PrintOut() hands the pages to render(), which sends portrait pages item by item and landscape
 * pages as turned images.
 */
#include "document.h"

#include <com/error.h>
#include <gdi/error.h>
#include <print/printer.h>
#include <print/printers.h>
#include <vb/numtext.h>

#include <QFontMetricsF>
#include <QMetaProperty>
#include <QPainter>
#include <QTransform>
#include <algorithm>

namespace reportprinter {

namespace {

QString quoted(const QString& s) { return u'"' + s + u'"'; }

// Indexes the raw data from 0, so the array's lower bound plays no part.
QString numberList(const vb::Array<float>& a)
{
    QStringList parts;
    for (int32_t i = 0; i < a.count(); ++i)
        parts << logNumber(a.data()[i]);
    return parts.join(QStringLiteral(", "));
}

std::vector<double> toVector(const vb::Array<float>& a)
{
    std::vector<double> out;
    for (int32_t i = 0; i < a.count(); ++i)
        out.push_back(a.data()[i]);
    return out;
}

QString pictureText(const com::Ref<com::IPicture>& p)
{
    if (!p)
        return QStringLiteral("Nothing");
    return QStringLiteral("%1x%2 px").arg(p->widthPixels()).arg(p->heightPixels());
}

// Takes a snapshot of the font object's values, so the result does not follow later changes of
// that object. Weight comes from Bold alone: 700 or 400.
gdi::FontDesc describe(const com::Font& f)
{
    gdi::FontDesc d;
    d.Name = f.Name();
    d.Size = f.Size();
    d.Bold = bool(f.Bold());
    d.Weight = d.Bold ? 700 : 400;
    d.Italic = bool(f.Italic());
    d.Underline = bool(f.Underline());
    d.Strikethrough = bool(f.Strikethrough());
    d.Charset = f.Charset();
    return d;
}

// Makes a new object on each call, so the flow, table and draw fonts can be changed independently.
com::Ref<com::Font> startFont()
{
    auto f = com::make<com::Font>();
    f->setName(QStringLiteral("Arial"));
    f->setSize(10);
    return f;
}

} // namespace

// Narrowed to float first, because the interface passes singles: 0.1 held as a float and widened
// to double would otherwise show its extra digits.
QString logNumber(double v) { return vb::CStr(float(v)); }

Document::Document() : m_font(startFont()), m_tableFont(startFont()), m_drawFont(startFont())
{
    // Every change of a font object is an operation of the document.
    auto watch = [this](com::Font* font, const QString& name) {
        // The document is the connection's context object, so the connection ends with the
        // document even if a caller still holds the font. The fonts were given their starting
        // values before this, so those are not recorded.
        connect(font, &com::Font::FontChanged, this, [this, font, name](const QString& property) {
            // The signal carries only the property's name, so the new value is read back through
            // the meta-object. Setting Size to 12 on the flow font is recorded as Font.Size = 12.
            const QVariant v = font->property(property.toLatin1().constData());
            QString value;
            if (v.metaType() == QMetaType::fromType<vb::Bool>())
                value = bool(v.value<vb::Bool>()) ? QStringLiteral("True") : QStringLiteral("False");
            else if (v.metaType() == QMetaType::fromType<QString>())
                value = quoted(v.toString());
            else
                value = logNumber(v.toDouble());
            record(name + u'.' + property + QStringLiteral(" = ") + value);
        });
    };
    watch(m_font.get(), QStringLiteral("Font"));
    watch(m_tableFont.get(), QStringLiteral("TableFont"));
    watch(m_drawFont.get(), QStringLiteral("DrawFont"));
}

Document::~Document() = default;

gdi::FontDesc Document::flowFont() const { return describe(*m_font); }
gdi::FontDesc Document::cellFont() const { return describe(*m_tableFont); }
gdi::FontDesc Document::drawFont() const { return describe(*m_drawFont); }

void Document::NewPage()
{
    record(QStringLiteral("NewPage"));
    m_layout.newPage();
}

void Document::DrawPicture(const com::Ref<com::IPicture>& Picture, float X, float Y, float Width, float Height)
{
    record(QStringLiteral("DrawPicture(%1, %2, %3, %4, %5)")
               .arg(pictureText(Picture), logNumber(X), logNumber(Y), logNumber(Width), logNumber(Height)));
    // A missing picture goes to the layout as a null image, and the call still fails if the layout
    // refuses it.
    if (!m_layout.drawPicture(Picture ? Picture->image() : QImage(), X, Y, Width, Height))
        throw com::Error(5); // no drawing area open
}

com::Ref<com::IFont> Document::DrawFont() const { return m_drawFont; }

float Document::TextHeight(const QString& Text) const { return float(Layout::textSize(Text, drawFont()).height()); }

float Document::TextWidth(const QString& Text)
{
    // Measured before recording, because the entry includes the result. TextHeight() measures the
    // same way but leaves no entry.
    const float width = float(Layout::textSize(Text, drawFont()).width());
    record(QStringLiteral("TextWidth(%1) = %2").arg(quoted(Text), logNumber(width)));
    return width;
}

void Document::DrawBox(float X1, float Y1, float X2, float Y2, vb::Bool Filled, vb::Variant& Color)
{
    // Converted before recording, since the entry shows the number; a value that CLng refuses
    // raises here and leaves no entry.
    const int32_t colour = vb::CLng(Color);
    record(QStringLiteral("DrawBox(%1, %2, %3, %4, %5, %6)")
               .arg(logNumber(X1), logNumber(Y1), logNumber(X2), logNumber(Y2),
                    bool(Filled) ? QStringLiteral("True") : QStringLiteral("False"))
               .arg(colour));
    // The corners may come in any order: (50, 40) and (10, 20) normalize to left 10, top 20, width
    // 40, height 20.
    if (!m_layout.drawBox(QRectF(QPointF(X1, Y1), QPointF(X2, Y2)).normalized(), bool(Filled), uint32_t(colour),
                          m_drawWidth))
        throw com::Error(5);
}

void Document::DrawText(float X, float Y, const QString& Text)
{
    record(QStringLiteral("DrawText(%1, %2, %3)").arg(logNumber(X), logNumber(Y), quoted(Text)));
    if (!m_layout.drawText(Text, X, Y, drawFont(), uint32_t(m_drawColor)))
        throw com::Error(5);
}

void Document::setDrawWidth(int16_t Width)
{
    record(QStringLiteral("DrawWidth = %1").arg(Width));
    // A refused width keeps the previous one in force for later boxes.
    if (Width < 1)
        throw com::Error(380);
    m_drawWidth = Width;
}

void Document::setDrawColor(int32_t Color)
{
    record(QStringLiteral("DrawColor = %1").arg(Color));
    m_drawColor = Color;
}

void Document::EndDrawing()
{
    record(QStringLiteral("EndDrawing"));
    m_layout.endDrawing();
}

void Document::BeginDrawing(float Width, float Height, int16_t Align)
{
    record(QStringLiteral("BeginDrawing(%1, %2, %3)").arg(logNumber(Width), logNumber(Height)).arg(Align));
    // Written as a negated comparison so that NaN is refused as well; Width <= 0 would let it
    // through.
    if (!(Width > 0) || !(Height > 0))
        throw com::Error(5);
    m_layout.beginDrawing(Width, Height, Align);
}

void Document::AddTable(const vb::Array<float>& RowHeights, const vb::Array<float>& ColWidths, int32_t Align)
{
    record(QStringLiteral("AddTable(%1; %2; %3)").arg(numberList(RowHeights), numberList(ColWidths)).arg(Align));
    // All sizes are checked before the layout is called, so a bad one cannot leave a partly built
    // table.
    for (int32_t i = 0; i < RowHeights.count(); ++i)
        if (!(RowHeights.data()[i] > 0))
            throw com::Error(5);
    for (int32_t i = 0; i < ColWidths.count(); ++i)
        if (!(ColWidths.data()[i] > 0))
            throw com::Error(5);
    // The loops above do nothing for an empty array, so a table without rows or columns has to be
    // refused here.
    if (RowHeights.count() == 0 || ColWidths.count() == 0)
        throw com::Error(5);
    m_layout.addTable(toVector(RowHeights), toVector(ColWidths), Align);
}

com::Ref<com::IFont> Document::TableFont() const { return m_tableFont; }

void Document::CellNewLine()
{
    record(QStringLiteral("CellNewLine"));
    m_layout.cellNewLine();
}

void Document::CellText(const QString& Text)
{
    record(QStringLiteral("CellText(%1)").arg(quoted(Text)));
    m_layout.cellText(Text, cellFont(), m_cellAlign);
}

void Document::SelectCell(int16_t Row, int16_t Col)
{
    record(QStringLiteral("SelectCell(%1, %2)").arg(Row).arg(Col));
    // The layout reports a cell it cannot select by returning false; callers see that as error 9.
    if (!m_layout.selectCell(Row, Col))
        throw com::Error(9);
}

void Document::CellAlign(int32_t Align)
{
    record(QStringLiteral("CellAlign(%1)").arg(Align));
    // Only stored here; CellText() passes it along with each text, so text already placed in a
    // cell is not realigned by this call.
    m_cellAlign = Align;
}

void Document::setAlign(int16_t Align)
{
    record(QStringLiteral("Align = %1").arg(Align));
    m_align = Align;
}

void Document::NewLine()
{
    record(QStringLiteral("NewLine"));
    m_layout.newLine(flowFont());
}

void Document::SetPage(int16_t Letter, float LeftMargin, float TopMargin, float RightMargin, float BottomMargin)
{
    record(QStringLiteral("SetPage(%1, %2, %3, %4, %5)")
               .arg(Letter)
               .arg(logNumber(LeftMargin), logNumber(TopMargin), logNumber(RightMargin), logNumber(BottomMargin)));
    // Filled in separately and handed over only after the check, so a refused call leaves the
    // current paper as it was.
    Paper p;
    p.letter = Letter != 0;
    p.left = LeftMargin;
    p.top = TopMargin;
    p.right = RightMargin;
    p.bottom = BottomMargin;
    // Margins must leave some room in both directions. On a sheet 210 mm wide, 100 + 110 is
    // refused because the sum has to stay below the width.
    if (p.left < 0 || p.top < 0 || p.right < 0 || p.bottom < 0
        || p.left + p.right >= p.size().width() || p.top + p.bottom >= p.size().height())
        throw com::Error(5);
    m_layout.setPaper(p);
}

void Document::NewDocument()
{
    record(QStringLiteral("NewDocument"));
    // Besides the layout only the two alignments go back to their start; the fonts, the draw width
    // and the draw colour carry over into the new document.
    m_layout.reset();
    m_align = AlignLeft;
    m_cellAlign = AlignLeft;
}

com::Ref<com::IFont> Document::Font() const { return m_font; }

void Document::PrintText(const QString& Text)
{
    record(QStringLiteral("PrintText(%1)").arg(quoted(Text)));
    m_layout.text(Text, flowFont(), m_align);
}

void Document::PrintOut(const QString& DeviceName, vb::Bool& Ok)
{
    bool known = false;
    // The name must match an installed printer exactly. For an unknown name no printer is opened
    // and the caller gets Ok false instead of an error.
    for (const print::PrinterInfo& info : print::Printers())
        known = known || info.DeviceName == DeviceName;
    bool done = false;
    if (known) {
        try {
            print::Printer printer(DeviceName);
            render(m_layout.pages(), m_layout.paper(), printer);
            // Reached only when render() has returned, so a failure halfway through the pages
            // counts as not printed.
            done = true;
        } catch (const vb::Error&) {
            // A printer that fails leaves Ok false; the document stays.
        }
    }
    Ok = vb::Bool(done);
    // Recorded last because the entry includes the outcome.
    record(QStringLiteral("PrintOut(%1) = %2").arg(quoted(DeviceName), done ? u"True" : u"False"));
}

void Document::PageNumbers(const QString& Format)
{
    record(QStringLiteral("PageNumbers(%1)").arg(quoted(Format)));
    m_layout.setPageNumbers(Format);
}

void Document::CellPicture(const com::Ref<com::IPicture>& Picture, float Width, float Height, int16_t Align)
{
    record(QStringLiteral("CellPicture(%1, %2, %3, %4)")
               .arg(pictureText(Picture), logNumber(Width), logNumber(Height))
               .arg(Align));
    m_layout.cellPicture(Picture ? Picture->image() : QImage(), Width, Height, Align);
}

void Document::PrintPicture(const com::Ref<com::IPicture>& Picture, float Width, float Height, int16_t Align)
{
    record(QStringLiteral("PrintPicture(%1, %2, %3, %4)")
               .arg(pictureText(Picture), logNumber(Width), logNumber(Height))
               .arg(Align));
    m_layout.picture(Picture ? Picture->image() : QImage(), Width, Height, Align);
}

int32_t Document::PageCount() const { return m_layout.pageCount(); }

// Depends on the orientation now set, so callers should read it again after changing Landscape.
float Document::PageWidth() const { return float(m_layout.paper().textWidth(m_layout.landscape())); }

void Document::setLandscape(vb::Bool Landscape)
{
    record(QStringLiteral("Landscape = %1").arg(bool(Landscape) ? u"True" : u"False"));
    m_layout.setLandscape(bool(Landscape));
}

namespace {

// Text and pictures of a page on a painter whose units are millimetres.
void paintPage(QPainter& p, const Page& page, double dpi)
{
    for (const Placed& item : page.items) {
        if (item.kind == Placed::Text) {
            QFont f = gdi::toQFont(item.font, dpi);
            p.setFont(f);
            // Colours are 0x00BBGGRR while qRgb takes red first, so the bytes are picked apart:
            // 0x000000FF is pure red.
            p.setPen(QColor(qRgb(int(item.colour & 0xFF), int((item.colour >> 8) & 0xFF), int((item.colour >> 16) & 0xFF))));
            const QFontMetricsF m(f, p.device());
            p.drawText(QPointF(item.rect.left(), item.rect.top() + m.ascent() * 25.4 / dpi),
                       gdi::displayText(item.font, item.text));
        } else if (item.kind == Placed::Box) {
            const QColor c(qRgb(int(item.colour & 0xFF), int((item.colour >> 8) & 0xFF), int((item.colour >> 16) & 0xFF)));
            if (item.filled)
                p.fillRect(item.rect, c);
            else {
                // Line widths count pixels of 1/96 inch and the painter works in millimetres: 3
                // becomes 3 * 25.4 / 96, about 0.79 mm.
                p.setPen(QPen(c, item.lineWidth * 25.4 / 96));
                p.setBrush(Qt::NoBrush);
                p.drawRect(item.rect);
            }
        } else if (!item.image.isNull() && item.rect.width() > 0 && item.rect.height() > 0) {
            p.drawImage(item.rect, item.image);
        }
    }
}

// A landscape page as an image turned onto the portrait sheet: the printer
// keeps one orientation for the whole document.
QImage turnedPage(const Page& page, const Paper& paper)
{
    constexpr double kDpi = 200;
    const QSizeF mm = paper.size(true);
    // Millimetres to pixels by way of inches: a 297 x 210 mm page becomes 2339 x 1654 pixels at
    // 200 dpi.
    QImage img(qRound(mm.width() / 25.4 * kDpi), qRound(mm.height() / 25.4 * kDpi), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The inner block ends the painter before the image is transformed; a QImage should not be
        // read while a painter is still active on it.
        QPainter p(&img);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Makes one painter unit a millimetre, about 7.87 pixels, so item positions can be used as
        // they are.
        p.scale(kDpi / 25.4, kDpi / 25.4);
        p.setPen(Qt::black);
        paintPage(p, page, kDpi);
    }
    // A positive angle turns clockwise in Qt, so the top of the landscape page ends up along the
    // right edge of the portrait sheet, and width and height change places.
    return img.transformed(QTransform().rotate(90));
}

} // namespace

void render(const std::vector<Page>& pages, const Paper& paper, print::Printer& printer)
{
    printer.setPaperSize(paper.letter ? 1 : 9);
    // Positions are millimetres from the paper's corner.
    const QPointF origin = printer.printableOrigin();
    printer.setScaleMode(gdi::ScaleMode::Millimeters);
    printer.setScaleLeft(origin.x());
    printer.setScaleTop(origin.y());
    for (size_t i = 0; i < pages.size(); ++i) {
        // Called between pages only, so three pages take two calls and no empty sheet follows the
        // last one.
        if (i > 0)
            printer.NewPage();
        if (pages[i].landscape) {
            const QSizeF sheet = paper.size(false);
            // The image already contains the whole sheet with its margins, so it is laid from the
            // paper's corner over the full portrait size.
            printer.PaintPicture(turnedPage(pages[i], paper), 0, 0, sheet.width(), sheet.height());
            continue;
        }
        for (const Placed& item : pages[i].items) {
            if (item.kind == Placed::Text) {
                printer.setFont(item.font);
                printer.setForeColor(item.colour);
                printer.setCurrentX(item.rect.left());
                printer.setCurrentY(item.rect.top());
                // The semicolon form keeps the position on the same line; no line advance is
                // wanted, because each text item sets its own position first.
                printer.Print(item.text, gdi::PrintEnd::Semicolon);
            } else if (item.kind == Placed::Box) {
                // Raises widths below 1 to 1 before they reach the printer.
                printer.setDrawWidth(std::max(1, item.lineWidth));
                printer.Line(gdi::Pt{item.rect.left(), item.rect.top()}, gdi::Pt{item.rect.right(), item.rect.bottom()},
                             item.colour, item.filled ? gdi::LineShape::FilledBox : gdi::LineShape::Box);
            } else if (!item.image.isNull() && item.rect.width() > 0 && item.rect.height() > 0) {
                // Items with no image or with an empty rectangle are skipped, as in paintPage().
                printer.PaintPicture(item.image, item.rect.left(), item.rect.top(), item.rect.width(),
                                     item.rect.height());
            }
        }
    }
    // Closes the job once, after the last page. An error thrown above skips this call and goes to
    // PrintOut().
    printer.EndDoc();
}

} // namespace reportprinter

#include "moc_document.cpp"

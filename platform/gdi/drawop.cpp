/*
 * Writes a drawing operation as one line of text, so that two operations can be compared as
 * strings. describe() picks the fields that matter for the kind and builds them from small
 * helpers, which fix the form of numbers, points and colours. Default details, such as a
 * transparent fill or an aspect of 1, are left out.
 */
#include "gdi/drawop.h"

namespace gdi {

namespace {

QString num(double v)
{
    // Rounding noise around zero would otherwise show as something like 1e-17 or -0 and spoil an
    // exact comparison.
    if (std::abs(v) < 1e-9)
        v = 0;
    return QString::number(v, 'g', 6);
}

QString pt(QPointF p) { return num(p.x()) + u',' + num(p.y()); }

// The digits are in BBGGRR order after resolve(), so vbRed reads c0000FF, and a system colour
// reads the same as its plain value.
QString hex(OleColor c)
{
    return u'c' + QStringLiteral("%1").arg(resolve(c), 6, 16, QLatin1Char('0')).toUpper();
}

QString fill(const DrawOp& op)
{
    if (op.fillStyle == FillStyle::Transparent)
        return {};
    // mid(1) drops the leading c, so a solid blue fill reads " fill0 fFF0000".
    return QStringLiteral(" fill%1 f%2").arg(int(op.fillStyle)).arg(hex(op.fillColor).mid(1));
}

} // namespace

QString DrawOp::describe() const
{
    const QString pen = QStringLiteral(" w%1 %2").arg(drawWidth).arg(hex(this->color));
    switch (kind) {
    case Kind::Line:
        return QStringLiteral("Line ") + pt(p1) + u' ' + pt(p2) + pen;
    case Kind::Box:
        return QStringLiteral("Box ") + pt(p1) + u' ' + pt(p2) + pen + fill(*this);
    case Kind::FilledBox:
        // No pen width or fill style here: the box is filled with color itself.
        return QStringLiteral("FilledBox ") + pt(p1) + u' ' + pt(p2) + u' ' + hex(this->color);
    case Kind::Circle: {
        QString s = QStringLiteral("Circle ") + pt(p1) + QStringLiteral(" r") + num(radius) + pen;
        if (arc)
            s += QStringLiteral(" arc ") + num(start) + u',' + num(end);
        if (aspect != 1)
            s += QStringLiteral(" aspect ") + num(aspect);
        return s + fill(*this);
    }
    case Kind::Point:
        return QStringLiteral("Point ") + pt(p1) + pen;
    case Kind::Text: {
        QString s = QStringLiteral("Text ") + pt(p1) + QStringLiteral(" \"") + text + QStringLiteral("\" ")
            + font.Name + u' ' + num(font.Size);
        if (font.Bold)
            s += QStringLiteral(" bold");
        if (font.Italic)
            s += QStringLiteral(" italic");
        if (font.Underline)
            s += QStringLiteral(" underline");
        if (font.Strikethrough)
            s += QStringLiteral(" strike");
        s += u' ' + hex(this->color);
        if (!fontTransparent)
            s += QStringLiteral(" opaque b") + hex(backColor).mid(1);
        return s;
    }
    case Kind::Picture:
        return QStringLiteral("Picture ") + pt(dest.topLeft()) + u' ' + num(dest.width()) + u'x'
            + num(dest.height()) + QStringLiteral(" from ") + pt(source.topLeft()) + u' '
            + num(source.width()) + u'x' + num(source.height());
    case Kind::Clear:
        // Canvas::Cls() leaves the pen colour in color, so the background has to be read from
        // backColor.
        return QStringLiteral("Clear ") + hex(backColor);
    case Kind::NewPage:
        return QStringLiteral("NewPage");
    case Kind::EndDoc:
        return QStringLiteral("EndDoc");
    case Kind::KillDoc:
        return QStringLiteral("KillDoc");
    }
    // Reached only by a value outside the enumerators, as each kind returns above.
    return {};
}

} // namespace gdi

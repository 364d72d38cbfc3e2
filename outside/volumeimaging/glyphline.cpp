#include "glyphline.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRect>
#include <cmath>

namespace volumeimaging {

bool GlyphLine::glyph(QChar c, Glyph& g)
{
    if (const auto it = glyphs_.find(c.unicode()); it != glyphs_.end()) {
        g = it->second;
        return g.index != 0;
    }
    const QList<quint32> index = raw_.glyphIndexesForString(QString(c));
    g = {};
    if (index.size() == 1 && index[0] != 0) {
        g.index = index[0];
        g.advance = raw_.advancesForGlyphIndexes(index).value(0).x();
    }
    glyphs_.emplace(c.unicode(), g);
    return g.index != 0;
}

void GlyphLine::useFont(const QFont& font)
{
    if (raw_.isValid() && font == font_)
        return;
    font_ = font;
    raw_ = QRawFont::fromFont(font_);
    const QFontMetricsF metrics(font_);
    ascent_ = metrics.ascent();
    height_ = metrics.height();
    glyphs_.clear();
    laidOut_ = false;
}

std::optional<qreal> GlyphLine::layout(const QString& text)
{
    if (laidOut_ && text == text_)
        return width_;
    laidOut_ = true;
    text_ = text;
    width_.reset();
    indexes_.resize(text.size());
    positions_.resize(text.size());
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        Glyph g;
        if (!raw_.isValid() || !glyph(text[i], g))
            return width_;
        indexes_[i] = g.index;
        positions_[i] = QPointF(x, 0);
        x += g.advance;
    }
    width_ = x;
    run_ = QGlyphRun();
    run_.setRawFont(raw_);
    run_.setGlyphIndexes(indexes_);
    run_.setPositions(positions_);
    return width_;
}

void GlyphLine::drawTopRight(QPainter& p, const QRect& box, const QString& text)
{
    useFont(p.font());
    const std::optional<qreal> width = layout(text);
    if (!width) {
        p.drawText(box, Qt::AlignTop | Qt::AlignRight, text);
        return;
    }
    p.drawGlyphRun(QPointF(box.x() + box.width() - *width, box.y() + ascent_), run_);
}

QRect GlyphLine::areaTopRight(const QFont& font, const QRect& box, const QString& text)
{
    useFont(font);
    const std::optional<qreal> width = layout(text);
    if (!width)
        return box;
    const int left = int(std::floor(box.x() + box.width() - *width)) - 1;
    const int height = int(std::ceil(height_)) + 1;
    return QRect(left, box.y(), box.x() + box.width() + 1 - left, height).intersected(box.adjusted(-1, 0, 1, 0));
}

} // namespace volumeimaging

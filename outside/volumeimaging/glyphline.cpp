/*
 * Draws a short, often changing text at the top right of a box from cached glyphs instead of
 * shaping it at each paint. The public methods first take the font, which empties the caches when
 * it differs from the last one, and then lay the text out, which is skipped when the text is the
 * one already laid out. From that layout the text is measured, drawn through the painter as a
 * glyph run, or blended straight into the painter's picture from coverage masks. The blending
 * gives up before it sets a pixel, so that its caller can fall back on the painter.
 */
#include "glyphline.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRect>
#include <gdi/rastercopy.h>

#include <algorithm>
#include <cmath>

namespace volumeimaging {

// Looks in the array for characters below 128 and in the map for the rest, and asks the font on a
// miss. A character without a glyph is remembered too, with index 0, so the font is not asked
// again for it.
bool GlyphLine::glyph(QChar c, Glyph& g)
{
    const char16_t u = c.unicode();
    if (u < ascii_.size() && asciiKnown_[u]) {
        g = ascii_[u];
        return g.index != 0;
    }
    if (const auto it = glyphs_.find(u); it != glyphs_.end()) {
        g = it->second;
        return g.index != 0;
    }
    const QList<quint32> index = raw_.glyphIndexesForString(QString(c));
    g = {};
    // Index 0 is the font's mark for a missing glyph, so it counts as none.
    if (index.size() == 1 && index[0] != 0) {
        g.index = index[0];
        g.advance = raw_.advancesForGlyphIndexes(index).value(0).x();
    }
    if (u < ascii_.size()) {
        ascii_[u] = g;
        asciiKnown_[u] = true;
    } else {
        glyphs_.emplace(u, g);
    }
    return g.index != 0;
}

// Glyph indexes, advances, layout and masks hold for one font alone, so a change of font drops
// them together. An equal font returns early and keeps them.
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
    asciiKnown_.reset();
    laidOut_ = false;
    masks_.clear();
    // These entries point into masks_, so they go whenever it is emptied.
    lastMasks_.clear();
    // A new font gets a fresh try at blending, whatever the last one gave.
    blends_ = true;
}

// Adds up the advances: glyphs 7, 7 and 3.5 wide stand at 0, 7 and 14, and the width is 17.5. An
// empty result is kept like a width, so a text that failed is not tried again until the text or
// the font changes.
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
    // The run still holds the previous text. It is rebuilt when drawTopRight needs it, so
    // measuring or blending alone does not pay for it.
    runMade_ = false;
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
    if (!runMade_) {
        run_ = QGlyphRun();
        run_.setRawFont(raw_);
        run_.setGlyphIndexes(indexes_);
        run_.setPositions(positions_);
        runMade_ = true;
    }
    // A glyph run is placed by its baseline, hence the ascent below the box's top; the text's
    // advance is taken off the box's right edge.
    p.drawGlyphRun(QPointF(box.x() + box.width() - *width, box.y() + ascent_), run_);
}

QRect GlyphLine::areaTopRight(const QFont& font, const QRect& box, const QString& text)
{
    useFont(font);
    const std::optional<qreal> width = layout(text);
    if (!width)
        return box;
    // With a box from 100, 200 wide, and a text of 57.4, the text starts at 242.6, so the area
    // begins at 241 and ends with column 300, one past the box.
    const int left = int(std::floor(box.x() + box.width() - *width)) - 1;
    const int height = int(std::ceil(height_)) + 1;
    return QRect(left, box.y(), box.x() + box.width() + 1 - left, height).intersected(box.adjusted(-1, 0, 1, 0));
}

namespace {

// `colour` over `under` at `coverage` of 255, as the raster painter blends a
// glyph's coverage (its interpolation of two pixels in 8 bits a channel).
uint32_t blend(uint32_t colour, int coverage, uint32_t under)
{
    // Two channels 16 bits apart share one multiplication. The weights add up to 255, so a field
    // reaches at most 65025, and 65407 after rounding, and does not carry into the next. A channel
    // of 0 at coverage 128 over 255 gives 255·127 = 32385, then (32385 + 126 + 128) >> 8 = 127.
    const uint32_t a = uint32_t(coverage), b = 255 - a;
    uint32_t t = (colour & 0xff00ff) * a + (under & 0xff00ff) * b;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    uint32_t x = ((colour >> 8) & 0xff00ff) * a + ((under >> 8) & 0xff00ff) * b;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}

} // namespace

QImage GlyphLine::drawnGlyph(quint32 index, QPointF at, QSize size, QRgb background, QRgb pen) const
{
    QGlyphRun one;
    one.setRawFont(raw_);
    one.setGlyphIndexes({index});
    one.setPositions({QPointF(0, 0)});
    QImage img(size, QImage::Format_RGB32);
    img.fill(background);
    QPainter q(&img);
    q.setRenderHints(maskHints_);
    q.setPen(QColor::fromRgba(pen));
    q.drawGlyphRun(at, one);
    return img;
}

const GlyphLine::Mask* GlyphLine::mask(quint32 index, QPointF at)
{
    // The painter places a glyph in 64ths of a pixel: a place that is a
    // whole number of them is drawn the same wherever the whole pixel lies.
    const qreal x64 = at.x() * 64, y64 = at.y() * 64;
    // A place between two 64ths would be drawn from a mask that does not match it. The bound on
    // the size keeps the conversion to int64_t in range.
    if (x64 != std::floor(x64) || y64 != std::floor(y64) || std::abs(x64) > 1e9 || std::abs(y64) > 1e9)
        return nullptr;
    // The low six bits are the place within the pixel: 10.25 gives 656 and so 16, and −0.25 gives
    // −16 and so 48, which is 0.75 of pixel −1. That agrees with the floor blendTopRight takes for
    // the whole pixel.
    const int fx = int(int64_t(x64) & 63), fy = int(int64_t(y64) & 63);
    // The entry is made empty before the glyph is tried, so a refusal stays recorded as null. The
    // map's elements keep their address as it grows, which lets lastMasks_ hold pointers to them.
    auto [it, made] = masks_.try_emplace(quint64(index) << 12 | quint64(fx) << 6 | quint64(fy));
    if (!made)
        return it->second ? &*it->second : nullptr;
    // Drawn at the same place within a pixel, with room around the glyph's
    // bounds: on white in black its coverage, and over a coloured ground in
    // the colour what the blending of that coverage must give.
    const QRectF bound = raw_.boundingRect(index);
    // Bounds reaching 9.3 pixels give a pad of 14 and a picture of 30 by 30, with the glyph's
    // origin near its middle.
    const int pad = 4 + int(std::ceil(std::max({std::abs(bound.left()), std::abs(bound.right()),
                                                std::abs(bound.top()), std::abs(bound.bottom())})));
    const QSize size(2 * pad + 2, 2 * pad + 2);
    const QPointF place(pad + fx / 64.0, pad + fy / 64.0);
    const QImage white = drawnGlyph(index, place, size, 0xffffffff, 0xff000000);
    // One glyph that cannot be reproduced ends blending for the whole font, colour and hints,
    // until the masks are next emptied.
    const auto refuse = [this]() -> const Mask* {
        blends_ = false;
        return nullptr;
    };
    int left = size.width(), top = size.height(), right = -1, bottom = -1;
    for (int y = 0; y < size.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(white.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const QRgb c = row[x];
            if (qRed(c) != qGreen(c) || qRed(c) != qBlue(c))
                return refuse(); // a coverage of its own for each channel
            if (c != 0xffffffff) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // No ink at all, as for a blank, is no refusal: the mask keeps width 0 and sets no pixel. Ink
    // on the picture's border may have been cut off there.
    if (right >= 0 && (left == 0 || top == 0 || right == size.width() - 1 || bottom == size.height() - 1))
        return refuse(); // beyond its bounds
    Mask m;
    if (right >= 0) {
        m.offset = QPoint(left - pad, top - pad);
        m.width = right - left + 1;
        m.height = bottom - top + 1;
        m.coverage.resize(size_t(m.width) * size_t(m.height));
        for (int y = 0; y < m.height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(white.constScanLine(top + y)) + left;
            for (int x = 0; x < m.width; ++x)
                m.coverage[size_t(y) * size_t(m.width) + size_t(x)] = uint8_t(255 - qRed(row[x]));
        }
    }
    // The proof of the mask: the glyph drawn in the real colour, over a ground whose three
    // channels differ, must equal blend's result at each pixel, those outside the mask included.
    constexpr QRgb kGround = 0xff3c96d2;
    const QImage over = drawnGlyph(index, place, size, kGround, maskColour_);
    for (int y = 0; y < size.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(over.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int mx = x - pad - m.offset.x(), my = y - pad - m.offset.y();
            const int coverage = mx >= 0 && mx < m.width && my >= 0 && my < m.height
                                     ? m.coverage[size_t(my) * size_t(m.width) + size_t(mx)]
                                     : 0;
            if (row[x] != (coverage ? blend(maskColour_, coverage, kGround) : kGround))
                return refuse();
        }
    }
    it->second = std::move(m);
    return &*it->second;
}

bool GlyphLine::blendTopRight(QPainter& p, const QRect& box, const QString& text, QRgb colour, const QRegion& area,
                              const QRect& within)
{
    // The pixels are written directly, so the painter must write into a picture that can be
    // reached with a mere shift. The blending has no place for a translucent colour.
    const std::optional<gdi::DirectTarget> direct = gdi::directTarget(p);
    if (!direct || qAlpha(colour) != 255)
        return false;
    useFont(p.font());
    // Masks for another colour or other hints are made afresh; so many
    // places within a pixel are not met, but they are not kept for ever.
    if (colour != maskColour_ || p.renderHints() != maskHints_ || masks_.size() > 4096) {
        masks_.clear();
        lastMasks_.clear();
        blends_ = true;
        maskColour_ = colour;
        maskHints_ = p.renderHints();
    }
    if (!blends_)
        return false;
    const std::optional<qreal> width = layout(text);
    if (!width)
        return false;
    struct Placed {
        const Mask* mask;
        QRect at; // in the picture
    };
    thread_local std::vector<Placed> placed;
    // The buffer outlives the call to spare an allocation, but its pointers from the last call may
    // refer to masks dropped since.
    placed.clear();
    const QPointF origin(box.x() + box.width() - *width, box.y() + ascent_);
    for (qsizetype i = 0; i < indexes_.size(); ++i) {
        // Where the painter puts the glyph: the run's place and the glyph's own, added as it adds them.
        const QPointF at = origin + positions_[i];
        // A text mostly keeps the glyphs and places of the one before it.
        const bool kept = size_t(i) < lastMasks_.size() && lastMasks_[size_t(i)].index == indexes_[i] &&
                          lastMasks_[size_t(i)].at == at;
        const Mask* m = kept ? lastMasks_[size_t(i)].mask : mask(indexes_[i], at);
        if (!m)
            return false;
        if (!kept) {
            // The list grows and is not cut for a shorter text; entries past its end still point
            // into masks_ and may serve a later, longer one.
            lastMasks_.resize(std::max(lastMasks_.size(), size_t(i) + 1));
            lastMasks_[size_t(i)] = {indexes_[i], at, m};
        }
        if (m->width > 0)
            placed.push_back({m, QRect(QPoint(int(std::floor(at.x())), int(std::floor(at.y()))) + m->offset +
                                           direct->shift,
                                       QSize(m->width, m->height))});
    }
    QRect drawn;
    for (const Placed& g : placed)
        drawn |= g.at;
    QImage& image = *direct->image;
    // The bounds of the picture are part of this, so the loops below cannot write outside its
    // pixels.
    const QRect inside = within.translated(direct->shift) & image.rect() & drawn;
    const qsizetype stride = image.bytesPerLine() / 4;
    auto* bits = reinterpret_cast<uint32_t*>(image.bits());
    // The rectangles of a region do not overlap, so no pixel is blended twice, which would thicken
    // the glyphs' edges.
    for (const QRect& part : area) {
        const QRect r = part.translated(direct->shift) & inside;
        if (r.isEmpty())
            continue;
        // Glyph after glyph, as the painter draws them: where two meet, the second over the first.
        for (const Placed& g : placed) {
            const QRect on = g.at & r;
            for (int y = on.top(); y <= on.bottom(); ++y) {
                const uint8_t* coverage =
                    g.mask->coverage.data() + size_t(y - g.at.top()) * size_t(g.mask->width) - g.at.left();
                uint32_t* out = bits + qsizetype(y) * stride;
                for (int x = on.left(); x <= on.right(); ++x)
                    if (const int c = coverage[x])
                        out[x] = c == 255 ? colour : blend(colour, c, out[x]);
            }
        }
    }
    return true;
}

} // namespace volumeimaging

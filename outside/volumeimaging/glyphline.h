#pragma once
// A line of text drawn from the glyphs of its characters, each looked up in
// the font once: a read-out that changes at every tick is drawn without
// shaping the text at every paint (which costs several times the drawing).
// For texts without ligatures or kerning that matter (numbers, a few
// letters); a character the font has no glyph for draws the text as usual.
#include <QFont>
#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QPainter>
#include <QRegion>
#include <QRgb>
#include <QVector>
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

class QRect;

namespace volumeimaging {

class GlyphLine {
public:
    // `text` in the painter's font and pen at the top right of `box`, as
    // drawText(box, AlignTop | AlignRight, text) puts it.
    void drawTopRight(QPainter& p, const QRect& box, const QString& text);
    // The pixels drawTopRight(p, box, text) may set with `font`, a pixel
    // around the glyphs' advances for what stands beyond them.
    QRect areaTopRight(const QFont& font, const QRect& box, const QString& text);
    // drawTopRight in the painter's font and in `colour`, written straight
    // into the picture the painter writes (a window's backing store) only
    // within both `area` (the part a paint repaints, within its region) and
    // `within` (painter's coordinates): each glyph's coverage at its place
    // within a pixel is taken once from the painter's own drawing of it and
    // blended as the painter blends it. False, nothing drawn, where that
    // cannot be so; the caller then draws with drawTopRight.
    bool blendTopRight(QPainter& p, const QRect& box, const QString& text, QRgb colour, const QRegion& area,
                       const QRect& within);

private:
    struct Glyph {
        quint32 index = 0;
        qreal advance = 0;
    };
    // The font's glyph of `c`; false when the font has none.
    bool glyph(QChar c, Glyph& g);
    void useFont(const QFont& font);
    // `text` laid out in the font: its advance, or nothing where a character
    // has no glyph, and its glyphs and places. The last text is kept laid out:
    // a tick measures its read-out and the paint draws the same text.
    std::optional<qreal> layout(const QString& text);

    // A glyph's coverage at one place within a pixel: its pixels from
    // `offset` on, relative to the whole pixel of the glyph's origin.
    struct Mask {
        QPoint offset;
        int width = 0, height = 0;
        std::vector<uint8_t> coverage;
    };
    // The mask of glyph `index` at `at` (its place within a pixel, in 64ths,
    // is what counts), made once from the painter's drawing of it; null
    // where the place is not a whole 64th or the painter's pixels are not
    // its coverage blended over what lies there.
    const Mask* mask(quint32 index, QPointF at);
    // The pixels the painter gives glyph `index` drawn at `at` over `background` in `pen`.
    QImage drawnGlyph(quint32 index, QPointF at, QSize size, QRgb background, QRgb pen) const;

    QFont font_;
    QRawFont raw_;
    qreal ascent_ = 0, height_ = 0;
    std::array<Glyph, 128> ascii_{}; // the glyphs of the first 128 characters, where known
    std::bitset<128> asciiKnown_;
    std::unordered_map<char16_t, Glyph> glyphs_; // of the others
    QVector<quint32> indexes_;
    QVector<QPointF> positions_;
    bool laidOut_ = false; // text_ laid out in the font now used
    QString text_;
    std::optional<qreal> width_;
    QGlyphRun run_; // made from the layout when a painter draws it
    bool runMade_ = false;
    // The masks of the font now used, in the colour `maskColour_` and the
    // hints `maskHints_`; `blends_` false once a glyph's pixels there were
    // found not to be blended so.
    std::unordered_map<quint64, std::optional<Mask>> masks_; // by glyph and 64ths across and down
    // The masks the last text written took, by its glyphs.
    struct Taken {
        quint32 index = 0;
        QPointF at;
        const Mask* mask = nullptr;
    };
    std::vector<Taken> lastMasks_;
    QRgb maskColour_ = 0;
    QPainter::RenderHints maskHints_;
    bool blends_ = true;
};

} // namespace volumeimaging

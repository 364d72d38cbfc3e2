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
#include <QVector>
#include <optional>
#include <unordered_map>

class QPainter;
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

private:
    struct Glyph {
        quint32 index = 0;
        qreal advance = 0;
    };
    // The font's glyph of `c`; false when the font has none.
    bool glyph(QChar c, Glyph& g);
    void useFont(const QFont& font);
    // `text` laid out in the font: its advance, or nothing where a character
    // has no glyph, and its glyphs in run_. The last text is kept laid out:
    // a tick measures its read-out and the paint draws the same text.
    std::optional<qreal> layout(const QString& text);

    QFont font_;
    QRawFont raw_;
    qreal ascent_ = 0, height_ = 0;
    std::unordered_map<char16_t, Glyph> glyphs_;
    QVector<quint32> indexes_;
    QVector<QPointF> positions_;
    bool laidOut_ = false; // text_ laid out in the font now used
    QString text_;
    std::optional<qreal> width_;
    QGlyphRun run_;
};

} // namespace volumeimaging

#pragma once
// Fonts as the VB side describes them (the members of a font object), and how
// they become Qt fonts here: the face names of the original desktop map to the
// metric-compatible faces installed with the system, and text in the "Symbol"
// face is drawn as the Unicode letters that face shows (D as Δ, W as Ω).
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace gdi {

struct FontDesc {
    QString Name = QStringLiteral("MS Sans Serif");
    float Size = 8.25f; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    int Charset = 0;
    int Weight = 400;   // follows Bold: 700 bold, 400 regular

    bool operator==(const FontDesc&) const = default;
};

// A face at a size in points, bold (weight 700) or regular (400), the rest as
// FontDesc has it.
inline FontDesc makeFont(const QString& name, float size, bool bold)
{
    FontDesc f;
    f.Name = name;
    f.Size = size;
    f.Bold = bold;
    f.Weight = bold ? 700 : 400;
    return f;
}

// The installed face that stands in for a face name of the original desktop;
// other names are returned as they are.
QString mapFaceName(const QString& name);
bool isSymbolFace(const QString& name);
// What a text in the "Symbol" face shows, as Unicode letters.
QString symbolToUnicode(const QString& text);
// The text as it appears in font f: converted when f is the Symbol face.
QString displayText(const FontDesc& f, const QString& text);

// The Qt font for f on a device of dpi dots per inch. Its height is a whole
// number of device pixels, as the original's fonts were, so that metrics do
// not depend on the paint device.
QFont toQFont(const FontDesc& f, double dpi);

// The widest of the texts in font f on the screen (96 dpi), in pixels.
int widestText(const FontDesc& f, const QStringList& texts);
// Font f made smaller half a point at a time, down to `smallest` points at
// most, until the widest of the texts is at most `room` pixels wide.
FontDesc fittedFont(FontDesc f, const QStringList& texts, int room, double smallest);

// The Qt font for f at dpi with its metrics and the widths of the texts last
// measured in it. Drawing and measuring text ask for the same few fonts and
// texts at every paint: on the window thread they are kept (the fonts last
// asked for), elsewhere made afresh.
class MeasuredFont {
public:
    MeasuredFont(const FontDesc& f, double dpi);
    const QFont& font() const { return font_; }
    const QFontMetricsF& metrics() const { return metrics_; }
    // The advance of one line of text (as QFontMetricsF::horizontalAdvance).
    qreal advance(const QString& text) const;

private:
    QFont font_;
    QFontMetricsF metrics_;
    mutable QHash<QString, qreal> advances_;
};
std::shared_ptr<const MeasuredFont> measuredFont(const FontDesc& f, double dpi);
// f made smaller half a point at a time, down to `smallest` points, until
// `fits` takes it: a control's own text in a box too small for it at its
// font.
FontDesc shrunkToFit(FontDesc f, double smallest, const std::function<bool(const FontDesc&)>& fits);

} // namespace gdi

#include "gdi/font.h"

#include <QCoreApplication>
#include <QFont>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace gdi {

namespace {

// Liberation Sans, Serif and Mono keep the widths of Arial, Times New Roman
// and Courier New. MS Sans Serif was a bitmap face about a tenth narrower than
// Arial at the same height (its dialog base unit at 8 points is 6 pixels, an
// average letter of about 5.75, against 6.4 for Arial at 11 pixels), so its
// stand-in is drawn condensed to that width: captions sized for it fit again.
struct Face { const char* from; const char* to; int stretch; };
constexpr std::array<Face, 6> kFaces = {{
    {"MS Sans Serif", "Liberation Sans", 90},
    {"Arial", "Liberation Sans", 100},
    {"Times New Roman", "Liberation Serif", 100},
    {"Courier New", "Liberation Mono", 100},
    {"Courier", "Liberation Mono", 100},
    // The Symbol face is drawn as Unicode letters; a serif face with Greek.
    {"Symbol", "Liberation Serif", 100},
}};

const Face* faceOf(const QString& name)
{
    const QString trimmed = name.trimmed();
    for (const auto& f : kFaces)
        if (trimmed.compare(QLatin1String(f.from), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// What each byte of the Symbol face shows; 0 where it shows the byte itself.
constexpr char16_t kSymbol[256] = {
    // 0x00 - 0x1F
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0x20 - 0x3F
    0, 0, u'\u2200', 0, u'\u2203', 0, 0, u'\u220B', 0, 0, u'\u2217', 0, 0, u'\u2212', 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0x40 - 0x5F
    u'\u2245', u'\u0391', u'\u0392', u'\u03A7', u'\u0394', u'\u0395', u'\u03A6', u'\u0393',
    u'\u0397', u'\u0399', u'\u03D1', u'\u039A', u'\u039B', u'\u039C', u'\u039D', u'\u039F',
    u'\u03A0', u'\u0398', u'\u03A1', u'\u03A3', u'\u03A4', u'\u03A5', u'\u03C2', u'\u03A9',
    u'\u039E', u'\u03A8', u'\u0396', 0, u'\u2234', 0, u'\u22A5', 0,
    // 0x60 - 0x7F
    u'\u203E', u'\u03B1', u'\u03B2', u'\u03C7', u'\u03B4', u'\u03B5', u'\u03C6', u'\u03B3',
    u'\u03B7', u'\u03B9', u'\u03D5', u'\u03BA', u'\u03BB', u'\u03BC', u'\u03BD', u'\u03BF',
    u'\u03C0', u'\u03B8', u'\u03C1', u'\u03C3', u'\u03C4', u'\u03C5', u'\u03D6', u'\u03C9',
    u'\u03BE', u'\u03C8', u'\u03B6', 0, 0, 0, u'\u223C', 0,
    // 0x80 - 0x9F
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0 - 0xBF
    u'\u20AC', u'\u03D2', u'\u2032', u'\u2264', u'\u2044', u'\u221E', u'\u0192', u'\u2663',
    u'\u2666', u'\u2665', u'\u2660', u'\u2194', u'\u2190', u'\u2191', u'\u2192', u'\u2193',
    u'\u00B0', u'\u00B1', u'\u2033', u'\u2265', u'\u00D7', u'\u221D', u'\u2202', u'\u2022',
    u'\u00F7', u'\u2260', u'\u2261', u'\u2248', u'\u2026', u'\u23D0', u'\u23AF', u'\u21B5',
    // 0xC0 - 0xDF
    u'\u2135', u'\u2111', u'\u211C', u'\u2118', u'\u2297', u'\u2295', u'\u2205', u'\u2229',
    u'\u222A', u'\u2283', u'\u2287', u'\u2284', u'\u2282', u'\u2286', u'\u2208', u'\u2209',
    u'\u2220', u'\u2207', u'\u00AE', u'\u00A9', u'\u2122', u'\u220F', u'\u221A', u'\u22C5',
    u'\u00AC', u'\u2227', u'\u2228', u'\u21D4', u'\u21D0', u'\u21D1', u'\u21D2', u'\u21D3',
    // 0xE0 - 0xFF
    u'\u25CA', u'\u2329', u'\u00AE', u'\u00A9', u'\u2122', u'\u2211', 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, u'\u232A', u'\u222B', 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
};

} // namespace

QString mapFaceName(const QString& name)
{
    const Face* f = faceOf(name);
    return f ? QString::fromLatin1(f->to) : name.trimmed();
}

bool isSymbolFace(const QString& name)
{
    return name.trimmed().compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
}

QString symbolToUnicode(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u < 256 && kSymbol[u] != 0)
            c = QChar(kSymbol[u]);
    }
    return out;
}

QString displayText(const FontDesc& f, const QString& text)
{
    return isSymbolFace(f.Name) ? symbolToUnicode(text) : text;
}

QFont toQFont(const FontDesc& f, double dpi)
{
    QFont q(mapFaceName(f.Name));
    q.setPixelSize(std::max(1, int(std::lround(f.Size * dpi / 72.0))));
    q.setWeight(f.Bold ? QFont::Bold : QFont::Weight(std::clamp(f.Weight / 100 * 100, 100, 900)));
    q.setItalic(f.Italic);
    q.setUnderline(f.Underline);
    q.setStrikeOut(f.Strikethrough);
    q.setKerning(false);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setStyleStrategy(QFont::PreferOutline);
    if (const Face* face = faceOf(f.Name); face && face->stretch != 100)
        q.setStretch(face->stretch);
    return q;
}

int widestText(const FontDesc& f, const QStringList& texts)
{
    const auto measured = measuredFont(f, 96);
    qreal widest = 0;
    for (const QString& t : texts)
        widest = std::max(widest, measured->advance(displayText(f, t)));
    return int(std::ceil(widest));
}

FontDesc fittedFont(FontDesc f, const QStringList& texts, int room, double smallest)
{
    return shrunkToFit(f, smallest, [&](const FontDesc& d) { return widestText(d, texts) <= room; });
}

MeasuredFont::MeasuredFont(const FontDesc& f, double dpi) : font_(toQFont(f, dpi)), metrics_(font_) {}

qreal MeasuredFont::advance(const QString& text) const
{
    if (const auto it = advances_.constFind(text); it != advances_.constEnd())
        return *it;
    // A read-out shows a few texts again and again; a list of many goes round.
    if (advances_.size() >= 256)
        advances_.clear();
    const qreal a = metrics_.horizontalAdvance(text);
    advances_.insert(text, a);
    return a;
}

namespace {

struct KeptFont {
    FontDesc desc;
    double dpi;
    std::shared_ptr<const MeasuredFont> font;
};

// The window thread's fonts, most recent first. Qt's fonts must go before the
// application does, so the list is emptied as it ends.
std::vector<KeptFont>& keptFonts()
{
    static std::vector<KeptFont> kept;
    static bool emptiedAtEnd = false;
    if (!emptiedAtEnd) {
        emptiedAtEnd = true;
        qAddPostRoutine([] {
            keptFonts().clear();
            emptiedAtEnd = false;
        });
    }
    return kept;
}

} // namespace

std::shared_ptr<const MeasuredFont> measuredFont(const FontDesc& f, double dpi)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return std::make_shared<const MeasuredFont>(f, dpi);
    std::vector<KeptFont>& kept = keptFonts();
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->dpi == dpi && it->desc == f) {
            std::rotate(kept.begin(), it, it + 1);
            return kept.front().font;
        }
    if (kept.size() >= 16)
        kept.pop_back();
    kept.insert(kept.begin(), KeptFont{f, dpi, std::make_shared<const MeasuredFont>(f, dpi)});
    return kept.front().font;
}

FontDesc shrunkToFit(FontDesc f, double smallest, const std::function<bool(const FontDesc&)>& fits)
{
    while (f.Size > smallest && !fits(f))
        f.Size = float(std::max(smallest, double(f.Size) - 0.5));
    return f;
}

} // namespace gdi

/*
 * Implements the picture and font objects and the conversion between pixels and HIMETRIC. Font's
 * setters go through change, which stores a value and raises FontChanged only when it differs from
 * the old one.
 */
#include "com/picture.h"

#include "com/dispatch.h"

#include <cmath>

namespace com {

int32_t pixelsToHimetric(int pixels)
{
    // At 96 pixels per inch, 96 pixels give 2540 and 1 pixel gives 26 (26.46 rounded).
    return int32_t(std::lround(double(pixels) * 2540.0 / kPixelsPerInch));
}

int himetricToPixels(int32_t himetric)
{
    return int(std::lround(double(himetric) * kPixelsPerInch / 2540.0));
}

Picture::Picture(QImage image, int16_t type) : image_(std::move(image)), type_(type) {}

Ref<IPicture> makePicture(const QImage& image, int16_t type)
{
    return make<Picture>(image, type);
}

Font::Font() : name_(QStringLiteral("MS Sans Serif")), size_(8.25f) {}

template <class T>
void Font::change(T& field, T value, const char* name)
{
    if (field == value)
        return;
    // Stored before the signal, so a handler that reads the property gets the new value.
    field = value;
    emit FontChanged(QString::fromLatin1(name));
}

void Font::setName(const QString& v) { change(name_, v, "Name"); }

void Font::setSize(float v)
{
    // Written as a negation so that NaN is refused too.
    if (!(v > 0))
        throw Error(vb::errInvalidPropertyValue);
    change(size_, v, "Size");
}

void Font::setBold(vb::Bool v) { change(bold_, v, "Bold"); }
void Font::setItalic(vb::Bool v) { change(italic_, v, "Italic"); }
void Font::setUnderline(vb::Bool v) { change(underline_, v, "Underline"); }
void Font::setStrikethrough(vb::Bool v) { change(strikethrough_, v, "Strikethrough"); }
void Font::setCharset(int16_t v) { change(charset_, v, "Charset"); }

Ref<IFont> makeFont()
{
    return make<Font>();
}

namespace {

// Pictures and fonts are members of many late-bound classes.
const bool declared = [] {
    declareInterface<IUnknown>();
    declareInterface<IPicture>();
    declareInterface<IFont>();
    return true;
}();

} // namespace

} // namespace com

#include "moc_picture.cpp"

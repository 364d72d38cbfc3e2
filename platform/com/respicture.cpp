/*
 * Finds a picture by number and kind: a drawing registered for the number comes first, then the
 * image built into the library's resources. LoadResPicture wraps the result and turns a null image
 * into an error.
 */
#include "respicture.h"

#include <vb/error.h>

namespace com {

namespace {

const char* folderOf(int kind)
{
    switch (kind) {
    case vbResBitmap: return "bitmaps";
    case vbResIcon: return "icons";
    case vbResCursor: return "cursors";
    default: return nullptr;
    }
}

} // namespace

ResourcePictures::ResourcePictures(QString library) : library_(std::move(library)) {}

ResourcePictures& ResourcePictures::drawn(ResourceKind kind, int first, int last,
                                          std::function<QImage(int number)> make)
{
    drawn_[{int(kind), first}] = Drawn{last, std::move(make)};
    return *this;
}

QImage ResourcePictures::image(int number, int kind) const
{
    const char* folder = folderOf(kind);
    if (!folder)
        return {};
    // Finds the last range that starts at or before number: with ranges from 100 and 200, 103
    // stops at 200 and steps back to 100.
    auto it = drawn_.upper_bound({kind, number});
    if (it != drawn_.begin()) {
        --it;
        if (it->first.first == kind && number <= it->second.last) {
            // A null drawing falls through to the built-in file.
            QImage drawnImage = it->second.make(number);
            if (!drawnImage.isNull())
                return drawnImage;
        }
    }
    return QImage(QStringLiteral(":/pictures/%1/%2/%3.png").arg(library_, QLatin1String(folder)).arg(number));
}

Ref<IPicture> ResourcePictures::LoadResPicture(int number, int kind) const
{
    QImage picture = image(number, kind);
    if (picture.isNull())
        throw Error(vb::errResourceNotFound);
    return makePicture(picture, kind == vbResBitmap ? IPicture::Bitmap : IPicture::Icon);
}

} // namespace com

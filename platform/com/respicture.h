#pragma once
// A component library's resource pictures, looked up by number and kind as
// LoadResPicture does. The pictures are files authored beside the library's
// sources (<folder>/icons/101.png, bitmaps/104.png, cursors/202.png) and
// built into it by sorvik_resource_pictures (cmake/Sorvik.cmake), so that
// they go wherever the library is installed; a library whose code draws a
// picture gives that drawing for its number instead (drawn).
//
//     const com::ResourcePictures& pictures()
//     {
//         static const com::ResourcePictures p(QStringLiteral("Quolan06"));
//         return p;
//     }
//     m_icon = pictures().LoadResPicture(101, com::vbResIcon);
#include <com/picture.h>

#include <QImage>
#include <QString>
#include <functional>
#include <map>
#include <utility>

namespace com {

enum ResourceKind : int16_t { vbResBitmap = 0, vbResIcon = 1, vbResCursor = 2 };

class ResourcePictures {
public:
    // library: the name the pictures were built in under (sorvik_resource_pictures).
    explicit ResourcePictures(QString library);

    // Pictures of kind that the library's code draws, for the numbers first
    // to last (make gets the number).
    ResourcePictures& drawn(ResourceKind kind, int first, int last, std::function<QImage(int number)> make);

    // The picture of that number and kind: a bitmap for vbResBitmap, an icon
    // otherwise. Error 326 when the library has none.
    Ref<IPicture> LoadResPicture(int number, int kind) const;
    // The same as an image; a null image when there is none.
    QImage image(int number, int kind) const;

private:
    struct Drawn {
        int last;
        std::function<QImage(int)> make;
    };
    QString library_;
    std::map<std::pair<int, int>, Drawn> drawn_; // by (kind, first)
};

} // namespace com

// Resource pictures by number: authored files built into the library, pictures
// drawn in code behind the same lookup, and error 326 for a number there is not.
#include <com/respicture.h>

#include <gtest/gtest.h>
#include <vb/error.h>

using namespace com;

namespace {

// The pictures of tests/pictures, built into this executable as the
// pictures of "ComTests".
const ResourcePictures& pictures()
{
    static const ResourcePictures p = [] {
        ResourcePictures r(QStringLiteral("ComTests"));
        r.drawn(vbResIcon, 205, 207, [](int number) {
            QImage i(18, 18, QImage::Format_ARGB32);
            i.fill(QColor(number - 205, 0, 0));
            return i;
        });
        return r;
    }();
    return p;
}

} // namespace

TEST(ResourcePictures, AnswerByNumberAndKind)
{
    const struct {
        int number;
        int kind;
        int16_t type;
        QSize size;
        QPoint probe;
        QColor colour;
    } cases[] = {
        {101, vbResIcon, IPicture::Icon, {16, 16}, {8, 8}, Qt::blue},       // an authored icon
        {104, vbResBitmap, IPicture::Bitmap, {24, 12}, {5, 5}, Qt::yellow}, // an authored bitmap
        {206, vbResIcon, IPicture::Icon, {18, 18}, {0, 0}, QColor(1, 0, 0)}, // drawn in code
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const Ref<IPicture> p = pictures().LoadResPicture(c.number, c.kind);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Type(), c.type);
        EXPECT_EQ(QSize(p->widthPixels(), p->heightPixels()), c.size);
        EXPECT_EQ(p->image().pixelColor(c.probe), c.colour);
    }
    EXPECT_EQ(pictures().image(101, vbResIcon).pixelColor(0, 0).alpha(), 0) << "icons keep their transparency";
}

TEST(ResourcePictures, AMissingNumberRaises326)
{
    const struct {
        int number;
        int kind;
    } missing[] = {
        {102, vbResIcon},   // no such file
        {101, vbResBitmap}, // an icon's number is not a bitmap's
        {208, vbResIcon},   // beyond the drawn range
        {101, 7},           // no such kind
    };
    for (const auto& m : missing) {
        SCOPED_TRACE(m.number);
        try {
            pictures().LoadResPicture(m.number, m.kind);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), vb::errResourceNotFound);
            EXPECT_EQ(e.description(), QStringLiteral("Resource with identifier not found"));
        }
        EXPECT_TRUE(pictures().image(m.number, m.kind).isNull());
    }
    EXPECT_THROW(ResourcePictures(QStringLiteral("Elsewhere")).LoadResPicture(101, vbResIcon), Error)
        << "another library's pictures are its own";
}

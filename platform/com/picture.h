#pragma once
// Picture and font objects, as they pass between components and to the
// outside controls and the report composer. A picture wraps a QImage; its
// Width and Height are in HIMETRIC (0.01 mm) at 96 pixels per inch, as a
// picture object reports them, and in pixels.
#include <com/unknown.h>
#include <vb/bool.h>

#include <QImage>
#include <QObject>
#include <QString>

namespace com {

inline constexpr int kPixelsPerInch = 96;

// HIMETRIC of a pixel count and back, rounded to the nearest.
int32_t pixelsToHimetric(int pixels);
int himetricToPixels(int32_t himetric);

class IPicture : public IUnknown {
public:
    static constexpr Guid iid = "e87e9e77-6396-4ff2-8006-e1a22c760f23"_guid;
    enum PictureType : int16_t { None = 0, Bitmap = 1, Icon = 3 };

    virtual QImage image() const = 0;
    virtual void setImage(const QImage& image) = 0;
    virtual int16_t Type() const = 0;
    virtual int32_t Width() const = 0;  // HIMETRIC
    virtual int32_t Height() const = 0; // HIMETRIC
    virtual int widthPixels() const = 0;
    virtual int heightPixels() const = 0;

protected:
    ~IPicture() = default;
};

class Picture : public QObject, public Object<IPicture> {
    Q_OBJECT
    Q_PROPERTY(int16_t Type READ Type)
    Q_PROPERTY(int32_t Width READ Width)
    Q_PROPERTY(int32_t Height READ Height)

public:
    explicit Picture(QImage image = {}, int16_t type = Bitmap);

    QImage image() const override { return image_; }
    void setImage(const QImage& image) override { image_ = image; }
    int16_t Type() const override { return image_.isNull() ? int16_t(None) : type_; }
    int32_t Width() const override { return pixelsToHimetric(image_.width()); }
    int32_t Height() const override { return pixelsToHimetric(image_.height()); }
    int widthPixels() const override { return image_.width(); }
    int heightPixels() const override { return image_.height(); }

private:
    QImage image_;
    int16_t type_;
};

Ref<IPicture> makePicture(const QImage& image, int16_t type = IPicture::Bitmap);

// A font object: its properties are set one by one and stay set; each change
// raises FontChanged with the property's name so that a holder can redraw.
class IFont : public IUnknown {
public:
    static constexpr Guid iid = "3bfca282-531e-4e02-8fbf-c06f541f6113"_guid;

    virtual QString Name() const = 0;
    virtual void setName(const QString& v) = 0;
    virtual float Size() const = 0; // points
    virtual void setSize(float v) = 0;
    virtual vb::Bool Bold() const = 0;
    virtual void setBold(vb::Bool v) = 0;
    virtual vb::Bool Italic() const = 0;
    virtual void setItalic(vb::Bool v) = 0;
    virtual vb::Bool Underline() const = 0;
    virtual void setUnderline(vb::Bool v) = 0;
    virtual vb::Bool Strikethrough() const = 0;
    virtual void setStrikethrough(vb::Bool v) = 0;
    virtual int16_t Charset() const = 0;
    virtual void setCharset(int16_t v) = 0;

protected:
    ~IFont() = default;
};

class Font : public QObject, public Object<IFont> {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(float Size READ Size WRITE setSize)
    Q_PROPERTY(vb::Bool Bold READ Bold WRITE setBold)
    Q_PROPERTY(vb::Bool Italic READ Italic WRITE setItalic)
    Q_PROPERTY(vb::Bool Underline READ Underline WRITE setUnderline)
    Q_PROPERTY(vb::Bool Strikethrough READ Strikethrough WRITE setStrikethrough)
    Q_PROPERTY(int16_t Charset READ Charset WRITE setCharset)

public:
    // The default font of a new control: "MS Sans Serif", 8.25 points.
    Font();

    QString Name() const override { return name_; }
    void setName(const QString& v) override;
    float Size() const override { return size_; }
    // A size that is not positive is an invalid property value (380).
    void setSize(float v) override;
    vb::Bool Bold() const override { return bold_; }
    void setBold(vb::Bool v) override;
    vb::Bool Italic() const override { return italic_; }
    void setItalic(vb::Bool v) override;
    vb::Bool Underline() const override { return underline_; }
    void setUnderline(vb::Bool v) override;
    vb::Bool Strikethrough() const override { return strikethrough_; }
    void setStrikethrough(vb::Bool v) override;
    int16_t Charset() const override { return charset_; }
    void setCharset(int16_t v) override;

signals:
    void FontChanged(const QString& propertyName);

private:
    template <class T>
    void change(T& field, T value, const char* name);

    QString name_;
    float size_;
    vb::Bool bold_, italic_, underline_, strikethrough_;
    int16_t charset_ = 0;
};

Ref<IFont> makeFont();

} // namespace com

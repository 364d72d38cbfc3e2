#pragma once
// Stand-ins and helpers the template's and the modules' tests share: an edit box with
// Text and Font (its Text is system-code-page text of the bytes shown in the
// font's charset), the host's notifier, imaging controls, record values.
#include <com/picture.h>
#include <system/codepage.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace tmpl::test {

class FakeEditBox : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(QObject* Font READ Font)

public:
    FakeEditBox() : font_(com::make<com::Font>()) {}
    QString Text() const { return text_; }
    void setText(const QString& t) { text_ = t; }
    QObject* Font() const { return font_.get(); }
    com::Font& font() { return *font_; }
    // Types a text as the operator does with that charset.
    void type(const QString& text, int16_t charset)
    {
        font_->setCharset(charset);
        text_ = sys::fromSystem(sys::toAnsi(text, charset));
    }
    QString shown() const { return sys::fromAnsi(sys::toSystem(text_), font_->Charset()); }

private:
    QString text_;
    com::Ref<com::Font> font_;
};

} // namespace tmpl::test

namespace tmpl::test {

// The host's notifier: counts ModuleEnded.
class FakeNotifier : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE void ModuleEnded()
    {
        ++ended;
        if (onEnded)
            onEnded();
    }
    int ended = 0;
    std::function<void()> onEnded; // what the host does when told
};

} // namespace tmpl::test

#include <vb/array.h>

namespace tmpl::test {

// The imaging control as the Reader hands it the two blocks.
class FakeImagingControl : public QObject {
    Q_OBJECT
    Q_CLASSINFO("dispid:LoadImageData", "25")
    Q_CLASSINFO("dispid:LoadDefectData", "37")

public:
    Q_INVOKABLE void LoadImageData(int32_t& Size, const vb::Array<uint8_t>& Data)
    {
        image = QByteArray(reinterpret_cast<const char*>(Data.data()), Data.count());
        imageSize = Size;
        calls << QStringLiteral("LoadImageData");
    }
    Q_INVOKABLE void LoadDefectData(const vb::Array<uint8_t>& Data, int32_t& Size)
    {
        defect = QByteArray(reinterpret_cast<const char*>(Data.data()), Data.count());
        defectSize = Size;
        calls << QStringLiteral("LoadDefectData");
    }
    QByteArray image, defect;
    int32_t imageSize = -1, defectSize = -1;
    QStringList calls;
};

} // namespace tmpl::test

namespace tmpl::test {

// The palette an Inspector or a Reader hands out.
template <class Owner>
std::array<int32_t, 13> paletteOf(const Owner& owner)
{
    vb::Array<int32_t> colors;
    owner.GetPalette(colors);
    std::array<int32_t, 13> p{};
    for (int k = 0; k < 13; ++k)
        p[size_t(k)] = colors(k);
    return p;
}

} // namespace tmpl::test

#include <vb/files.h>

namespace tmpl::test {

// An imaging control that keeps its own data in the data file: it appends
// them to the file it is given and reads them back from an offset, and
// records both calls.
class AppendingControl : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE vb::Bool AppendDataToFile(QString& Path)
    {
        appendedTo = Path;
        if (!answer)
            return vb::False;
        const int16_t f = vb::FreeFile();
        vb::Open(Path, vb::OpenMode::Binary, f);
        vb::Put(f, int32_t(vb::LOF(f)) + 1, data);
        vb::Close(f);
        return vb::True;
    }
    Q_INVOKABLE vb::Bool LoadFromFile(QString& FileName, int32_t& Offset)
    {
        loadedFrom = FileName;
        offset = Offset;
        const int16_t f = vb::FreeFile();
        vb::Open(FileName, vb::OpenMode::Binary, f, 0, vb::Access::Read);
        QByteArray back(qsizetype(vb::LOF(f)) - Offset + 1, '\0');
        vb::Get(f, Offset, back);
        vb::Close(f);
        loaded = back;
        return back == data ? vb::True : vb::False;
    }

    QByteArray data = "MAP-DATA-OF-ITS-OWN";
    bool answer = true;
    QString appendedTo, loadedFrom;
    int32_t offset = 0;
    QByteArray loaded;
};

} // namespace tmpl::test

#include <paramset.h>

namespace tmpl::test {

// Gives every named record a value of its own (a text its name and place, a
// number its place), but the unit and the inspector's name.
inline void SetDistinctValues(ParamSet& set, const QStringList& records)
{
    int n = 0;
    for (const QString& name : records) {
        InspParam* p = set.param(name);
        ++n;
        if (name == u"MeasUnit" || name == u"Inspector")
            continue;
        if (p->ParamType() == ptText)
            p->setValue(name + QString::number(n));
        else if (p->ParamType() == ptSingle)
            p->setValue(float(n) + 0.25f);
        else
            p->setValue(int16_t(n));
    }
}

} // namespace tmpl::test

#pragma once
// The module's Reader: opens a stored inspection data file, holds every
// value of it (parameters, palette, the imaging control's two blocks, the
// pulser-receiver values) for the post-processing window, identifies the
// stored palette and stores an imported one as a named colour scale.
#include "interface/module.h"
#include "palettes.h"
#include "paramset.h"

#include <vb/array.h>
#include <vb/files.h>

#include <QByteArray>

namespace tmpl {

class Reader : public ParamSet, public com::Object<_Reader> {
    Q_OBJECT
    Q_PROPERTY(com::Ref<com::IPicture> LargeIcon READ LargeIcon)
    Q_PROPERTY(com::Ref<com::IUnknown> ExNotifier READ writeOnlyObject WRITE setExNotifier)
    Q_PROPERTY(com::Ref<com::IPicture> SmallIcon READ SmallIcon)
    Q_PROPERTY(QString InchFactorString READ InchFactorString)
    Q_PROPERTY(float InchFactor READ InchFactor)
    Q_PROPERTY(int32_t AppID READ AppID)
    Q_PROPERTY(QString Description READ Description)
    Q_CLASSINFO("dispid:LargeIcon", "7")
    Q_CLASSINFO("dispid:ExNotifier", "8")
    Q_CLASSINFO("dispid:SmallIcon", "9")
    Q_CLASSINFO("dispid:InchFactorString", "10")
    Q_CLASSINFO("dispid:InchFactor", "11")
    Q_CLASSINFO("dispid:LoadFromFile", "12")
    Q_CLASSINFO("dispid:AppID", "13")
    Q_CLASSINFO("dispid:Description", "14")
    Q_CLASSINFO("dispid:PPEnd", "1")

public:
    explicit Reader(Module& module = thisModule());
    ~Reader() override;

    // _Reader
    com::Ref<com::IPicture> LargeIcon() const override { return m_largeIcon; }
    void setExNotifier(com::Ref<com::IUnknown> NewObject) override { m_exNotifier = std::move(NewObject); }
    com::Ref<com::IPicture> SmallIcon() const override { return m_smallIcon; }
    QString InchFactorString() const override { return m_inchFactorString; }
    float InchFactor() const override { return m_inchFactor; }
    // A file that is missing, of another module or damaged answers False:
    // nothing of it is kept, no window opens, the language library is freed.
    Q_INVOKABLE vb::Bool LoadFromFile(QString& FileName) override;
    int32_t AppID() const override;
    QString Description() const override;

    // Friends of the module's windows.
    Q_INVOKABLE QString FileName() const { return m_fileName; }
    // The file name behind its last backslash (the status bar's text).
    QString fileTitle() const;
    Q_INVOKABLE void GetPRParam(int16_t Index, float& Value) const;
    Q_INVOKABLE void GetPalette(vb::Array<int32_t>& Colors) const;
    // Hands the file's data to the imaging control, late-bound: the two
    // blocks by the identity's dispids (25 LoadImageData: size by reference,
    // block; 37 LoadDefectData: block, size by reference), or, where the
    // control appended its own data, LoadFromFile(file name, their 1-based
    // position), whose answer MapLoaded keeps. A first block left in the file
    // (getImageBlock) goes over where it lies (putImageDataInFile), once: the
    // file is let go whatever the control answers or raises, and a second
    // hand-over, or one of an empty block, answers False.
    Q_INVOKABLE virtual vb::Bool PutImageData(QObject* Control);
    Q_INVOKABLE void CloseModule();
    Q_INVOKABLE void GetImportedScale(vb::Bool& Flag) const { Flag = vb::Bool(m_imported); }
    Q_INVOKABLE void GetCustomScaleCount(int32_t& Count) const { Count = m_customScaleCount; }
    Q_INVOKABLE QString CustomScaleName(int32_t Index) const;
    // Stores the imported scale under the module's NewScaleName.
    Q_INVOKABLE vb::Bool StoreImportedScale();
    Q_INVOKABLE void ReleaseParams();

    Module& module() const { return m_module; }
    // Copies of the two blocks (tests).
    QByteArray imageData() const { return bytesOf(m_imageData); }
    QByteArray defectData() const { return bytesOf(m_defectData); }
    // Where the control's own data start (1-based; 0 in the other layouts).
    int32_t dataOffset() const { return m_dataOffset; }

    // The control's answer to LoadFromFile.
    vb::Bool MapLoaded = vb::False;

signals:
    void PPEnd();

protected:
    // The module's own id of _Reader.
    void* queryOther(const com::Guid& iid) override;
    // The first block of the file read last, for a module's own hand-over.
    vb::Array<uint8_t>& imageBlock() { return m_imageData; }
    // The first block of the file being read: its n bytes at pos of #f. The
    // default reads them into memory (imageBlock()) and answers true. A module
    // whose control reads the block where it lies in the file leaves them
    // there and answers false (n may be 0): the Reader keeps that file open
    // until the hand-over, the next whole file is read or the module is closed.
    virtual bool getImageBlock(int16_t f, int32_t pos, int32_t n, vb::Array<uint8_t>& bytes);
    // The hand-over of the block left in the file: its file's name and the
    // block's 1-based position there (its length the Reader checked against
    // the file's). The default is the control's LoadFromFile(file name,
    // position), whose answer MapLoaded keeps; a module whose control loads
    // it otherwise gives its own.
    virtual vb::Bool putImageDataInFile(QObject* Control, const QString& FileName, int32_t Position);

private slots:
    void m_coloring_ValueChanged();

private:
    struct Loaded;
    std::vector<com::Ref<InspParam>> CreateParams(int16_t version);
    bool readFile(const QString& path, Loaded& into);
    void letFileGo();
    // The control's LoadFromFile(file name, position), late-bound; MapLoaded keeps its answer.
    vb::Bool loadInControl(QObject* Control, QString FileName, int32_t Position);
    void IsPseudoPalette(bool& Flag) const { Flag = m_palette == PseudoPalette(); }
    bool IsThermalPalette() const { return m_palette == ThermalPalette(); }
    bool IsGrayscalePalette() const { return m_palette == GrayscalePalette(); }
    void IsCustomScale(int32_t Index, bool& Flag) const { Flag = m_palette == m_customScales[size_t(Index)].Colors; }
    void IdentifyPalette();
    com::Ref<com::IUnknown> writeOnlyObject() const;
    static QByteArray bytesOf(const vb::Array<uint8_t>& a)
    {
        return QByteArray(reinterpret_cast<const char*>(a.data()), qsizetype(a.count()));
    }

    InspParam* m_coloring = nullptr;
    QString m_fileName;
    float m_inchFactor = 0;
    QString m_inchFactorString;
    Palette m_palette{};
    Palette m_importedScale{};
    bool m_imported = false;
    std::vector<CustomScale> m_customScales;
    int32_t m_customScaleCount = 0;
    // Kept as the control takes them, so that they reach it without a copy.
    vb::Array<uint8_t> m_imageData;
    vb::Array<uint8_t> m_defectData;
    std::array<float, 51> m_prValues{};
    int32_t m_dataOffset = 0;
    // The file read last left its first block in it (blockFile while it
    // is still there).
    bool m_blockLeft = false;
    int16_t m_blockFile = 0;
    int32_t m_blockAt = 0;
    int32_t m_blockLength = 0;
    com::Ref<com::IPicture> m_smallIcon;
    com::Ref<com::IPicture> m_largeIcon;
    com::Ref<com::IUnknown> m_exNotifier;
};

} // namespace tmpl

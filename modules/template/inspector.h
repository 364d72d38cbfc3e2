#pragma once
// The module's Inspector: the host's entry into on-line inspection. It owns
// the module's inspection parameters (loaded from and saved to the module's
// registry key), the imaging palette and the named colour scales, the
// weld-position values of the location monitor, the module board and the
// alarm tone, writes the inspection data file and opens the wizard.
#include "board.h"
#include "interface/module.h"
#include "moduledecl.h"
#include "palettes.h"
#include "paramset.h"

#include <registry/registry.h>
#include <vb/array.h>

#include <functional>

namespace tmpl {

class Inspector : public ParamSet, public com::Object<_Inspector> {
    Q_OBJECT
    Q_PROPERTY(int32_t AppID READ AppID)
    Q_PROPERTY(com::Ref<com::IUnknown> HKMan READ HKMan WRITE setHKMan)
    Q_PROPERTY(float InchFactor READ InchFactor)
    Q_PROPERTY(QString InchFactorString READ InchFactorString)
    Q_PROPERTY(com::Ref<com::IUnknown> ExNotifier READ writeOnlyObject WRITE setExNotifier)
    Q_PROPERTY(QString Description READ Description)
    Q_PROPERTY(com::Ref<com::IPicture> Icon READ Icon)
    Q_PROPERTY(QString SaveDir READ SaveDir)
    Q_PROPERTY(QString Title READ Title)
    Q_CLASSINFO("dispid:AppID", "1")
    Q_CLASSINFO("dispid:EnableAngle", "2")
    Q_CLASSINFO("dispid:EnableCoordinate", "3")
    Q_CLASSINFO("dispid:HKMan", "4")
    Q_CLASSINFO("dispid:InchFactor", "5")
    Q_CLASSINFO("dispid:InchFactorString", "6")
    Q_CLASSINFO("dispid:ExNotifier", "7")
    Q_CLASSINFO("dispid:Description", "8")
    Q_CLASSINFO("dispid:Icon", "9")
    Q_CLASSINFO("dispid:OutputNoiseLevel", "10")
    Q_CLASSINFO("dispid:SaveDir", "11")
    Q_CLASSINFO("dispid:Start", "12")
    Q_CLASSINFO("dispid:Title", "13")

public:
    // A results folder that can be neither found nor made fails the creation.
    explicit Inspector(Module& module = thisModule());
    ~Inspector() override;

    // _Inspector
    int32_t AppID() const override;
    Q_INVOKABLE void EnableAngle(vb::Bool Flag) override;
    Q_INVOKABLE void EnableCoordinate(vb::Bool Flag) override;
    com::Ref<com::IUnknown> HKMan() const override { return m_hkMan; }
    void setHKMan(com::Ref<com::IUnknown> NewKeyMan) override { m_hkMan = std::move(NewKeyMan); }
    float InchFactor() const override { return m_inchFactor; }
    QString InchFactorString() const override { return m_inchFactorString; }
    void setExNotifier(com::Ref<com::IUnknown> NewObject) override { m_exNotifier = std::move(NewObject); }
    QString Description() const override;
    com::Ref<com::IPicture> Icon() const override { return m_icon; }
    Q_INVOKABLE void OutputNoiseLevel(int16_t newLevel) override;
    QString SaveDir() const override { return m_saveDir; }
    Q_INVOKABLE void Start() override;
    QString Title() const override;

    // Friends of the module's windows.
    Q_INVOKABLE void SetWeldPositionSet(int16_t Flag) { m_weldPositionSet = Flag; }
    Q_INVOKABLE void GetWeldPositionSet(int16_t& Flag) const { Flag = m_weldPositionSet; }
    Q_INVOKABLE void SetX1(float v) { m_x1 = v; }
    Q_INVOKABLE void SetX2(float v) { m_x2 = v; }
    Q_INVOKABLE void SetLZero(float v) { m_lZero = v; }
    Q_INVOKABLE void GetX1(float& v) const { v = m_x1; }
    Q_INVOKABLE void GetX2(float& v) const { v = m_x2; }
    Q_INVOKABLE void GetLZero(float& v) const { v = m_lZero; }
    // The coordinate zero of the modules that name the L zero so.
    Q_INVOKABLE void SetCoordZero(float v) { SetLZero(v); }
    Q_INVOKABLE void GetCoordZero(float& v) const { GetLZero(v); }
    // Colors receives the 13 colours at indexes 0 to 12.
    Q_INVOKABLE void GetPalette(vb::Array<int32_t>& Colors) const;
    Q_INVOKABLE QString CustomScaleName(int32_t Index) const;
    Q_INVOKABLE void GetCustomScaleCount(int32_t& Count) const { Count = m_customScaleCount; }
    // Writes the whole inspection data file; a failed save keeps the old file
    // and raises its error. A module whose blocks come another way gives its own.
    Q_INVOKABLE virtual void SaveDataFile(const QString& FileName, const vb::Array<uint8_t>& ImageData,
                                  int32_t ImageDataLength, const vb::Array<uint8_t>& DefectData,
                                  int32_t DefectDataLength, const vb::Array<float>& PRParams);
    // The writer of a module whose imaging control appends its own data
    // (AppendDataToFile, late-bound) after the values and their offset word;
    // in the layout of one block after the values, the control's data are
    // that block, written once from the control straight into the file
    // (no file of its own first). Error 450 for the layout of two blocks.
    Q_INVOKABLE void SaveDataFile(const QString& FileName, QObject* Control, const vb::Array<float>& PRParams);
    // The writer with the image block the whole file a control wrote at
    // BlockFile (FileName itself, or a file beside it), copied in from file
    // to file: that file stays until the data file holding the copy is
    // whole. A missing file raises 53 and an empty one 5; neither writes
    // anything.
    void SaveDataFile(const QString& FileName, const QString& BlockFile, const vb::Array<float>& PRParams);
    Q_INVOKABLE void SetAlarmSound(int16_t On) { m_board.SetAlarmSound(On); }
    Q_INVOKABLE void CloseModule();

    Module& module() const { return m_module; }

protected:
    // The module's own id of _Inspector.
    void* queryOther(const com::Guid& iid) override;
    // The image block of the data file at pos: its length, then its bytes;
    // pos moves past it. The default puts the bytes handed in (error 9 for a
    // length beyond them), or during the save from a block file above copies
    // that file.
    virtual void putImageBlock(int16_t f, int32_t& pos, const QString& FileName, const vb::Array<uint8_t>& ImageData,
                               int32_t ImageDataLength);

private slots:
    void m_coloring_ValueChanged();

private:
    void CreateParams();
    void LoadParams();
    void SaveParams();
    void ReleaseParams();
    com::Ref<com::IUnknown> writeOnlyObject() const;
    vb::Variant defaultOf(const ParamRow& row) const;
    // The head, the records and the palette around what the layout puts
    // after them (end: the file and the running position).
    void writeDataFile(const QString& FileName, const std::function<void(int16_t, int32_t&)>& end);

    com::Ref<com::IPicture> m_icon;
    int16_t m_weldPositionSet = 0;
    InspParam* m_coloring = nullptr;
    Palette m_palette{};
    reg::HKEY m_regKey = reg::HKEY_NULL;
    com::Ref<com::IUnknown> m_hkMan;
    QString m_inchFactorString;
    float m_inchFactor = 1.0f;
    QString m_saveDir;
    // The results root or the module's folder where a file stands in its
    // place (Start fails with error 75 naming it); empty when none does.
    QString m_folderInTheWay;
    QString m_blockFile; // during a save from a block file
    ModuleBoard m_board;
    float m_x1 = 0;
    float m_x2 = 0;
    int32_t m_customScaleCount = 0;
    std::vector<CustomScale> m_customScales;
    float m_lZero = 0;
    com::Ref<com::IUnknown> m_exNotifier;
};

// Calls ModuleEnded late-bound on the host's notifier, when there is one.
void NotifyModuleEnded(const com::Ref<com::IUnknown>& notifier);

} // namespace tmpl

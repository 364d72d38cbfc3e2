#pragma once
// The colour-scale control: shared scale settings, the colour table of each
// instance, registry and property persistence, and the panel it shows.
#include "interface/lornet.h"
#include "palette.h"

#include <forms/activex.h>
#include <forms/site.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <vector>

class QWidget;

namespace lornet {

class CScalePanel;

struct RulerSettings {
    float LeftValue = 0;
    float RightValue = 0;
    int32_t LargeIntervals = 0;
    int32_t SmallIntervals = 0;
    QString Unit;
    int32_t DigAfterDecimal = 0;
    bool present = false;
};

// One copy for every instance in the process.
struct SharedSettings {
    int32_t ColorMode = LornetPseudo;
    int16_t NumberOfColors = 255;
    int16_t OriginLength = 1;
    int16_t Interval = 1;
    RulerSettings topRuler;
    RulerSettings bottomRuler;
    // Host windows disabled during a drag on a panel, to be enabled again.
    std::vector<QPointer<QWidget>> disabledWindows;
};
SharedSettings& shared();

class CLornetCtrl : public QObject, public com::Object<_DLornet, forms::IPlacedControl> {
    Q_OBJECT
    Q_PROPERTY(int16_t NumberOfColors READ NumberOfColors WRITE setNumberOfColors)
    Q_PROPERTY(int16_t OriginLength READ OriginLength WRITE setOriginLength)
    Q_PROPERTY(int16_t Interval READ Interval WRITE setInterval)
    Q_PROPERTY(int32_t ColorMode READ ColorMode WRITE setColorMode)
    Q_PROPERTY(int32_t LangDLL READ LangDLL WRITE setLangDLL)
    Q_CLASSINFO("dispid:NumberOfColors", "1")
    Q_CLASSINFO("dispid:OriginLength", "2")
    Q_CLASSINFO("dispid:Interval", "3")
    Q_CLASSINFO("dispid:ColorMode", "4")
    Q_CLASSINFO("dispid:LangDLL", "5")
    Q_CLASSINFO("dispid:CreateCSPanel", "6")
    Q_CLASSINFO("dispid:SetTopRuler", "7")
    Q_CLASSINFO("dispid:SetBottomRuler", "8")
    Q_CLASSINFO("dispid:ClearTopRuler", "9")
    Q_CLASSINFO("dispid:ClearBottomRuler", "10")
    Q_CLASSINFO("dispid:SaveToRegistry", "11")
    Q_CLASSINFO("dispid:LoadFromRegistry", "12")
    Q_CLASSINFO("dispid:Colors", "13")

public:
    // The property load of a new control: the stored defaults, both rulers
    // cleared, the table built.
    CLornetCtrl();
    ~CLornetCtrl() override;

    int16_t NumberOfColors() const override;
    void setNumberOfColors(int16_t value) override;
    int16_t OriginLength() const override;
    void setOriginLength(int16_t value) override;
    int16_t Interval() const override;
    void setInterval(int16_t value) override;
    int32_t ColorMode() const override;
    void setColorMode(int32_t value) override;
    int32_t LangDLL() const override;
    void setLangDLL(int32_t value) override;
    Q_INVOKABLE void CreateCSPanel(const vb::Variant& ParentHWND, int16_t Left, int16_t Top, int16_t Width, int16_t Height,
                                   vb::Bool Border) override;
    Q_INVOKABLE void SetTopRuler(float LeftValue, float RightValue, int16_t LargeIntervals,
                                 int16_t SmallIntervals, const QString& Unit, int16_t DigAfterDecimal) override;
    Q_INVOKABLE void SetBottomRuler(float LeftValue, float RightValue, int16_t LargeIntervals,
                                    int16_t SmallIntervals, const QString& Unit, int16_t DigAfterDecimal) override;
    Q_INVOKABLE void ClearTopRuler() override;
    Q_INVOKABLE void ClearBottomRuler() override;
    Q_INVOKABLE void SaveToRegistry(const QString& KeyName) override;
    Q_INVOKABLE void LoadFromRegistry(const QString& KeyName) override;
    Q_INVOKABLE uint32_t Colors(int16_t Index) const override;
    Q_INVOKABLE void setColors(int16_t Index, const vb::Variant& value) override;

    // The property exchange with the container: ColorMode, Interval,
    // OriginLength, NumberOfColors, LangDLL (version 1.0). Missing values
    // take their defaults; stored values are held to the property limits.
    void DoPropExchange(forms::PropExchange& px);
    // On a form the control sits under its name, its properties saved with
    // the form and loaded when it is placed; its panel goes where
    // CreateCSPanel says.
    forms::Control* Place(forms::Form& form, const QString& name, forms::Control* container) override;
    forms::Control* Window() const override { return m_placement.window(); }
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // Used by the panel.
    void BuildColorTable();
    void SetScaleSettings(int numberOfColors, int originLength, int interval);
    const ColorTable& colorTable() const { return m_colors; }
    CScalePanel* panel() const;

signals:
    void ColorsChanged();

private:
    void setScaleSetting(int16_t& setting, int16_t value, int low);
    void setRuler(RulerSettings& ruler, float left, float right, int16_t large, int16_t small, const QString& unit,
                  int16_t decimals);
    void redrawPanel();
    void destroyPanel();

    ColorTable m_colors{};
    int32_t m_langDll = 0;
    QPointer<CScalePanel> m_panel;
    forms::ObjectPlacement m_placement;
    bool m_modified = false;
};

} // namespace lornet

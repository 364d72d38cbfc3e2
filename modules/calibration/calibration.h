#pragma once
// The calibration module's Inspector: the unit system, the two parameters
// AirBrnUS and MicDia kept under the common key, the module board, and Start,
// which opens frmCalib. No Reader, no data file, no wizard.
#include "interface/calibration.h"

#include <board.h>
#include <inspparam.h>
#include <moduledecl.h>

#include <QObject>

#include <memory>

namespace calibration {

class frmCalib;

// The identity of thisModule(): the word "Calibration"; nothing else is used.
tmpl::ModuleIdentity CalibrationIdentity();

class Inspector : public QObject, public com::Object<_Inspector> {
    Q_OBJECT
    Q_CLASSINFO("dispid:EnableAngle", "1")
    Q_CLASSINFO("dispid:EnableCoordinate", "2")
    Q_CLASSINFO("dispid:InchFactor", "3")
    Q_CLASSINFO("dispid:InchFactorString", "4")
    Q_CLASSINFO("dispid:Start", "5")
    Q_CLASSINFO("dispid:ExNotifier", "6")
    Q_CLASSINFO("dispid:HKMan", "7")
    Q_PROPERTY(float InchFactor READ InchFactor)
    Q_PROPERTY(QString InchFactorString READ InchFactorString)
    Q_PROPERTY(com::Ref<com::IUnknown> ExNotifier WRITE setExNotifier)
    Q_PROPERTY(com::Ref<com::IUnknown> HKMan READ HKMan WRITE setHKMan)

public:
    explicit Inspector(tmpl::Module& module = tmpl::thisModule());
    ~Inspector() override;

    Q_INVOKABLE void EnableAngle(vb::Bool Flag) override;
    Q_INVOKABLE void EnableCoordinate(vb::Bool Flag) override;
    float InchFactor() const override { return m_inchFactor; }
    QString InchFactorString() const override { return m_inchFactorString; }
    Q_INVOKABLE void Start() override;
    void setExNotifier(com::Ref<com::IUnknown> NewObject) override { m_exNotifier = std::move(NewObject); }
    com::Ref<com::IUnknown> HKMan() const override { return m_hkMan; }
    void setHKMan(com::Ref<com::IUnknown> NewKeyMan) override { m_hkMan = std::move(NewKeyMan); }

    // Friends of frmCalib.
    tmpl::InspParam* AirBrnUS() const { return m_airBrnUS.get(); }
    tmpl::InspParam* MicDia() const { return m_micDia.get(); }
    // MicDia, then AirBrnUS, under the common key; nothing when it cannot be made.
    void SaveParams();
    // ModuleEnded to the host.
    void NotifyEnd();

private:
    tmpl::Module& m_module;
    float m_inchFactor = 1;
    QString m_inchFactorString = QStringLiteral("mm");
    com::Ref<tmpl::InspParam> m_airBrnUS, m_micDia;
    com::Ref<com::IUnknown> m_exNotifier, m_hkMan;
    tmpl::ModuleBoard m_board;
    std::unique_ptr<frmCalib> m_window;
};

} // namespace calibration

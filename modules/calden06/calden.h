#pragma once
// The expert module: the template with its identity and tables, its
// module-wide variables, and its Inspector and Reader, which add the getters
// of the module's own parameters and answer the module's own interfaces.
#include "interface/calden06.h"

#include <inspector.h>
#include <moduledecl.h>
#include <reader.h>

namespace calden06 {

// The values the on-line imaging window's arrow keys change.
struct Calden06Context {
    // The gate threshold in per cent of the screen; 12 once an Inspector is made.
    int16_t ThresholdPercent = 0;
    // Where the gate may start at the least (mm); 0 once an Inspector is made.
    float MinGateStart = 0;
    // The highest MinGateStart and the range its arrow step is taken from (mm).
    float MaxGateStart = 0;
    float ArrowStep = 0;
};

// The module's class (module_calden.h), for the sources that use it.
class Calden06Module;

// The module's identity and tables: the template's with the expert's values.
const tmpl::ModuleIdentity& caldenIdentity();

// This library's module (tmpl::thisModule()) with its own variables.
Calden06Module& caldenModule();

// The getters of the parameters the template does not have.
#define CALDEN06_OWN_PARAMS                                                                                      \
    Q_PROPERTY(tmpl::InspParam* AboveWeld READ AboveWeld)                                                      \
    Q_PROPERTY(tmpl::InspParam* TopRoot READ TopRoot)                                                          \
    Q_PROPERTY(tmpl::InspParam* BottomRoot READ BottomRoot)                                                    \
    Q_PROPERTY(tmpl::InspParam* BBWidth READ BBWidth)                                                          \
                                                                                                                 \
public:                                                                                                          \
    tmpl::InspParam* AboveWeld() const { return param(u"AboveWeld"); }                                         \
    tmpl::InspParam* TopRoot() const { return param(u"TopRoot"); }                                             \
    tmpl::InspParam* BottomRoot() const { return param(u"BottomRoot"); }                                       \
    tmpl::InspParam* BBWidth() const { return param(u"BBWidth"); }

class Inspector : public tmpl::Inspector {
    Q_OBJECT
    CALDEN06_OWN_PARAMS
    // The dispids in the module's own slot order.
    Q_CLASSINFO("dispid:AppID", "1")
    Q_CLASSINFO("dispid:EnableAngle", "2")
    Q_CLASSINFO("dispid:EnableCoordinate", "3")
    Q_CLASSINFO("dispid:ExNotifier", "4")
    Q_CLASSINFO("dispid:HKMan", "5")
    Q_CLASSINFO("dispid:InchFactor", "6")
    Q_CLASSINFO("dispid:InchFactorString", "7")
    Q_CLASSINFO("dispid:Description", "8")
    Q_CLASSINFO("dispid:Icon", "9")
    Q_CLASSINFO("dispid:OutputNoiseLevel", "10")
    Q_CLASSINFO("dispid:SaveDir", "11")
    Q_CLASSINFO("dispid:Start", "12")
    Q_CLASSINFO("dispid:Title", "13")

public:
    explicit Inspector(tmpl::Module& module = tmpl::thisModule()) : tmpl::Inspector(module), m_face(*this) {}

protected:
    void* queryOther(const com::Guid& iid) override;

private:
    // The module's _Inspector: each slot forwards to the template's member,
    // the object's identity is the Inspector's.
    struct Face final : calden06::_Inspector {
        explicit Face(Inspector& o) : o(o) {}
        com::HRESULT QueryInterface(const com::Guid& iid, void** out) override { return o.QueryInterface(iid, out); }
        unsigned long AddRef() override { return o.AddRef(); }
        unsigned long Release() override { return o.Release(); }
        int32_t AppID() const override { return o.AppID(); }
        void EnableAngle(vb::Bool Flag) override { o.EnableAngle(Flag); }
        void EnableCoordinate(vb::Bool Flag) override { o.EnableCoordinate(Flag); }
        void setExNotifier(com::Ref<com::IUnknown> v) override { o.setExNotifier(std::move(v)); }
        com::Ref<com::IUnknown> HKMan() const override { return o.HKMan(); }
        void setHKMan(com::Ref<com::IUnknown> v) override { o.setHKMan(std::move(v)); }
        float InchFactor() const override { return o.InchFactor(); }
        QString InchFactorString() const override { return o.InchFactorString(); }
        QString Description() const override { return o.Description(); }
        com::Ref<com::IPicture> Icon() const override { return o.Icon(); }
        void OutputNoiseLevel(int16_t newLevel) override { o.OutputNoiseLevel(newLevel); }
        QString SaveDir() const override { return o.SaveDir(); }
        void Start() override { o.Start(); }
        QString Title() const override { return o.Title(); }
        Inspector& o;
    } m_face;
};

class Reader : public tmpl::Reader {
    Q_OBJECT
    CALDEN06_OWN_PARAMS
    Q_CLASSINFO("dispid:AppID", "7")
    Q_CLASSINFO("dispid:Description", "8")
    Q_CLASSINFO("dispid:LargeIcon", "9")
    Q_CLASSINFO("dispid:ExNotifier", "10")
    Q_CLASSINFO("dispid:SmallIcon", "11")
    Q_CLASSINFO("dispid:InchFactorString", "12")
    Q_CLASSINFO("dispid:InchFactor", "13")
    Q_CLASSINFO("dispid:LoadFromFile", "14")

public:
    explicit Reader(tmpl::Module& module = tmpl::thisModule()) : tmpl::Reader(module), m_face(*this) {}

protected:
    void* queryOther(const com::Guid& iid) override;

private:
    struct Face final : calden06::_Reader {
        explicit Face(Reader& o) : o(o) {}
        com::HRESULT QueryInterface(const com::Guid& iid, void** out) override { return o.QueryInterface(iid, out); }
        unsigned long AddRef() override { return o.AddRef(); }
        unsigned long Release() override { return o.Release(); }
        int32_t AppID() const override { return o.AppID(); }
        QString Description() const override { return o.Description(); }
        com::Ref<com::IPicture> LargeIcon() const override { return o.LargeIcon(); }
        void setExNotifier(com::Ref<com::IUnknown> v) override { o.setExNotifier(std::move(v)); }
        com::Ref<com::IPicture> SmallIcon() const override { return o.SmallIcon(); }
        QString InchFactorString() const override { return o.InchFactorString(); }
        float InchFactor() const override { return o.InchFactor(); }
        vb::Bool LoadFromFile(QString& FileName) override { return o.LoadFromFile(FileName); }
        Reader& o;
    } m_face;
};

} // namespace calden06

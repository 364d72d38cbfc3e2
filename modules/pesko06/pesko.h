#pragma once
// The TOFD module: the template with its identity and tables, its
// module-wide variables, and its Inspector and Reader, which add the getters
// of the module's own parameters (the Inspector also the zeros of the probe
// location system).
#include <inspector.h>
#include <moduledecl.h>
#include <ppwindow.h>
#include <reader.h>

namespace pesko06 {

// The title of the module's own message boxes.
inline const QString kTitle = QStringLiteral("Sorvik 2005");

// The values the Reader and the post-processing window and its settings
// dialog hand each other; 0 whenever the module loads.
struct Pesko06Context {
    // The post-processing control accepted the file's TOFD data.
    int16_t TfdMapLoaded = 0;
    // The control's last answer to loading that data.
    int16_t TfdLoadResult = 0;
    // The settings dialog's values and its result (0 accepted, 2 cancelled).
    float TfdSettingsVelocity = 0;
    float TfdSettingsProbeDelay = 0;
    float TfdSettingsBase = 0;
    int16_t TfdSettingsResult = 0;
    // The settings dialog's chosen steps (indices into its step tables), kept between openings.
    int16_t TfdVelocityStepIndex = 0;
    int16_t TfdBaseStepIndex = 0;
    int16_t TfdDelayStepIndex = 0;
    // The stored scan is in inches (set when its data reached the window's map).
    int16_t TfdInchUnits = 0;
    // The gain dialog's start value and result in dB (12: cancelled), and the
    // map it previews on while it is open.
    float TfdGainValue = 0;
    QObject* TfdGainTarget = nullptr;
};

// The module's class (module_pesko.h), for the sources that use it.
class Pesko06Module;

// The module's identity and tables: the template's with the TOFD values.
const tmpl::ModuleIdentity& peskoIdentity();

// This library's module (tmpl::thisModule()) with its own variables.
Pesko06Module& peskoModule();

// The getters of the parameters the template does not have.
#define PESKO06_OWN_PARAMS                                                                                       \
    Q_PROPERTY(tmpl::InspParam* ProbeName1 READ ProbeName1)                                                    \
    Q_PROPERTY(tmpl::InspParam* ProbeName2 READ ProbeName2)                                                    \
    Q_PROPERTY(tmpl::InspParam* RegionLength READ RegionLength)                                                \
    Q_PROPERTY(tmpl::InspParam* Base1 READ Base1)                                                              \
    Q_PROPERTY(tmpl::InspParam* Base2 READ Base2)                                                              \
    Q_PROPERTY(tmpl::InspParam* Tck READ Tck)                                                                  \
    Q_PROPERTY(tmpl::InspParam* Avg READ Avg)                                                                  \
    Q_PROPERTY(tmpl::InspParam* RegionWidth READ RegionWidth)                                                  \
    Q_PROPERTY(tmpl::InspParam* AlongWeld READ AlongWeld)                                                      \
                                                                                                                 \
public:                                                                                                          \
    tmpl::InspParam* ProbeName1() const { return param(u"ProbeName1"); }                                       \
    tmpl::InspParam* ProbeName2() const { return param(u"ProbeName2"); }                                       \
    tmpl::InspParam* RegionLength() const { return param(u"RegionLength"); }                                   \
    tmpl::InspParam* Base1() const { return param(u"Base1"); }                                                 \
    tmpl::InspParam* Base2() const { return param(u"Base2"); }                                                 \
    tmpl::InspParam* Tck() const { return param(u"Tck"); }                                                     \
    tmpl::InspParam* Avg() const { return param(u"Avg"); }                                                     \
    tmpl::InspParam* RegionWidth() const { return param(u"RegionWidth"); }                                     \
    tmpl::InspParam* AlongWeld() const { return param(u"AlongWeld"); }

class Inspector : public tmpl::Inspector {
    Q_OBJECT
    PESKO06_OWN_PARAMS

public:
    explicit Inspector(tmpl::Module& module = tmpl::thisModule()) : tmpl::Inspector(module) {}

    // The X zero of the probe location system (the L zero is the template's
    // SetCoordZero/GetCoordZero); 0 after creation.
    Q_INVOKABLE void SetXZero(float v) { m_xZero = v; }
    Q_INVOKABLE void GetXZero(float& v) const { v = m_xZero; }

    // The data file's one block is the on-line map's scan: the bytes of
    // ImageData when ImageDataLength > 0 (read from the map's file already),
    // else the whole file the map wrote at FileName, copied into the data
    // file that then replaces it (the template's save from a block file,
    // which the on-line view calls with the map's file beside FileName).
    using tmpl::Inspector::SaveDataFile;
    void SaveDataFile(const QString& FileName, const vb::Array<uint8_t>& ImageData, int32_t ImageDataLength,
                      const vb::Array<uint8_t>& DefectData, int32_t DefectDataLength,
                      const vb::Array<float>& PRParams) override;

private:
    float m_xZero = 0;
};

class Reader : public tmpl::Reader {
    Q_OBJECT
    Q_PROPERTY(com::Ref<com::IUnknown> HKMan READ HKMan WRITE setHKMan)
    PESKO06_OWN_PARAMS

public:
    explicit Reader(tmpl::Module& module = tmpl::thisModule()) : tmpl::Reader(module) {}

    // The host's hot-key manager, kept.
    com::Ref<com::IUnknown> HKMan() const { return m_hkMan; }
    void setHKMan(com::Ref<com::IUnknown> NewKeyMan) { m_hkMan = std::move(NewKeyMan); }

    // The template's hand-over (PutImageData) under its other name.
    Q_INVOKABLE vb::Bool LoadMapData(QObject* Control) { return PutImageData(Control); }

protected:
    bool getImageBlock(int16_t f, int32_t pos, int32_t n, vb::Array<uint8_t>& bytes) override;
    // The file's TOFD data go to the post-processing control, which reads
    // them where they lie, the data file's last block (LoadFromFile, dispid
    // 33: the data file's name and the block's 1-based position, by
    // reference); its answer is TfdLoadResult. True when the answer is 0 or
    // more.
    vb::Bool putImageDataInFile(QObject* Control, const QString& FileName, int32_t Position) override;

private:
    com::Ref<com::IUnknown> m_hkMan;
};

} // namespace pesko06

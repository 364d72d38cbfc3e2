#pragma once
// The pulser half of the pulser-receiver board: tuning, damping, pulse width
// and repetition frequency as adjustable parameters, firing and the firing
// level. Every change goes to the board's ports at once; the repetition
// counter sits on the digitizer board.
#include "board.h"

#include <lang/library.h>

#include <QObject>
#include <array>

namespace dravik36 {

class Korin34Pul : public QObject {
    Q_OBJECT
public:
    Korin34Pul();
    ~Korin34Pul() override;

    // The digitizer's base port; set before BaseAddress.
    int16_t m_ADBase = 0;

    int16_t BaseAddress() const { return baseAddress_; }
    // Stores the port and creates the four parameters anew (programming the board).
    void setBaseAddress(int16_t base);
    lang::Handle LangHandle() const { return langHandle_; }
    void setLangHandle(lang::Handle h);
    void setMenuNo(int16_t page);
    vb::Bool Enabled() const { return enabled_; }
    void setEnabled(vb::Bool b);
    vb::Bool Firing() const { return firing_; }
    void Fire(vb::Bool state);
    int16_t FiringLevel() const { return firingLevel_; }
    void setFiringLevel(int16_t level);

    PRProperty* PRF() const { return m_prf.get(); }
    PRProperty* PulseWidth() const { return m_pulseWidth.get(); }
    PRProperty* Tuning() const { return m_tuning.get(); }
    PRProperty* Damping() const { return m_damping.get(); }

    void SaveToFile(int16_t fileNumber, int32_t& position);
    void LoadFromFile(int16_t fileNumber, int32_t& position);
    // The sub-key Pulser of the open instrument key.
    void SaveToRegistry(reg::HKEY instrumentKey);
    void LoadFromRegistry(reg::HKEY instrumentKey);

    static constexpr std::array<int16_t, 18> FiringLevelCodes = {17, 26, 32, 38, 46, 52, 58, 66, 73,
                                                                 79, 85, 92, 99, 107, 115, 121, 128, 135};
    static constexpr int16_t kDefaultFiringLevel = 14;

signals:
    void ChangeOccured();

private slots:
    void m_damping_ValueChanged();
    void m_tuning_ValueChanged();
    void m_pulseWidth_ValueChanged();
    void m_prf_ValueChanged();
    void m_damping_DisabledMessage();
    void m_pulseWidth_DisabledMessage();
    void m_tuning_DisabledMessage();

private:
    void writeReload(double prf) const;
    // The repetition counter's reload on the digitizer board (0, 0 stops it).
    void writeCounter(int low, int high) const;
    void writeFiringLevel() const;
    void pulseRelays(int setPort, int resetPort, int resetCode, int code) const;
    QString dampingCaption() const;
    QString prfCaption() const;

    int16_t baseAddress_ = 0;
    lang::Handle langHandle_ = 0;
    int16_t menuNo_ = 0;
    vb::Bool enabled_ = vb::True;
    vb::Bool firing_ = vb::True;
    int16_t firingLevel_ = kDefaultFiringLevel;
    com::Ref<PRProperty> m_tuning;
    com::Ref<PRProperty> m_damping;
    com::Ref<PRProperty> m_pulseWidth;
    com::Ref<PRProperty> m_prf;
};

} // namespace dravik36

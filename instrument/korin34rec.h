#pragma once
// The receiver half of the pulser-receiver board: gain, pulser mode, the
// frequency band and its band-pass, high-pass and low-pass filters. Every
// change goes to the board's ports at once; while the A-scan is frozen the
// gain stays within 6 dB of the frozen gain.
#include "board.h"

#include <lang/library.h>

#include <QObject>
#include <array>

namespace dravik36 {

class Korin34Rec : public QObject {
    Q_OBJECT
public:
    Korin34Rec();
    ~Korin34Rec() override;

    int16_t BaseAddress() const { return baseAddress_; }
    // Stores the port, resets the receiver and creates the six parameters anew.
    void setBaseAddress(int16_t base);
    lang::Handle LangHandle() const { return langHandle_; }
    void setLangHandle(lang::Handle h);
    void setMenuNo(int16_t page);
    vb::Bool Enabled() const { return enabled_; }
    void setEnabled(vb::Bool b);

    PRProperty* Gain() const { return m_gain.get(); }
    PRProperty* PulserMode() const { return m_mode.get(); }
    PRProperty* BPF() const { return m_bpf.get(); }
    PRProperty* HPF() const { return m_hpf.get(); }
    PRProperty* LPF() const { return m_lpf.get(); }
    PRProperty* Freq() const { return m_freq.get(); }

    void SaveToFile(int16_t fileNumber, int32_t& position);
    void LoadFromFile(int16_t fileNumber, int32_t& position);
    // The sub-key Receiver of the open instrument key.
    void SaveToRegistry(reg::HKEY instrumentKey);
    void LoadFromRegistry(reg::HKEY instrumentKey);

    struct Band {
        const char* text;
        int16_t highPass;
        int16_t lowPass;
    };
    static const std::array<Band, 28> BandFilterTable;

signals:
    void ChangeOccured();

private slots:
    void m_gain_ValueChanged();
    void m_mode_ValueChanged();
    void m_bpf_ValueChanged();
    void m_hpf_ValueChanged();
    void m_lpf_ValueChanged();
    void m_freq_ValueChanged();
    void m_gain_DisabledMessage();
    void m_mode_DisabledMessage();
    void m_bpf_DisabledMessage();
    void m_freq_DisabledMessage();

private:
    // Writes the code of the filter item whose number is the parameter's value.
    void writeFilter(const PRProperty& filter, const vb::Array<float>& values, int port, int (*code)(int item));
    void setModeTexts();

    int16_t baseAddress_ = 0;
    lang::Handle langHandle_ = 0;
    int16_t menuNo_ = 0;
    vb::Bool enabled_ = vb::True;
    vb::Array<float> bandPassValues_;
    vb::Array<float> lowPassValues_;
    vb::Array<float> highPassValues_;
    com::Ref<PRProperty> m_gain;
    com::Ref<PRProperty> m_mode;
    com::Ref<PRProperty> m_bpf;
    com::Ref<PRProperty> m_lpf;
    com::Ref<PRProperty> m_hpf;
    com::Ref<PRProperty> m_freq;
};

} // namespace dravik36

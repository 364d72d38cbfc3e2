#pragma once
// The calibration window: the probe's reading at the short base, then at the
// long base; from the two the airborne velocity V and the zero offset Z of
// the acoustic positioning, checked against the speed of sound in air and
// stored under the common key when the window closes after a valid result.
#include <controls/input/tumbrel/interface/tumbrel.h>
#include <instrument/interface/dravik36.h>
#include <outside/corvex2006/interface/corvex2006.h>

#include <forms/form.h>

#include <QPointer>

namespace forms {
class CommandButton;
class Label;
class PictureBox;
class Timer;
} // namespace forms

namespace calibration {

class Inspector;

// The result of two readings: V (mm per count) and Z (mm), valid for 280 to 380 m/s.
struct Calibration {
    float velocity = 0, offset = 0;
    bool valid = false;
};
Calibration CalcVelocity(float shortReading, float longReading);

class frmCalib : public forms::Form {
    Q_OBJECT

public:
    explicit frmCalib(Inspector& inspector);
    ~frmCalib() override;

    // The texts shown (for tests and scripts).
    QString velocityText() const;
    QString offsetText() const;
    QString resultText() const;
    QString shortBaseText() const;
    QString longBaseText() const;
    bool valid() const { return m_valid; }
    float velocity() const { return m_v; }
    float offset() const { return m_z; }
    // Between the start of its unload and its next load.
    bool unloading() const { return m_unloading; }

    com::Ref<dravik36::_Instrument> m_dravik;
    com::Ref<corvex2006::_Corvex2006> Corvex20061;
    com::Ref<tumbrel::_DTumbrel> Command1, Command2, Command3, Command4;
    forms::CommandButton* Command5 = nullptr;
    forms::Timer* Timer1 = nullptr;
    forms::PictureBox *Picture1 = nullptr, *Picture2 = nullptr, *Picture3 = nullptr, *Picture4 = nullptr,
                      *Picture5 = nullptr, *Picture6 = nullptr, *Picture7 = nullptr;
    forms::Label *Label2 = nullptr, *Label3 = nullptr;

public slots:
    void Command1_Click(); // Close
    void Command2_Click(); // Get Short Distance
    void Command3_Click(); // Get Long Distance
    void Command4_Click(); // Repeat
    void Timer1_Timer();
    void m_chimet_HotKeyPressed(int16_t KeyIndex);

protected:
    void design() override;
    void Form_Load() override;
    void Form_Paint() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void AttachInspector();
    void showLongBase(bool on);
    void paintAll();
    static void printCentred(forms::PictureBox& box, const QString& text);

    Inspector& m_inspector;
    bool m_unloading = false;
    QPointer<QObject> m_chimet;
    float m_ts = -1, m_tl = -1;
    float m_v = 0, m_z = 0;
    float m_result = 0;
    bool m_valid = false;
};

} // namespace calibration

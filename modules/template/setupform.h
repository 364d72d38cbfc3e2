#pragma once
// The scan set-up page: the weld and scan geometry (ScanGeometry) with its
// spinners and step size, the colour scale of the on-line image, the
// heat-affected-zone, multi-echo and root options and, while the
// instrument's DAC or DGS curve is in use, normalisation to it. Next checks
// first that the skip can be inspected with the probe and the instrument's
// velocity; unloading writes every value back, on Next, Back and Exit alike.
#include "scangeometry.h"
#include "wizardpage.h"

#include <com/picture.h>
#include <controls/input/graven/interface/graven.h>

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>

namespace forms {
class CheckBox;
class ComboBox;
class Label;
class PictureBox;
} // namespace forms

namespace tmpl {

class SetupForm : public StepPage {
    Q_OBJECT

public:
    explicit SetupForm(Module& module = thisModule());
    ~SetupForm() override;

    void AttachInspector(Inspector& TheInspector) override;

    const ScanGeometry& geometry() const { return m_geometry; }
    int16_t root() const { return m_root; }
    // The scale name of a colouring entry: the text after its first "-" and
    // the one character after it ("4 - Blue" gives "Blue").
    static QString ScaleNameOf(const QString& entry);
    // The warning of a skip that fails the check before Next.
    QString SkipWarning() const;
    // The texts of the value pictures; a module with a geometry of its own
    // gives its own.
    virtual QString weldLengthText() const;
    virtual QString diameterText() const;
    virtual QString weldWidthText() const;
    virtual QString weldThickText() const;
    virtual QString scanIndexText() const;
    virtual QString skipText() const;

    com::Ref<brantle06::_TTPic> TTPic1;
    com::Ref<com::IUnknown> cmdRoot;
    com::Ref<com::IUnknown> CmdButton2; // Next
    com::Ref<com::IUnknown> CmdButton3; // Back
    com::Ref<com::IUnknown> CmdButton4; // Exit
    com::Ref<graven::_DISpin> ISpin1;   // scan index
    com::Ref<graven::_DISpin> ISpin2;   // pipe size
    com::Ref<graven::_DISpin> ISpin3WL; // weld length
    com::Ref<graven::_DISpin> ISpin4;   // legs
    com::Ref<graven::_DISpin> ISpin5;   // weld thickness
    com::Ref<graven::_DISpin> ISpin6;   // weld width
    forms::Label* Label1 = nullptr;
    forms::Label* Label2 = nullptr;
    forms::Label* Label3 = nullptr;
    forms::Label* Label5 = nullptr;
    forms::Label* Label6 = nullptr;
    forms::Label* Label7 = nullptr;
    forms::Label* Label8 = nullptr;
    forms::Label* lblWD = nullptr;
    forms::PictureBox* pctWLval = nullptr;
    forms::PictureBox* pctWD = nullptr;
    forms::PictureBox* pctWWVal = nullptr;
    forms::PictureBox* pctWTVal = nullptr;
    forms::PictureBox* pctSIVal = nullptr;
    forms::PictureBox* pctSkipVal = nullptr;
    forms::PictureBox* Picture8 = nullptr;
    forms::ComboBox* Combo1 = nullptr;
    forms::CheckBox* chHAZ = nullptr;
    forms::CheckBox* chkMulti = nullptr;
    forms::CheckBox* ChkDac = nullptr;

public slots:
    // Virtual: a module's page may step every value by rules of its own
    // (slots are found from the base class up).
    virtual void ISpin1_ValueUp();
    virtual void ISpin1_ValueDown();
    virtual void ISpin2_ValueUp();
    virtual void ISpin2_ValueDown();
    virtual void ISpin3WL_ValueUp();
    virtual void ISpin3WL_ValueDown();
    virtual void ISpin4_ValueUp();
    virtual void ISpin4_ValueDown();
    virtual void ISpin5_ValueUp();
    virtual void ISpin5_ValueDown();
    virtual void ISpin6_ValueUp();
    virtual void ISpin6_ValueDown();
    void cmdRoot_Click();
    void chHAZ_Click();
    // Next checks the skip first; a module may go on without the check.
    virtual void CmdButton2_Click();
    void CmdButton3_Click();
    void CmdButton4_Click();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Paint() override;
    void SetCaptions() override;
    void WriteBack() override;
    QStringList focusOrder() const override;
    QStringList enterTargets() const override;

    // Kept by a module's page of its own.
    // The geometry the spinners step and the page writes back.
    ScanGeometry& scanGeometry() { return m_geometry; }
    // A 16-bit option parameter outside 0..1 becomes 0, written.
    static int16_t optionValue(InspParam* p);
    // The three built-in colourings, then "4 - <name>" ... for the custom scales.
    void FillColoringList();
    // The entries of the built-in colourings (texts 357 to 359).
    virtual QStringList builtInColorings() const;
    // The colouring list on the Inspector's Coloring (the first entry for a
    // scale it does not list).
    void SelectColoring();
    // Normalize To Dac shown while the instrument's DAC or DGS curve is in
    // use (DAC mode 1 or 4), checked as Norm2Dac; otherwise hidden and
    // Norm2Dac cleared.
    void ShowNormalizeToDac();
    // Coloring from the list ("Pseudo" for a name the palette does not know)
    // and, while it is shown, Norm2Dac from Normalize To Dac.
    void WriteColoringAndDac();
    // The root flag and the root button's picture.
    void setRoot(int16_t root);

    // A value picture with its caption, its spinner's steps and its text.
    template <class Page>
    struct ValuePicture {
        forms::PictureBox* picture;
        forms::Label* caption;
        void (Page::*up)();
        void (Page::*down)();
        QString (Page::*text)() const;
    };
    // Binds each value picture to its caption and steps (bindValuePicture)
    // and prints its text centred at every paint while paintsValues().
    template <class Page>
    void bindValuePictures(std::initializer_list<ValuePicture<Page>> values)
    {
        auto* page = static_cast<Page*>(this);
        for (const auto& v : values)
            bindValue(*v.picture, *v.caption, [page, up = v.up] { (page->*up)(); },
                      [page, down = v.down] { (page->*down)(); }, [page, text = v.text] { return (page->*text)(); });
    }
    void bindValue(forms::PictureBox& picture, forms::Label& caption, std::function<void()> up,
                   std::function<void()> down, std::function<QString()> text);
    // Whether the value pictures have anything to show yet (default: always).
    virtual bool paintsValues() const { return true; }
    // The two root pictures let go.
    void releaseRootPictures();

private:
    void clearWeldPosition();
    QString unit() const;

    ScanGeometry m_geometry;
    int16_t m_root = 0;
    std::array<com::Ref<com::IPicture>, 2> m_rootPictures;
    bool m_filling = false;
};

} // namespace tmpl

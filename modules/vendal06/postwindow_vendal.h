#pragma once
// What the module's two post-processing windows (pulse echo, attenuation)
// share beyond the template's window: the opening steps, the printer items,
// the captions by number, the stored-data views and Exit, the colouring
// dialog around a window's colour scale, and the read-out numbers.
#include <ppwindow.h>

#include <controls/input/lornet/interface/lornet.h>

#include <functional>
#include <utility>
#include <vector>

namespace forms {
class Menu;
}

namespace vendal06 {

class Vendal06Module;

class PostWindow : public tmpl::PPWindow {
    Q_OBJECT

public:
    using tmpl::PPWindow::PPWindow;

    // Whether the window's map took the file's data (ImageDataLoaded).
    bool DataLoaded() const override;
    // Nothing of this module calls it; it does nothing.
    void SaveImportedScale() {}
    bool HasPrinters() const { return m_printersPresent; }

    // Decimals of the read-outs: 2 in millimetres, 3 in inches, set at each switch-on.
    int16_t RoundConst = 0;

public slots:
    virtual void mnuExit_Click();
    virtual void mnuObject_Click();
    virtual void mnuData_Click();
    virtual void mnuInstrument_Click();
    virtual void mnuProbe_Click();
    virtual void mnuSorvikData_Click();

protected:
    std::unique_ptr<tmpl::PPInfoPage> newPage(tmpl::PPPage page) override;
    // Print To and Print shown, the image-processing Print hidden, then the
    // template's printers and paper; Print enabled with printers.
    void InitPrinters() override;
    // The opening every window of the module has: it becomes ActivePPForm,
    // its composer is made, it is placed 640 x 480 pixels at the top centre,
    // its printers are set up and Picture1 takes the map's design size.
    void openWindow();
    // Each item takes its language text; Print To, its separator and the
    // paper items theirs.
    void applyCaptions(const std::vector<std::pair<forms::Menu*, int>>& items);
    // The colouring dialog over the window's colour scale, then redraw.
    void customiseScale(const com::Ref<lornet::_DLornet>& scale, const std::function<void()>& redraw);

    QString langText(int id) const;
    Vendal06Module& vendal() const;
    QString unit() const;
    bool metric() const;
    // A read-out value rounded to RoundConst, a blank and the unit.
    QString readout(double value) const;
};

} // namespace vendal06

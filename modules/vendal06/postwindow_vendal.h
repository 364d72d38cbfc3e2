#pragma once
// What the module's two post-processing windows (pulse echo, attenuation)
// share beyond the template's window: the design of the window, its menu tree
// from a table and its colour-scale controls, the opening steps, the printer
// items, the captions by number, the stored-data views and Exit, the
// colouring dialog around a window's colour scale, and the read-out numbers.
#include <ppwindow.h>

#include <controls/input/lornet/interface/lornet.h>
#include <forms/menu.h>

#include <functional>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

namespace forms {
class PictureBox;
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

    // The window's map control and late-bound calls on it.
    QObject* map() const;
    vb::Variant mapCall(QStringView member, std::initializer_list<vb::Variant> args = {});
    vb::Variant mapGet(QStringView member) const;
    void mapLet(QStringView member, const vb::Variant& value);

    // ---- controls both windows have
    com::Ref<lornet::_DLornet> Lornet1;
    forms::PictureBox* MyColorScalePicture = nullptr;
    forms::PictureBox* Picture1 = nullptr; // the report pages draw on it

    // One row of a window's menu tree: the item, its design caption, its
    // parent, the language text its captions put on it (0: the design caption
    // stays), whether it is shown and enabled at design, its command.
    template <class W>
    struct MenuRowOf {
        forms::Menu* W::*item;
        const char* name;
        const char* caption;
        forms::Menu* W::*parent;
        int text;
        bool visible = true;
        bool enabled = true;
        void (W::*handler)() = nullptr;
    };

public slots:
    virtual void mnuExit_Click();
    virtual void mnuObject_Click();
    virtual void mnuData_Click();
    virtual void mnuInstrument_Click();
    virtual void mnuProbe_Click();
    virtual void mnuSorvikData_Click();

protected:
    // The map control the window placed (Ostrum1, Selvane1).
    virtual const com::Ref<com::IUnknown>& mapControl() const = 0;
    // The fixed dialog frame of 9600 x 7200 twips, grey, without caption or box.
    void designFrame();
    // The menu tree from its table, Print To under the File item.
    template <class W>
    void designMenus(W& window, std::span<const MenuRowOf<W>> rows)
    {
        for (const MenuRowOf<W>& row : rows) {
            forms::Menu* parent = row.parent ? window.*row.parent : nullptr;
            forms::Menu* m = addMenu(QString::fromLatin1(row.name), QString::fromLatin1(row.caption), parent);
            m->setVisible(row.visible);
            m->setEnabled(row.enabled);
            if (row.handler)
                connect(m, &forms::Control::Click, &window, row.handler);
            window.*row.item = m;
            if (row.item == &W::mnuFile)
                designPrintTo(m);
        }
    }
    // Lornet1 with its events, the bar's picture MyColorScalePicture and the
    // hidden Picture1.
    void designScale();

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

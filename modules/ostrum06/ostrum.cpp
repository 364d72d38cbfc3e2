#include "ostrum.h"
#include <module.h>
#include "module_ostrum.h"

#include "interface/ostrum06.h"
#include "pagefactory_ostrum.h"
#include "ppform_ostrum.h"

#include <icons.h>
#include <modules/vendal06/interface/vendal06.h>

#include <QPainter>

namespace ostrum06 {

namespace {

// A flat plate seen edge-on with a band of map cells laid over its surface.
QImage drawFlatScanIcon(int resource)
{
    return tmpl::ModuleIconImage(resource, [](QPainter& p, qreal s) {
        p.setPen(QPen(QColor(0, 0, 128), 2 * s));
        p.setBrush(QColor(228, 240, 255));
        p.drawRect(QRectF(2 * s, 14 * s, 28 * s, 12 * s));
        static const QColor cells[] = {QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 0, 0), QColor(0, 255, 255),
                                       QColor(0, 255, 0)};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 5; ++i)
            p.fillRect(QRectF((4 + 5 * i) * s, 6 * s, 5 * s, 5 * s), cells[i]);
    });
}

tmpl::ModuleIdentity makeIdentity()
{
    tmpl::ModuleIdentity id = vendal06::vendalIdentity();
    id.word = QStringLiteral("Ostrum");
    id.appId = 8;
    id.library = QStringLiteral("Ostrum06");
    id.title = QStringLiteral("Carvath Ostrum");
    id.description = QStringLiteral("Sorvik 2006 Carvath Ostrum");
    id.readerDescription = id.description;
    id.languageNumber = QStringLiteral("08");
    id.fileVersion = 3;
    id.drawIcon = &drawFlatScanIcon;
    id.inspectorIid = IID__Inspector;
    id.readerIid = IID__Reader;
    id.appsValueName = QString(); // the module writes no Apps value
    // Creation loads no language library; Start does.
    id.languageAtCreation = false;
    // The palette is the fixed one whatever colouring the set-up page names.
    id.coloringSetsPalette = false;

    // Flat objects: no curvature anywhere.
    const QString pipe = QStringLiteral("PipeDiameter");
    std::erase_if(id.params, [&](const tmpl::ParamRow& r) { return r.name == pipe; });
    std::erase_if(id.readerParams, [&](const tmpl::ReaderRow& r) { return r.name == pipe; });
    for (QStringList* order : {&id.loadOrder, &id.unitDropOrder, &id.saveOrder, &id.fileRecords, &id.fileTailRecords})
        order->removeAll(pipe);
    id.row(QStringLiteral("Coloring"))->defaultMm = QStringLiteral("Pseudo 1");
    // The stored set-up sheet prints the damping in the sheet's own font.
    id.setupSheetLayout.rowFonts[12] = QStringLiteral("Times New Roman");
    return id;
}

} // namespace

const tmpl::ModuleIdentity& ostrumIdentity()
{
    static const tmpl::ModuleIdentity id = makeIdentity();
    return id;
}

Ostrum06Module::Ostrum06Module() : vendal06::Vendal06Module(ostrumIdentity())
{
    makePageFactory = MakePageFactory;
    makeWindow = [](tmpl::Module& m, int16_t method) -> std::unique_ptr<tmpl::PPWindow> {
        return method == vendal06::imPulseEcho ? MakePulseEchoWindow(m) : MakeAttenuationWindow(m);
    };
}

Ostrum06Module& ostrumModule()
{
    return static_cast<Ostrum06Module&>(tmpl::thisModule());
}

} // namespace ostrum06

#include "korin34setup.h"

#include "module.h"

#include "moduleclass.h"
#include "module1.h"
#include "reader.h"

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <gdi/color.h>
#include <gdi/font.h>
#include <outside/brantle06/interface/brantle06.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <QFontMetricsF>

namespace tmpl {

namespace {
// Pixels left free before the next column or the edge, and the smallest size
// (points) an item is printed at to fit its room.
constexpr double kItemGap = 3;
constexpr float kSmallestItemSize = 7;
} // namespace

Korin34Setup::Korin34Setup(Module& module) : PPInfoPage(module) {}
Korin34Setup::~Korin34Setup() = default;

const SetupSheetLayout& Korin34Setup::layout() const
{
    return m_module.identity().setupSheetLayout;
}

void Korin34Setup::design()
{
    designPage(layout().designCaption, layout().width * 15, layout().height * 15);

    Picture1 = add<forms::PictureBox>(QStringLiteral("Picture1"));
    Picture1->setBackColor(gdi::RGB(255, 255, 255));
    Picture1->setScaleMode(forms::vbPixels);
    Picture1->setFont(gdi::makeFont(layout().font, 8.25f, false));

    Command1 = placeWidget(brantle06::kCmdButtonProgId, QStringLiteral("Command1"), 0, 0, 1410, 525);
    com::connectEvents(com::qobjectOf(Command1.get()), this, QStringLiteral("Command1"));
    if (EscapeCloses())
        Command2 = addEscapeButton(QStringLiteral("Command2"), QStringLiteral("Command2"), 510, 345, 1710, 630);
}

void Korin34Setup::Form_Load()
{
    const double w = layout().width * forms::Screen.TwipsPerPixelX();
    const double h = layout().height * forms::Screen.TwipsPerPixelY();
    Move((forms::Screen.Width() - w) / 2, (forms::Screen.Height() - h) / 2, w, h);
    SetCaptions();
    // The sheet is drawn before the window is first shown: the picture has its size already.
    layOut();
}

void Korin34Setup::SetCaptions()
{
    setWidgetCaption(Command1, langText(101));
}

void Korin34Setup::layOut()
{
    forms::Control* button = controlNamed(QStringLiteral("Command1"));
    const double px = forms::Screen.TwipsPerPixelY();
    const double pictureHeight = std::max(0.0, ScaleHeight() - button->Height() - 10 * px);
    Picture1->Move(0, 0, ScaleWidth(), pictureHeight);
    button->Move((ScaleWidth() - button->Width()) / 2, Picture1->Top() + Picture1->Height() + 5 * px);
}

void Korin34Setup::Form_Resize()
{
    layOut();
    setCaption(layout().caption);
    setTopMost(true);
    if (Command2)
        Command2->setLeft(-(Command2->Width() + 100));
}

void Korin34Setup::AttachReader(Reader& TheReader)
{
    Load();
    m_reader = &TheReader;
    DrawSetupSheet();
    m_reader = nullptr;
}

void Korin34Setup::Command1_Click() { ClosePage(); }

void Korin34Setup::printItem(double x, double room, int k, const SettingItem& item)
{
    const SetupSheetLayout& l = layout();
    forms::PictureBox& p = *Picture1;
    gdi::Canvas& c = p.canvas();
    // The label, then the pieces, each in the face it is printed in.
    struct Run {
        QString text;
        QString face;
    };
    const auto label = l.labelTexts.find(k);
    std::vector<Run> runs{{label == l.labelTexts.end() ? item.label : langText(label->second), l.font}};
    const auto own = l.rowFonts.find(k);
    const QString face = own == l.rowFonts.end() ? l.font : own->second.isEmpty() ? langText(153) : own->second;
    for (const SettingPiece& piece : item.pieces) {
        const bool plain = piece.kind == SettingPiece::Number && l.numbers == SetupSheetLayout::Numbers::Plain;
        QString shown = plain ? vb::CStr(piece.number) : piece.sheetText();
        // The damping's ohms are the Symbol face's "W": in any other face they are written as Ω.
        if (piece.kind == SettingPiece::Damping && !gdi::isSymbolFace(face))
            shown = gdi::symbolToUnicode(shown);
        runs.push_back({shown, face});
    }
    // An item wider than its room (to the next column or the sheet's edge) is
    // printed smaller, half a point at a time, until it ends inside it; the
    // line keeps the height of the sheet's size.
    const float size = c.FontSize();
    const auto widthAt = [&](float points) {
        double width = 0;
        for (const Run& r : runs) {
            c.setFontName(r.face);
            c.setFontSize(points);
            width += p.TextWidth(r.text);
        }
        return width;
    };
    float fitted = size;
    while (fitted > kSmallestItemSize && widthAt(fitted) > room)
        fitted = std::max(kSmallestItemSize, fitted - 0.5f);
    // On the line's base line: lower by what the smaller letters lack of the
    // sheet's ascent.
    const double y = p.CurrentY();
    c.setFontName(l.font);
    c.setFontSize(size);
    const double ascent = QFontMetricsF(gdi::toQFont(c.Font(), 96)).ascent();
    c.setFontSize(fitted);
    p.setCurrentY(y + ascent - QFontMetricsF(gdi::toQFont(c.Font(), 96)).ascent());
    p.setCurrentX(x);
    for (const Run& r : runs) {
        c.setFontName(r.face);
        p.Print(r.text, gdi::PrintEnd::Semicolon);
    }
    c.setFontName(l.font);
    c.setFontSize(size);
    p.setCurrentY(y);
}

void Korin34Setup::endLine() { Picture1->Print(QString(), gdi::PrintEnd::NewLine); }

void Korin34Setup::DrawSetupSheet()
{
    const SetupSheetLayout& l = layout();
    const PRSettings s = PRSettings::of(*m_reader, m_module.context());
    const auto item = [&](int k) { return s.item(k, SettingsForm::Sheet); };
    forms::PictureBox& p = *Picture1;
    gdi::Canvas& c = p.canvas();

    const double inner = p.ScaleWidth();
    const double b = vb::Round(inner / 4);
    const double c1 = l.columnInset, c2 = b + c1, c3 = 2 * b + c1, c4 = 3 * b + c1;

    forms::Screen.setMousePointer(forms::vbHourglass);
    p.setAutoRedraw(true);
    p.Cls();

    // Title.
    p.setCurrentY(l.titleTop);
    c.setFontSize(l.titleSize);
    if (l.titleWidthBeforeBold)
        p.setCurrentX((inner - p.TextWidth(l.caption)) / 2);
    c.setFontBold(true);
    c.setFontUnderline(true);
    if (!l.titleWidthBeforeBold)
        p.setCurrentX((inner - p.TextWidth(l.caption)) / 2);
    p.Print(l.caption);
    c.setFontBold(false);
    c.setFontSize(l.textSize);
    c.setFontUnderline(false);

    const auto heading = [&](double x, int k) {
        p.setCurrentX(x);
        c.setFontBold(true);
        p.Print(item(k).label);
        c.setFontBold(false);
    };
    // An item's room ends at the item beside it, else at the next block of
    // columns (the right-hand one at the sheet's edge), less a gap.
    const auto blockEnd = [&](double x) { return x < c3 ? c3 : inner; };
    const auto line = [&](double x1, int k1, double x2 = 0, int k2 = 0) {
        printItem(x1, (k2 ? x2 : blockEnd(x1)) - x1 - kItemGap, k1, item(k1));
        if (k2)
            printItem(x2, blockEnd(x2) - x2 - kItemGap, k2, item(k2));
        endLine();
    };

    // Receiver.
    p.setCurrentY(l.blockTop);
    heading(c1, 1);
    line(c1, 2, c2, 5);
    line(c1, 3, c2, 6);
    line(c1, 4);

    // Pulser, beside it.
    p.setCurrentY(l.blockTop);
    heading(c3, 7);
    line(c3, 8, c4, 10);
    line(c3, 9, c4, 12);
    line(c3, 11);
    if (s.n() > 0)
        line(c3, 13);
    endLine();

    // Filters under the pulser.
    const double y1 = p.CurrentY();
    heading(c3, 14);
    line(c3, 15, c4, 17);
    line(c3, 16);

    // Gates on the left.
    p.setCurrentY(y1);
    heading(c1, 18);
    line(c1, 19, c2, 21);
    line(c1, 20, c2, 22);
    endLine();
    endLine();
    const double y2 = p.CurrentY();
    heading(c1, 23);
    line(c1, 24, c2, 26);
    line(c1, 25, c2, 27);

    // Alarms beside gate B.
    p.setCurrentY(y2);
    heading(c3, 28);
    line(c3, 29, c4, 30);
    line(c3, 31, c4, 32);
    endLine();
    endLine();

    // DAC and probe.
    const double y3 = p.CurrentY();
    heading(c1, 33);
    if (s.dgsMode()) {
        line(c1, 34); // text 186 alone
        line(c1, 35);
    } else {
        line(c1, 34, c2, 36);
        line(c1, 35);
    }
    p.setCurrentY(y3);
    heading(c3, 37);
    line(c3, 38, c4, 39);
    line(c3, 40);

    // What was drawn stays as the box's image.
    p.setAutoRedraw(false);
    p.Cls();
    forms::Screen.setMousePointer(forms::vbDefault);
}

} // namespace tmpl

#include "moc_korin34setup.cpp"

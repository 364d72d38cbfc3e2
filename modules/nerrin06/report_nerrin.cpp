// The floor-map report: the print command, the report's frame and content
// (title, the map and its virtual A-scan, the colour scale, the measurement
// table, the closing lines) and the settings block. Every step runs by itself:
// one that fails is left out and the next one runs, and the window always
// comes back usable.
#include "report_nerrin.h"

#include "ppform_nerrin.h"

#include <moduleclass.h>
#include <module1.h>
#include <reader.h>

#include <com/dispatch.h>
#include <com/picture.h>
#include <forms/controlarray.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <outside/reportprinter/interface/reportprinter.h>
#include <outside/tolvar/interface/tolvar.h>
#include <vb/error.h>
#include <vb/format.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <functional>
#include <tuple>

namespace nerrin06 {

namespace {

const QString kFace = QStringLiteral("Times New Roman");

// A step of the report: when it fails it is left out.
void step(const std::function<void()>& work)
{
    // Only vb::Error is swallowed; another kind of exception leaves the report. What the work did
    // before it failed stays done, so a step can leave part of its output behind.
    try {
        work();
    } catch (const vb::Error&) {
    }
}

// The face, underline, italic, bold and size, in the order the report sets them.
void faceAndStyle(const com::Ref<com::IFont>& f, float size, bool bold, bool underline, bool italic)
{
    f->setName(kFace);
    f->setUnderline(vb::Bool(underline));
    f->setItalic(vb::Bool(italic));
    f->setBold(vb::Bool(bold));
    f->setSize(size);
}

// v rounded to d decimals (halves to even) in general form.
QString rounded(double v, int d) { return vb::CStr(vb::Round(v, d)); }
// The same, made single before it is written (the virtual A-scan's read-outs).
QString roundedSingle(double v, int d) { return vb::CStr(float(vb::Round(v, d))); }

} // namespace

// ---- the settings block ---------------------------------------------------------

void PrintSettingsTable(reportprinter::_ReportPrinter& r, const tmpl::PRSettings& s)
{
    using tmpl::SettingsForm;
    const auto font = r.Font();
    faceAndStyle(font, 10, true, true, false);
    r.setAlign(reportprinter::AlignCentre);
    r.PrintText(s.text(607));
    font->setBold(vb::False);
    r.setAlign(reportprinter::AlignLeft);
    font->setUnderline(vb::False);
    r.NewLine();
    r.NewLine();

    // The first array holds the row heights and the second the column widths, so SelectCell takes
    // row, then column. The widths add up to 179, just under the 180 that PrintReport gives its
    // drawing area.
    r.AddTable(vb::Array<float>::of({18, 15, 15, 15}), vb::Array<float>::of({58, 37, 42, 42}),
               reportprinter::AlignLeft);
    // The table has a font of its own. The helpers below switch its weight and face and must put
    // them back, because the next cell text uses whatever was left set.
    const auto cell = r.TableFont();
    cell->setBold(vb::False);
    cell->setSize(10);
    cell->setUnderline(vb::False);
    cell->setName(kFace);
    r.CellAlign(reportprinter::AlignLeft);

    // A code looked up in a label table of that many entries; one without an entry ends the block.
    using Labels = tmpl::ModuleContext;
    // The code is rounded before it is tested. With a table of 4 entries, 3.4 becomes 3 and
    // passes, while 3.6 becomes 4 and raises. The error leaves this function, so cells already
    // filled stay and the later ones remain empty.
    const auto checked = [&](int element, size_t entries) {
        const double code = vb::Round(double(s.element(element)));
        if (code < 0 || code >= double(entries))
            vb::raiseError(vb::errSubscriptOutOfRange);
    };
    // An item's line: label and pieces as one cell text, the damping in the font text 153 names.
    const auto line = [&](const tmpl::SettingItem& it) {
        // Pieces are gathered into one string until a damping piece needs another font. That piece
        // forces out the text collected so far, is written by itself, and the gathering starts
        // again from empty.
        QString joined = it.label;
        for (const tmpl::SettingPiece& p : it.pieces) {
            if (p.kind != tmpl::SettingPiece::Damping) {
                joined += p.pageText();
                continue;
            }
            r.CellText(joined);
            joined.clear();
            cell->setName(s.dampingFont());
            r.CellText(p.text);
            cell->setName(kFace);
        }
        // Nothing is left over when the damping piece came last, and no empty cell text is written
        // then.
        if (!joined.isEmpty())
            r.CellText(joined);
    };
    const auto heading = [&](int item) {
        cell->setBold(vb::True);
        r.CellText(s.item(item, SettingsForm::Page).label);
        cell->setBold(vb::False);
    };
    // Stands in for a heading, so that the items in this cell line up with those in the headed
    // cell to its left.
    const auto blank = [&] { r.CellText(QStringLiteral(" ")); };
    const auto br = [&] { r.CellNewLine(); };
    const auto page = [&](int item) { line(s.item(item, SettingsForm::Page)); };
    // The display and the curve display read as on the sheet (text 159, and text 126 for RF).
    const auto sheet = [&](int item) { line(s.item(item, SettingsForm::Sheet)); };
    const QString mhz = QStringLiteral(" MHz");

    r.SelectCell(1, 1);
    heading(1), br(), page(2), br(), page(3), br(), page(4);
    r.SelectCell(1, 2);
    blank(), br(), page(5), br(), page(6);
    r.SelectCell(1, 3);
    heading(7), br(), page(8), br(), page(9), br();
    // The check comes right before the item that needs it, so with a bad tuning code items 8 and 9
    // are already on the page.
    checked(14, std::tuple_size_v<decltype(Labels::TuningLabels)>);
    page(10);
    r.SelectCell(1, 4);
    blank(), br();
    checked(5, std::tuple_size_v<decltype(Labels::PulseWidthLabels)>);
    page(11), br();
    checked(4, std::tuple_size_v<decltype(Labels::DampingLabels)>);
    page(12);
    r.SelectCell(2, 3);
    // Cells are addressed by position, so filling columns 3 and 4 of this row first does not
    // change the layout. The order matters only for what is already printed if a later item fails.
    heading(14), br(), page(15), br(), page(16);
    r.SelectCell(2, 4);
    // In FFT mode the caption and the two frequencies from elements 48 and 49 take the place of
    // item 17.
    if (s.fftMode()) {
        r.CellText(s.fftCaption()), br();
        r.CellText(s.text(277) + vb::CStr(s.element(48)) + mhz), br();
        r.CellText(s.text(278) + vb::CStr(s.element(49)) + mhz);
    } else {
        blank(), br(), sheet(17);
    }
    r.SelectCell(2, 1);
    heading(18), br(), page(19), br(), page(20);
    r.SelectCell(2, 2);
    blank(), br(), page(21), br(), page(22);
    r.SelectCell(3, 1);
    heading(23), br(), page(24), br(), page(25);
    r.SelectCell(3, 2);
    blank(), br(), page(26), br(), page(27);
    r.SelectCell(3, 3);
    // Items are numbered across the two columns under a heading: 29 and 30 share a line, then 31
    // and 32. That is why this cell takes 29 and 31 and the next one 30 and 32. Items 38 to 40
    // follow the same pattern.
    heading(28), br(), page(29), br(), page(31);
    r.SelectCell(3, 4);
    blank(), br(), page(30), br(), page(32);
    r.SelectCell(4, 1);
    heading(33), br(), page(34), br(), sheet(35); // in DGS mode item 34 is text 186 alone
    r.SelectCell(4, 2);
    blank(), br(), page(36);
    r.SelectCell(4, 3);
    heading(37), br(), page(38), br(), page(40);
    r.SelectCell(4, 4);
    blank(), br(), page(39);
}

void PPForm::PrintInstrumentPage()
{
    const auto report = composer();
    if (!report || !m_reader)
        vb::raiseError(vb::errObjectNotSet);
    // All 51 values are read from the map control before anything is printed. If one read fails,
    // the whole block is missing rather than half filled. The unit comes from the Reader, not from
    // the control.
    tmpl::PRSettings::Values v{};
    for (int16_t k = 0; k <= 50; ++k) {
        const vb::Variant index[] = {k};
        v[size_t(k)] = vb::CSng(com::invoke(map(), tolvar::dispid::PulserParam, com::CallKind::Get, index));
    }
    PrintSettingsTable(*report, tmpl::PRSettings(v, m_reader->InchFactorString(), m_module.context(), false));
}

// ---- the colour scale -----------------------------------------------------------

void PPForm::PrintColorScale(float X, float Y, float Width, float Height)
{
    const auto report = composer();
    if (!report)
        vb::raiseError(vb::errObjectNotSet);
    reportprinter::_ReportPrinter& r = *report;
    const auto f = r.DrawFont();
    f->setBold(vb::False);
    f->setUnderline(vb::False);
    f->setName(kFace);
    f->setSize(8);
    r.setDrawWidth(1);
    // A height of 80 gives 255 bands of about 0.314 each. Each band's lower edge is computed by
    // the same expression as the next one's upper edge, so rounding to single opens no gap between
    // them.
    const double stepHeight = Height / 255.0;
    for (int16_t i = 0; i <= 254; ++i) {
        // The level goes by reference, so a fresh Variant is made on each pass and the control
        // cannot alter the loop counter. If a colour cannot be fetched, the bands drawn so far
        // stay and the outline and labels are left out.
        vb::Variant level[] = {i};
        vb::Variant colour = com::invokeByRef(map(), u"ScaleColor", com::CallKind::Method, level);
        r.DrawBox(X, float(Y + i * stepHeight), X + Width, float(Y + (i + 1) * stepHeight), vb::True, colour);
    }
    vb::Variant black = int32_t(0);
    // The outline comes after the bands, which would otherwise paint over its edges.
    r.DrawBox(X, Y, X + Width, Y + Height, vb::False, black);
    const float h0 = r.TextHeight(QStringLiteral("0"));
    const tmpl::ModuleContext& c = m_module.context();
    r.DrawText(X, Y + Height + h0, tmpl::LangString(c, 435));
    const bool normalised = bool(vb::CBool(mapGet(u"NormalizeToDac")));
    // Level 0 (the strongest) at the top, 254 (the weakest) at the bottom, as the filter's label reads them.
    const int values[3] = {normalised ? 14 : 42, normalised ? 0 : 36, normalised ? -14 : -6};
    // These are the tops of the three labels. With Y 5, Height 80 and text 3 high they are 5, 42
    // and 82, so the last label ends level with the bottom of the scale at 85.
    const float at[3] = {Y, Y + Height / 2 - h0, Y + Height - h0};
    for (int k = 0; k < 3; ++k)
        r.DrawText(X + Width, at[k],
                   tmpl::LangString(c, 608) + vb::Format(values[k], u"#0") + QStringLiteral(" db"));
}

// ---- the print command and the report ------------------------------------------

void PPForm::mnuPrint_Click()
{
    forms::Screen.setMousePointer(forms::vbHourglass);
    // A disabled window takes no menu clicks, so a second print cannot be started while this one
    // runs.
    setEnabled(false);
    {
        // Whatever the report does, the window comes back usable.
        struct Restore {
            PPForm& form;
            ~Restore()
            {
                form.setEnabled(true);
                forms::Screen.setMousePointer(forms::vbDefault);
            }
        } restore{*this};
        PrintReport();
    }
    // Comes after the inner block on purpose: Restore has enabled the window by then, and a
    // disabled window cannot take the focus.
    step([this] { SetFocus(); });
}

void PPForm::PrintReport()
{
    forms::Screen.setMousePointer(forms::vbHourglass);
    const com::Ref<reportprinter::_ReportPrinter> report = composer();
    // Without a composer every call into it fails: each is left out, and the print reports its failure.
    const auto r = [&]() -> reportprinter::_ReportPrinter& {
        if (!report)
            vb::raiseError(vb::errObjectNotSet);
        return *report;
    };
    const tmpl::ModuleContext& c = m_module.context();
    const auto text = [&](int id) { return tmpl::LangString(c, id); };
    // Fetched anew on each use, so a missing composer raises inside the step that asks for the
    // font and not before the steps begin.
    const auto font = [&] { return r().Font(); };

    step([&] { r().NewDocument(); });
    step([&] { r().SetPage(int16_t(mnuA4->Checked() ? 0 : -1), 25, 20, 5, 15); });

    // 1 - 3: the unit and the map's view in an off-screen picture.
    QString u;
    // If the unit cannot be read, both keep their starting values, and later lines print whole
    // numbers with no unit after them.
    int sizeDecimals = 0;
    step([&] {
        u = m_reader->InchFactorString();
        sizeDecimals = u == u"mm" ? 0 : 2;
    });
    forms::PictureBox* prnPic = nullptr;
    const auto pic = [&]() -> forms::PictureBox& {
        if (!prnPic)
            vb::raiseError(vb::errObjectNotSet);
        return *prnPic;
    };
    com::Ref<com::IPicture> mapPicture;
    step([&] {
        // The pointer is stored before the picture is set up, so the clean-up below still finds
        // and removes it if one of the following calls fails.
        prnPic = add<forms::PictureBox>(QStringLiteral("prnPic"));
        // The window's scale decides how a child control is placed, so 427 x 427 here and 205 x
        // 160 further down are pixels.
        setScaleMode(forms::vbPixels);
        prnPic->setVisible(false);
        prnPic->setBorderStyle(0);
        prnPic->Move(0, 0, 427, 427);
    });
    step([&] {
        // With AutoRedraw on, hDC belongs to the picture's lasting bitmap and not to the screen.
        // The map can therefore draw into a hidden control, and Image returns what it drew.
        pic().setAutoRedraw(true);
        mapCall(u"PrintView", {int32_t(pic().hDC())});
        pic().setAutoRedraw(false);
        mapPicture = com::makePicture(pic().Image());
    });
    // 4 - 8: the title and the map's text.
    step([&] { r().PageNumbers(QString()); });
    step([&] {
        faceAndStyle(font(), 24, false, true, false);
        r().setAlign(reportprinter::AlignCentre);
        r().PrintText(text(598));
    });
    step([&] {
        font()->setBold(vb::False);
        font()->setSize(8);
        r().NewLine();
        font()->setUnderline(vb::False);
        r().NewLine();
        r().setAlign(reportprinter::AlignLeft);
    });
    step([&] {
        const QString t = vb::CStr(mapGet(u"ReportText"));
        // Leaves this step only. Without a report text its heading, text 599, is not printed
        // either, and the report goes on.
        if (t.isEmpty())
            return;
        r().PrintText(text(599));
        r().NewLine();
        r().PrintText(t);
    });
    step([&] { r().NewLine(); });

    // 9 - 15: the drawing area.
    step([&] { r().BeginDrawing(180, 96, 0); });
    // Stays False when the control cannot answer, and the report then takes the layout without the
    // trace.
    bool virtualAScan = false;
    step([&] { virtualAScan = bool(vb::CBool(mapGet(u"VirtualAScanOn"))); });
    // The map is 100 wide. With the virtual A-scan on it takes 0 to 100, the trace 105 to 155 and
    // the colour scale 160 to 165. Without the trace the map moves right, to 35 to 135.
    const float mapLeft = virtualAScan ? 0 : 35;
    step([&] {
        r().DrawPicture(mapPicture, mapLeft, 0, 100, 95);
        r().setDrawWidth(1);
        vb::Variant black = int32_t(0);
        r().DrawBox(mapLeft, 0, mapLeft + 100, 95, vb::False, black);
    });
    if (virtualAScan) {
        com::Ref<com::IPicture> trace;
        step([&] {
            // The picture that held the map is used again at the size of the trace. Cls removes
            // the map view before the control draws the curve.
            pic().Move(0, 0, 205, 160);
            pic().setAutoRedraw(true);
            pic().Cls();
            mapCall(u"PrintVirtualAScan", {int32_t(pic().hDC())});
            pic().setAutoRedraw(false);
            trace = com::makePicture(pic().Image());
        });
        const auto textWidth = [&](const QString& t) {
            const vb::Variant args[] = {t};
            return vb::CSng(com::invoke(report ? com::qobjectOf(report.get()) : nullptr, u"TextWidth",
                                        com::CallKind::Method, args));
        };
        // The caption is centred over the trace, which is 50 wide from 105: a text 30 wide starts
        // at 115. It ends at 24, leaving 1 free above the trace.
        step([&] {
            const QString caption = text(600);
            const float w = textWidth(caption), h = r().TextHeight(caption);
            r().DrawText(105 + (50 - w) / 2, 24 - h, caption);
        });
        step([&] { r().DrawPicture(trace, 105, 25, 50, 40); });
        // The trace ends at 65, so the first line starts at 66 and the second one text height
        // below it. Both are built before they are drawn, as centring needs the width of the
        // finished text.
        step([&] {
            const QString line1 = text(304) + roundedSingle(vb::CSng(mapGet(u"VirtualScanPos")), decimals(0))
                                  + u' ' + u + QStringLiteral("; ") + text(194)
                                  + roundedSingle(vb::CSng(mapGet(u"CursorAngle")), 1) + QChar(176);
            r().DrawText(105 + (50 - textWidth(line1)) / 2, 66, line1);
            const float range = vb::CSng(mapGet(u"VirtualScanRange"));
            const QString line2 =
                text(609) + QStringLiteral(" = ") + roundedSingle(range, rangeDecimals(range)) + u' ' + u;
            r().DrawText(105 + (50 - textWidth(line2)) / 2, 66 + r().TextHeight(line1), line2);
        });
    }
    step([&] { PrintColorScale(160, 5, 5, 80); });
    // A step of its own, so the drawing area is closed even when something drawn in it failed.
    step([&] { r().EndDrawing(); });
    step([&] {
        if (prnPic)
            removeControl(prnPic);
        // Once this is null, pic() raises an error and cannot hand out the removed control.
        prnPic = nullptr;
    });

    // 16 - 19: the normalisation note and the measurement table.
    step([&] {
        font()->setSize(10);
        if (vb::CBool(mapGet(u"NormalizeToDac"))) {
            r().PrintText(text(176));
            r().NewLine();
        }
        r().NewLine();
    });
    step([&] {
        r().setAlign(reportprinter::AlignCentre);
        font()->setUnderline(vb::True);
        font()->setBold(vb::True);
        r().PrintText(text(601));
        font()->setUnderline(vb::False);
        font()->setBold(vb::False);
        r().NewLine();
        r().NewLine();
    });
    step([&] {
        // One row with four columns. The first two hold the map's size and its filter and swivel
        // state; the last two are for the measured axes.
        r().AddTable(vb::Array<float>::of({20}), vb::Array<float>::of({40, 50, 40, 40}), reportprinter::AlignLeft);
        const auto cell = r().TableFont();
        cell->setBold(vb::False);
        cell->setSize(10);
        cell->setUnderline(vb::False);
        cell->setName(kFace);
        r().CellAlign(reportprinter::AlignLeft);
    });
    step([&] {
        r().SelectCell(1, 1);
        // The map's size follows the unit: 100.4 mm prints as 100, while 4.257 in another unit
        // prints as 4.26.
        r().CellText(text(602) + rounded(vb::CSng(mapGet(u"MapSizeL")), sizeDecimals) + u' ' + u);
        r().CellNewLine();
        r().CellText(text(603) + rounded(vb::CSng(mapGet(u"MapSizeX")), sizeDecimals) + u' ' + u);
        r().CellNewLine();
    });
    step([&] {
        r().SelectCell(1, 2);
        r().CellText(Label6->Caption());
        r().CellNewLine();
        r().CellText(text(604) + text(m_reader->param(u"SviwCheck")->integer() != 0 ? 126 : 125));
        r().CellNewLine();
    });
    // The next free measurement column, shared by the two steps below. If only X was measured, it
    // takes column 3 and leaves no hole before it.
    int16_t column = 3;
    // A negative value at index 0 means the axis has no measurement; zero counts as one.
    const auto measured = [&](int32_t axis) {
        const vb::Variant args[] = {axis, int32_t(0)};
        return vb::CSng(com::invoke(map(), u"MapValue", com::CallKind::Method, args)) >= 0;
    };
    step([&] {
        if (!measured(tolvar::AxisL))
            return;
        r().SelectCell(1, column);
        // The figures are taken from the read-out boxes as they stand, so the report shows the
        // same rounding and unit as the window.
        r().CellText((*Label2)(2)->Caption() + QStringLiteral(" = ") + boxText(Text1[0]));
        r().CellNewLine();
        r().CellText((*Label3)(1)->Caption() + QStringLiteral(" = ") + boxText(Text2[0]));
        // Moved on last: if the L step fails before this, X is still written to column 3.
        column = 4;
    });
    step([&] {
        if (!measured(tolvar::AxisX))
            return;
        r().SelectCell(1, column);
        r().CellText((*Label2)(3)->Caption() + QStringLiteral(" = ") + boxText(Text1[1]));
        r().CellNewLine();
        r().CellText((*Label3)(2)->Caption() + QStringLiteral(" = ") + boxText(Text2[1]));
    });

    // 20 - 22: the settings block and the closing lines.
    step([&] { PrintInstrumentPage(); });
    step([&] {
        // Set again because a settings block that stopped right after its heading would leave the
        // report font bold.
        font()->setBold(vb::False);
        font()->setSize(10);
        r().NewLine();
        r().PrintText(text(254));
        r().NewLine();
    });
    step([&] {
        font()->setItalic(vb::True);
        font()->setSize(8);
        r().NewLine();
        r().PrintText(m_reader->FileName());
    });

    // PrintOut reports its result through this variable. It starts as False, so a call that raises
    // ends in the same message as one that reports failure.
    vb::Bool ok = vb::False;
    step([&] { r().PrintOut(printerSource().current(), ok); });
    // Tells of the printing alone. Steps left out earlier give no message, so a report with gaps
    // can still count as printed.
    if (!ok)
        forms::MsgBox(text(294), forms::vbCritical | forms::vbOKOnly, QStringLiteral("Wendrith"));
    // Restore in mnuPrint_Click does the same again, which changes nothing after a normal run. It
    // is needed when an exception gets past the steps and these two lines are not reached.
    forms::Screen.setMousePointer(forms::vbDefault);
    setEnabled(true);
}

} // namespace nerrin06

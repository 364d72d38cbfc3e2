/*
 * Turns the instrument's parameters 0 to 50 into labelled settings lines and prints them as a
 * table on a report. PRSettings::of copies the parameters out of a Reader, so all lines come from
 * that one reading. PRSettings::item then maps an item number to a label and its pieces, worded
 * for the sheet or for the printed page, and PrintInstrumentPage places those items cell by cell.
 * Numbers stay apart from their units until the end, because sheet and page write them
 * differently.
 */
#include "prsettings.h"

#include "module.h"

#include "moduleclass.h"
#include "module1.h"
#include "reader.h"

#include <gdi/font.h>
#include <outside/reportprinter/interface/reportprinter.h>
#include <vb/format.h>
#include <vb/numtext.h>
#include <vb/rounding.h>
#include <vb/variant.h>

#include <cmath>

namespace tmpl {

namespace {

SettingPiece textPiece(const QString& s) { return {SettingPiece::Text, s, 0, false}; }
SettingPiece number(float v, bool signedOnPage) { return {SettingPiece::Number, {}, v, signedOnPage}; }

// A code outside the table gives an empty text, so the line shows its label with no value: with
// four labels, code 4 or -1 yields nothing.
template <size_t N>
QString labelAt(const std::array<QString, N>& table, int32_t code)
{
    return code >= 0 && size_t(code) < N ? table[size_t(code)] : QString();
}

} // namespace

// Str puts a space before a number that is not negative, and another is added behind: 5 becomes "
// 5 ". That is why item gives the sheet its µs without a leading space.
QString SettingPiece::sheetText() const
{
    return kind == Number ? vb::Str(number) + u' ' : text;
}

QString SettingPiece::pageText() const
{
    if (kind != Number)
        return text;
    // Str keeps the place of the sign, " 5" beside "-5", while CStr gives plain "5".
    return signedOnPage ? vb::Str(number) : vb::CStr(number);
}

// Joins the text whatever the item's shown flag says; a caller that hides items must test the flag
// itself.
QString SettingItem::pageText() const
{
    QString s = label;
    for (const SettingPiece& p : pieces)
        s += p.pageText();
    return s;
}

PRSettings::PRSettings(const Values& values, const QString& unit, const ModuleContext& context, bool signedNumbers)
    : m_values(values), m_unit(unit), m_context(context), m_signed(signedNumbers)
{
    // Parameter 35 packs two values, split here into tens and last digit: 31 gives m_n = 3 and
    // m_alarmA = 1. Floor rather than a cut keeps the last digit within 0 to 9 for a negative
    // number as well.
    m_a = int32_t(vb::Round(double(m_values[35])));
    m_n = int32_t(std::floor(m_a / 10.0));
    m_alarmA = m_a - 10 * m_n;
}

PRSettings PRSettings::of(const Reader& reader, const ModuleContext& context, bool signedNumbers)
{
    // The loop fills indices 0 to 50, so Values must hold at least 51 numbers.
    Values v{};
    for (int16_t k = 0; k <= 50; ++k)
        reader.GetPRParam(k, v[size_t(k)]);
    return PRSettings(v, reader.InchFactorString(), context, signedNumbers);
}

QString PRSettings::text(int id) const { return LangString(m_context, id); }

// Codes arrive as floats, and a bare cast would cut 2.9999 down to 2; rounding first gives 3.
int32_t PRSettings::code(int k) const { return int32_t(vb::Round(double(element(k)))); }

QString PRSettings::onOff(int32_t v) const { return text(v != 0 ? 126 : 125); }

// Builds one line by its item number. An unknown number gives an item with neither label nor
// pieces, and a code without a wording leaves the value empty but keeps the label.
SettingItem PRSettings::item(int number, SettingsForm form) const
{
    const bool page = form == SettingsForm::Page;
    // The first id is the sheet's label, the second the page's.
    const auto pick = [page](int sheet, int onPage) { return page ? onPage : sheet; };
    const QString mu = page ? QStringLiteral(" µs") : QStringLiteral("µs");
    SettingItem it;
    auto value = [&](int label, float v, bool signedOnPage, const QString& unitText) {
        it.label = text(label);
        // A number keeps its sign place only if both the item and the module's setting ask for it.
        it.pieces.push_back(tmpl::number(v, signedOnPage && m_signed));
        if (!unitText.isEmpty())
            it.pieces.push_back(textPiece(unitText));
    };
    auto word = [&](int label, const QString& w) {
        it.label = text(label);
        it.pieces.push_back(textPiece(w));
    };
    const QString spacedUnit = u' ' + m_unit;
    switch (number) {
    case 1: it.label = text(138); break;
    case 2: value(139, element(0), false, QStringLiteral(" dB")); break;
    // From code 3 of parameter 8 upwards the line shows 0 %, whatever parameter 9 holds.
    case 3: value(141, code(8) >= 3 ? 0.0f : element(9), false, QStringLiteral(" %")); break;
    case 4: value(143, element(3), false, m_unit == u"mm" ? QStringLiteral(" m/s") : QStringLiteral(" in/ms")); break;
    case 5: value(140, element(11), false, spacedUnit); break;
    case 6: value(142, element(10), false, mu); break;
    case 7: it.label = text(144); break;
    case 8: word(pick(147, 274), code(2) == 0 ? text(145) : code(2) == 1 ? text(146) : QString()); break;
    case 9: value(151, element(6), true, QStringLiteral(" Hz")); break;
    case 10: word(150, labelAt(m_context.TuningLabels, code(14))); break;
    case 11: word(149, labelAt(m_context.PulseWidthLabels, code(5))); break;
    case 12:
        it.label = text(152);
        // A kind of its own, so that PrintInstrumentPage can change the font for this piece alone.
        it.pieces.push_back({SettingPiece::Damping, labelAt(m_context.DampingLabels, code(4)), 0, false});
        break;
    case 13:
        it.label = text(154) + vb::CStr(m_n);
        it.shown = m_n > 0;
        break;
    case 14: it.label = text(pick(155, 275)); break;
    case 15: word(156, element(7) == 0 ? QStringLiteral("BB") : vb::CStr(element(7)) + QStringLiteral(" MHz")); break;
    case 16:
        word(pick(163, 276), vb::CStr(element(15)) + (page ? QStringLiteral(" - ") : QStringLiteral("-"))
                                 + vb::CStr(element(16)) + QStringLiteral(" MHz"));
        break;
    case 17: {
        QString d;
        switch (code(8)) {
        case 0: d = text(157); break;
        case 1: d = page ? QStringLiteral("POSITIVE HALF") : text(159); break;
        case 2: d = text(160); break;
        case 3: d = text(158); break;
        case 4: d = text(161); break;
        default: break;
        }
        word(162, d);
        break;
    }
    case 18: it.label = text(165); break;
    case 19: word(166, onOff(code(12))); break;
    case 20: value(pick(168, 279), element(19), true, QStringLiteral(" %")); break;
    case 21: value(pick(167, 280), element(23), true, spacedUnit); break;
    case 22: value(pick(169, 281), element(24), true, spacedUnit); break;
    case 23: it.label = text(170); break;
    case 24: word(171, onOff(code(13))); break;
    case 25: value(pick(173, 282), element(20), true, QStringLiteral(" %")); break;
    case 26: value(pick(172, 283), element(25), true, spacedUnit); break;
    case 27: value(pick(174, 284), element(26), true, spacedUnit); break;
    case 28: it.label = text(175); break;
    // The state comes from the last digit of parameter 35, split off in the constructor, not from
    // a parameter of its own.
    case 29: word(166, onOff(m_alarmA)); break;
    case 30: word(178, text(code(36) != 0 ? 177 : 176)); break;
    case 31: word(171, onOff(code(38))); break;
    case 32: word(179, text(code(39) != 0 ? 177 : 176)); break;
    case 33: it.label = text(180); break;
    case 34: {
        const int32_t mode = code(40);
        // Mode 4 replaces the label and has no value, so it leaves before the table of four names
        // is consulted.
        if (mode == 4) {
            it.label = text(186);
            break;
        }
        // The sheet too labels the DAC mode as the DAC mode (not as the pulser mode).
        static const int names[] = {125, 181, 182, 183};
        word(286, mode >= 0 && mode <= 3 ? text(names[mode]) : QString());
        break;
    }
    case 35: {
        // Codes 2 to 8 stand for a band of 2 * (curve - 1) dB: 2 gives ± 2dB and 8 gives ± 14dB.
        // With code 3 in parameter 8 a fixed text takes the band's place.
        const int32_t curve = code(42);
        QString c;
        if (curve == 0)
            c = text(125);
        else if (curve == 1)
            c = text(126);
        else if (curve >= 2 && curve <= 8)
            c = code(8) == 3 ? text(page ? 285 : 126) : QStringLiteral("ON ± %1dB").arg(2 * (curve - 1));
        word(185, c);
        break;
    }
    case 36:
        value(184, element(41), true, {});
        // Only the sheet hides this line in mode 4; the page always has it.
        it.shown = page || code(40) != 4;
        break;
    case 37: it.label = text(192); break;
    case 38: value(193, element(31), true, mu); break;
    case 39: value(194, element(33), true, QStringLiteral("°")); break;
    case 40: {
        // The first-echo modes show the text of the mode they start from.
        const int32_t mode = code(44);
        word(197, mode == 0 || mode == 2 ? text(195) : mode == 1 || mode == 3 ? text(196) : QString());
        break;
    }
    default: break;
    }
    return it;
}

// Drops the hundreds and keeps at most two decimals: 1204.567 less 1200 leaves 4.567, which is
// formatted as 4.57 and read back as a number.
float PRSettings::fftValue(int k) const
{
    const double e = element(k);
    const double f = e - 100 * std::floor(e / 100);
    return float(vb::Val(vb::Format(vb::Variant(f), u"#0.0#")));
}

QString PRSettings::fftCaption() const { return text(162) + text(161); }

QString PRSettings::fftPeak() const
{
    return text(277) + (m_signed ? vb::Str(fftValue(48)) : vb::CStr(fftValue(48))) + QStringLiteral(" MHz");
}

QString PRSettings::fftCentre() const
{
    return text(278) + (m_signed ? vb::Str(fftValue(49)) : vb::CStr(fftValue(49))) + QStringLiteral(" MHz");
}

// Prints the title with the report's font, then the table with the table's font. The settings of
// both fonts hold until changed, so each switch to bold or to another face is undone right after
// its text.
void PrintInstrumentPage(reportprinter::_ReportPrinter& report, const PRSettings& s, const SettingsPageStyle& style)
{
    const auto numberText = [&](const SettingPiece& p) {
        // Plain numbers override the sign place chosen in PRSettings; text pieces are not
        // affected.
        return style.plainNumbers && p.kind == SettingPiece::Number ? vb::CStr(p.number) : p.pageText();
    };
    const QString dampingFont = style.dampingFont.isEmpty() ? s.dampingFont() : style.dampingFont;
    const QString arial = QStringLiteral("Arial");
    const auto font = report.Font();
    font->setName(arial);
    font->setUnderline(vb::True);
    font->setItalic(vb::False);
    font->setBold(vb::True);
    font->setSize(10);
    report.setAlign(reportprinter::AlignCentre);
    report.PrintText(QStringLiteral("Korin3-5: Setup Data"));
    font->setSize(8);
    font->setBold(vb::False);
    report.setAlign(reportprinter::AlignLeft);
    font->setUnderline(vb::False);
    report.NewLine();
    report.NewLine();

    // 179 mm in all: it runs 9 mm into the right margin of the A4 report.
    report.AddTable(vb::Array<float>::of({18, 15, 15, 15}), vb::Array<float>::of({58, 37, 42, 42}),
                    reportprinter::AlignLeft);
    // The table has its own font object, so size and face are set again here.
    const auto cell = report.TableFont();
    cell->setBold(vb::False);
    cell->setSize(8);
    cell->setUnderline(vb::False);
    cell->setName(arial);
    report.CellAlign(reportprinter::AlignLeft);

    const auto heading = [&](int k) {
        cell->setBold(vb::True);
        report.CellText(s.item(k, SettingsForm::Page).label);
        cell->setBold(vb::False);
    };
    const auto item = [&](int k) {
        // Label, value and unit are one cell text; the damping label has a font of its own.
        const SettingItem it = s.item(k, SettingsForm::Page);
        // Text is gathered until the font has to change. For item 12 the label goes out in Arial,
        // the damping text follows in its own font, and nothing is left over for the last
        // CellText.
        QString joined = it.label;
        for (const SettingPiece& p : it.pieces) {
            if (p.kind == SettingPiece::Damping) {
                report.CellText(joined);
                joined.clear();
                // The label's ohms are the Symbol face's "W": in any other face they are written as Ω.
                cell->setName(dampingFont);
                report.CellText(gdi::isSymbolFace(dampingFont) ? p.text : gdi::symbolToUnicode(p.text));
                cell->setName(arial);
            } else {
                joined += numberText(p);
            }
        }
        if (!joined.isEmpty())
            report.CellText(joined);
    };
    // Fills the line beside a heading, so the items in the neighbouring column start level with
    // those under the heading, such as item 5 beside item 2.
    const auto blank = [&] { report.CellText(QStringLiteral(" ")); };
    const auto br = [&] { report.CellNewLine(); };

    // SelectCell takes row, then column. A group fills two neighbouring cells of a row, its
    // heading in the left one.
    report.SelectCell(1, 1);
    heading(1), br(), item(2), br(), item(3), br(), item(4);
    report.SelectCell(1, 2);
    blank(), br(), item(5), br(), item(6);
    report.SelectCell(1, 3);
    heading(7), br(), item(8), br(), item(9), br(), item(10), br();
    report.SelectCell(1, 4);
    blank(), br(), item(11), br(), item(12);
    // The item helper does not look at the shown flag, so the condition of item 13 is repeated
    // here.
    if (s.n() > 0)
        br(), item(13);
    report.SelectCell(2, 3);
    heading(14), br(), item(15), br(), item(16);
    report.SelectCell(2, 4);
    if (s.fftMode()) {
        report.CellText(s.fftCaption());
        br();
        // fftPeak and fftCentre follow the signed setting of PRSettings, so the plain form is put
        // together here with CStr.
        if (style.plainNumbers) {
            report.CellText(s.text(277) + vb::CStr(s.fftValue(48)) + QStringLiteral(" MHz"));
            report.CellText(s.text(278) + vb::CStr(s.fftValue(49)) + QStringLiteral(" MHz"));
        } else {
            report.CellText(s.fftPeak());
            report.CellText(s.fftCentre());
        }
    } else {
        blank(), br(), item(17);
    }
    report.SelectCell(2, 1);
    heading(18), br(), item(19), br(), item(20), br();
    report.SelectCell(2, 2);
    blank(), br(), item(21), br(), item(22), br();
    report.SelectCell(3, 1);
    heading(23), br(), item(24), br(), item(25), br();
    report.SelectCell(3, 2);
    blank(), br(), item(26), br(), item(27), br();
    report.SelectCell(3, 3);
    // Items 29 and 31 stand left and 30 and 32 right, so each pair shares a line; going by number
    // would break the pairs.
    heading(28), br(), item(29), br(), item(31), br();
    report.SelectCell(3, 4);
    blank(), br(), item(30), br(), item(32), br();
    report.SelectCell(4, 1);
    heading(33), br();
    item(34), br(), item(35); // in DGS mode item 34 is text 186 alone
    report.SelectCell(4, 2);
    blank(), br(), item(36);
    report.SelectCell(4, 3);
    heading(37), br(), item(38), br(), item(40);
    report.SelectCell(4, 4);
    blank(), br(), item(39);
}

// Reads the parameters once and prints them in the default style, with the sign setting taken from
// the module's identity.
void PrintInstrumentPage(reportprinter::_ReportPrinter& report, Reader& reader, Module& module)
{
    PrintInstrumentPage(report, PRSettings::of(reader, module.context(), module.identity().settingsSignedNumbers));
}

} // namespace tmpl

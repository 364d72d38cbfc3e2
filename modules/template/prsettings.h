#pragma once
// The pulser-receiver values of a stored inspection (51 singles) as the
// instrument settings sheet and the report's settings page show them: 40
// items, each a label and its value pieces. A number piece is written by the
// sheet as a print item (a blank or the minus sign before it, a blank after
// it) and by the page in its plain or its signed form (a leading blank unless
// negative). Element 35 carries the firing level in its tens and the gate A
// alarm in its units.
#include "moduledecl.h"

#include <QString>
#include <array>
#include <vector>

namespace reportprinter {
class _ReportPrinter;
}

namespace tmpl {

class Reader;

enum class SettingsForm { Sheet, Page };

struct SettingPiece {
    enum Kind { Text, Number, Damping } kind = Text; // Damping: a text in the font that text 153 names
    QString text;
    float number = 0;
    bool signedOnPage = false;

    // The piece as the sheet prints it and as the page joins it.
    QString sheetText() const;
    QString pageText() const;
};

struct SettingItem {
    QString label;
    std::vector<SettingPiece> pieces;
    // Item 13 (firing level) is left out while the firing number is 0.
    bool shown = true;

    // Label and pieces joined as the page writes them (the damping label included).
    QString pageText() const;
};

class PRSettings {
public:
    using Values = std::array<float, 51>;
    // signedNumbers false: the page writes every number in its plain form.
    PRSettings(const Values& values, const QString& unit, const ModuleContext& context, bool signedNumbers = true);
    // The values and unit of the file the Reader holds.
    static PRSettings of(const Reader& reader, const ModuleContext& context, bool signedNumbers = true);

    float element(int k) const { return m_values[size_t(k)]; }
    const QString& unit() const { return m_unit; }
    // Element 35 rounded (halves to even), the firing number and the gate A alarm flag.
    int32_t a() const { return m_a; }
    int32_t n() const { return m_n; }
    int32_t alarmA() const { return m_alarmA; }

    // Items 1 to 40; headings have a label only.
    SettingItem item(int number, SettingsForm form) const;
    // The page's FFT lines of display mode 4: the caption and the peak/centre line.
    QString fftCaption() const;
    QString fftPeak() const;   // text 277, F(48), " MHz"
    QString fftCentre() const; // text 278, F(49), " MHz"
    // F(k): the element modulo 100 as "#0.0#" shows it.
    float fftValue(int k) const;
    bool dgsMode() const { return code(40) == 4; }
    bool fftMode() const { return code(8) == 4; }
    // The font name for the damping labels.
    QString dampingFont() const { return text(153); }
    QString text(int id) const;

private:
    int32_t code(int k) const;
    QString onOff(int32_t v) const;

    Values m_values;
    QString m_unit;
    const ModuleContext& m_context;
    int32_t m_a = 0, m_n = 0, m_alarmA = 0;
    bool m_signed = true;
};

// How a module's page writes the block: by default numbers in the page's
// signed form and the damping label in the font text 153 names; a module may
// write every number in its plain form and name the damping label's font.
struct SettingsPageStyle {
    bool plainNumbers = false;
    QString dampingFont;
};

// The settings block of the report's second page: a heading and a table of
// four rows by four columns written into the document at the flow position.
void PrintInstrumentPage(reportprinter::_ReportPrinter& report, const PRSettings& settings,
                         const SettingsPageStyle& style = {});
// The same block of the file the Reader holds, for report classes of their own.
void PrintInstrumentPage(reportprinter::_ReportPrinter& report, Reader& reader, Module& module);

} // namespace tmpl

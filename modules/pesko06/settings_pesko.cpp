/*
 * Runs a modal dialog in which the operator steps three numbers and picks the step size for each.
 * design() builds three alike rows from a table, Form_Load() chooses steps, limits and formats for
 * inch or metric units, spinners and arrow keys act through stepValue(), and the step buttons
 * through nextStep(). The numbers are copies that reach the module's context only on OK, while the
 * step indices live in the context itself and change at once. Row is the index into the controls
 * and into the value, step, limit and format arrays, so their order must agree.
 */
#include "settings_pesko.h"

#include "module_pesko.h"
#include "pesko.h"

#include <latebound.h>
#include <module1.h>
#include <pagelook.h>
#include <ppwindow.h>

#include <com/dispatch.h>
#include <com/events.h>
#include <controls/input/graven/interface/graven.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <gdi/color.h>
#include <outside/brantle06/interface/brantle06.h>
#include <vb/beep.h>
#include <vb/error.h>
#include <vb/format.h>

#include <cmath>

namespace pesko06 {

namespace {

const gdi::OleColor kNavy = gdi::RGB(0, 0, 128), kYellow = gdi::RGB(255, 255, 0), kWhite = gdi::RGB(255, 255, 255),
                    kGreen = gdi::RGB(0, 255, 0);

// The names, texts and place of one row's controls; places are in twips, which design() uses until
// its last line switches the form to pixels.
struct RowDesign {
    const char *caption, *captionText, *step, *box, *spin, *button, *buttonText;
    double top; // of the labels; the value row lies 285 below
};
// One entry per Row in the order Velocity, Base, Delay, because design() turns the position i into
// Row(i); swapping two entries would tie the wrong value to a row's controls.
const RowDesign kDesign[] = {
    {"lblUS", "US Velocity", "lblUSStep", "Picture1", "ISpin1", "Command1", "&1", 105},
    {"lblB2", "Base", "Label3", "Picture3", "ISpin3", "Command5", "&2", 1095},
    {"Label1", "Probe Delay, \u00b5s", "Label2", "Picture2", "ISpin2", "Command2", "&3", 2040},
};

} // namespace

frmSettings::frmSettings(tmpl::Module& module) : m_module(module) {}

void frmSettings::design()
{
    setCaption(QStringLiteral("Settings"));
    setBackColor(gdi::RGB(228, 240, 255));
    setBorderStyle(forms::vbFixedToolWindow);
    setControlBox(false);
    setMoveable(false);
    setShowInTaskbar(false);
    Move(Left(), Top(), 2865, 3510);
    const gdi::FontDesc labelFont = tmpl::boldFont(QStringLiteral("Arial"), 9);
    gdi::FontDesc boxFont;
    boxFont.Name = QStringLiteral("Arial");
    boxFont.Size = 14.25f;
    for (size_t i = 0; i < rows.size(); ++i) {
        const RowDesign& d = kDesign[i];
        RowControls& r = rows[i];
        const Row row = Row(i);
        const auto label = [&](const char* name, const char* caption, double left, double width) {
            auto* l = add<forms::Label>(QString::fromLatin1(name));
            // The delay caption holds a micro sign, which is not ASCII, so captions are read as
            // UTF-8 where the control names get by with Latin-1.
            l->setCaption(QString::fromUtf8(caption));
            l->setBackColor(kNavy);
            l->setForeColor(kYellow);
            l->setFont(labelFont);
            l->setAlignment(forms::vbCenter);
            l->Move(left, d.top, width, 270);
            return l;
        };
        r.caption = label(d.caption, d.captionText, 165, 1740);
        r.stepLabel = label(d.step, "", 1920, 780);
        r.box = add<forms::PictureBox>(QString::fromLatin1(d.box));
        r.box->Move(165, d.top + 285, 1740, 540);
        r.box->setBackColor(kNavy);
        r.box->setForeColor(kYellow);
        r.box->setBorderStyle(0);
        r.box->setFont(boxFont);
        connect(r.box, &forms::PictureBox::Paint, this, [this, row] { paintRow(row); });
        // 38 and 40 are the key codes of the Up and Down arrows. The row is captured by value
        // because the loop variable is gone when the key arrives.
        connect(r.box, &forms::Control::KeyDown, this, [this, row](int& KeyCode, int) {
            if (KeyCode == 38)
                stepValue(row, true);
            else if (KeyCode == 40)
                stepValue(row, false);
        });
        r.spin = tmpl::placeControlAt(*this, QString::fromLatin1(graven::kISpinProgId), QString::fromLatin1(d.spin),
                                      1920, d.top + 285, 240, 540);
        // The spinner is held only as a COM reference, so its events are hooked by name through a
        // sink instead of a typed connect().
        auto* sink = new com::EventSink(this);
        QObject* spin = com::qobjectOf(r.spin.get());
        sink->connect(spin, u"ValueUp", [this, row](std::span<vb::Variant>) { stepValue(row, true); });
        sink->connect(spin, u"ValueDown", [this, row](std::span<vb::Variant>) { stepValue(row, false); });
        r.stepButton = add<forms::CommandButton>(QString::fromLatin1(d.button));
        r.stepButton->setCaption(QString::fromLatin1(d.buttonText));
        r.stepButton->setStyle(1);
        r.stepButton->setFont(tmpl::boldFont(QStringLiteral("MS Sans Serif"), 8.25f));
        r.stepButton->Move(2160, d.top + 285, 540, 540);
        connect(r.stepButton, &forms::Control::Click, this, [this, row] { nextStep(row); });
        // The COM reference has no focus signals, so the control that holds the spinner on the
        // form is looked up by name and joins the row's other two for the highlighting.
        forms::Control* spinWindow = controlNamed(QString::fromLatin1(d.spin));
        for (forms::Control* c : {static_cast<forms::Control*>(r.box), spinWindow,
                                  static_cast<forms::Control*>(r.stepButton)}) {
            connect(c, &forms::Control::GotFocus, this, [this, row] { highlight(row, true); });
            connect(c, &forms::Control::LostFocus, this, [this, row] { highlight(row, false); });
        }
        for (forms::Label* l : {r.caption, r.stepLabel})
            connect(l, &forms::Control::Click, this, [this, row] { rows[row].box->TrySetFocus(); });
        for (auto*& line : r.lines) {
            // Numbers run on through the rows: with six lines each, the first line of the third
            // row is 2 * 6 + 0 + 1, Line13. Form_Resize() gives the lines their places.
            line = add<forms::Line>(QStringLiteral("Line%1").arg(i * r.lines.size() + size_t(&line - r.lines.data()) + 1));
            line->setBorderColor(kGreen);
        }
    }
    const auto button = [this](const char* name, const char* caption, double left) {
        auto b = tmpl::placeControlAt(*this, QString::fromLatin1(brantle06::kCmdButtonProgId),
                                      QString::fromLatin1(name), left, 2925, 1140, 525);
        tmpl::letProperty(b, u"Caption", QString::fromLatin1(caption));
        // Events are tied to the slots by the control's name, Command3 to Command3_Click, so a
        // button and its slot must be renamed together.
        com::connectEvents(com::qobjectOf(b.get()), this, QString::fromLatin1(name));
        return b;
    };
    Command3 = button("Command3", "OK", 150);
    Command4 = button("Command4", "Cancel", 1410);
    // Takes the Escape key for Cancel, since it is the button with the Cancel property;
    // Form_Resize() moves it off the left edge.
    Command14 = add<forms::CommandButton>(QStringLiteral("Command14"));
    Command14->setCaption(QStringLiteral("&Cancel"));
    Command14->setCancel(true);
    connect(Command14, &forms::Control::Click, this, &frmSettings::Command4_Click);
    // Comes last because the moves above are in twips, while Form_Resize() counts in pixels.
    setScaleMode(forms::vbPixels);
}

// Hands out a reference into the module's context, so nextStep() changes the stored index
// directly: the choice lasts to the next dialog and Cancel does not undo it.
int16_t& frmSettings::stepIndex(Row r) const
{
    Pesko06Context& ctx = peskoModule().pesko();
    return r == Velocity ? ctx.TfdVelocityStepIndex : r == Base ? ctx.TfdBaseStepIndex : ctx.TfdDelayStepIndex;
}

float frmSettings::stepOf(Row r) const
{
    const int16_t i = stepIndex(r);
    return i >= 0 && size_t(i) < m_steps[r].size() ? m_steps[r][size_t(i)] : 0;
}

void frmSettings::Form_Load()
{
    Move((forms::Screen.Width() - Width()) / 2, (forms::Screen.Height() - Height()) / 2);
    forms::Screen.setMousePointer(forms::vbDefault);
    Pesko06Context& ctx = peskoModule().pesko();
    const auto text = [this](int id) { return tmpl::LangString(m_module.context(), id); };
    m_steps[Delay] = {0.01f, 0.02f, 0.05f, 0.1f, 0.2f, 0.5f, 1, 2, 5, 10};
    m_min[Delay] = 0;
    m_max[Delay] = 70;
    m_format[Delay] = text(454);
    m_values[Delay] = ctx.TfdSettingsProbeDelay;
    int16_t baseReset = 1;
    if (ctx.TfdInchUnits) {
        m_steps[Velocity] = {0.1f, 0.2f, 0.5f, 1, 2, 5, 10, 25, 50};
        m_min[Velocity] = 11.8f;
        m_max[Velocity] = 787.4f;
        m_format[Velocity] = text(290);
        rows[Velocity].caption->setCaption(text(804));
        m_steps[Base] = {0.01f, 0.02f, 0.05f, 0.1f, 0.2f, 0.5f, 1, 2, 5};
        m_min[Base] = 1;
        m_max[Base] = 20;
        m_format[Base] = text(454);
        rows[Base].caption->setCaption(text(805));
        baseReset = 3;
    } else {
        m_steps[Velocity] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
        m_min[Velocity] = 300;
        m_max[Velocity] = 20000;
        m_format[Velocity] = QStringLiteral("0");
        rows[Velocity].caption->setCaption(text(802));
        m_steps[Base] = {1, 2, 5, 10, 50, 100};
        m_min[Base] = 25;
        m_max[Base] = 500;
        m_format[Base] = QStringLiteral("0");
        rows[Base].caption->setCaption(text(803));
    }
    // A stored index may come from the other unit's list. Inch base index 8 (a step of 5) lies
    // beyond the six metric steps and falls back to 1, a step of 2. An index still in range is
    // kept, so 3 means a velocity step of 10 in metric units and of 1 in inches.
    if (size_t(ctx.TfdVelocityStepIndex) >= m_steps[Velocity].size() || ctx.TfdVelocityStepIndex < 0)
        ctx.TfdVelocityStepIndex = 3;
    showStep(Velocity);
    if (size_t(ctx.TfdBaseStepIndex) >= m_steps[Base].size() || ctx.TfdBaseStepIndex < 0)
        ctx.TfdBaseStepIndex = baseReset;
    showStep(Base);
    if (size_t(ctx.TfdDelayStepIndex) >= m_steps[Delay].size() || ctx.TfdDelayStepIndex < 0)
        ctx.TfdDelayStepIndex = 0;
    m_values[Velocity] = ctx.TfdSettingsVelocity;
    m_values[Base] = ctx.TfdSettingsBase;
    showStep(Delay);
}

void frmSettings::Form_Resize()
{
    // Each ignores its own error: a focus refused still puts the button out of sight.
    vb::quietly([&] { SetFocus(); });
    vb::quietly([&] { Command14->setLeft(-Command14->Width() - 100); });
    // The green frame of each row in the gaps around its controls, and the
    // lines between caption and value and between value and step column.
    for (const RowControls& r : rows) {
        const double left = r.caption->Left() - 1, right = r.stepButton->Left() + r.stepButton->Width();
        const double top = r.caption->Top() - 1, bottom = r.box->Top() + r.box->Height();
        const double between = r.caption->Top() + r.caption->Height(), column = r.box->Left() + r.box->Width();
        // Each entry is X1, Y1, X2, Y2, in the order of RowControls::lines. The right line runs
        // one pixel further down so that the lower right corner is covered even if a line's end
        // pixel is not drawn.
        const double at[6][4] = {{left, top, right, top},         {left, bottom, right, bottom},
                                 {left, top, left, bottom},       {right, top, right, bottom + 1},
                                 {left, between, right, between}, {column, top, column, bottom}};
        for (size_t k = 0; k < r.lines.size(); ++k) {
            r.lines[k]->setX1(at[k][0]);
            r.lines[k]->setY1(at[k][1]);
            r.lines[k]->setX2(at[k][2]);
            r.lines[k]->setY2(at[k][3]);
        }
    }
}

void frmSettings::showStep(Row r)
{
    // Steps of 1 and more in the tables are whole numbers, so "0" shows them in full; a step such
    // as 2.5 would appear rounded.
    const float s = stepOf(r);
    rows[r].stepLabel->setCaption(
        vb::Format(s, s >= 1 ? QStringLiteral("0") : tmpl::LangString(m_module.context(), 454)));
}

QString frmSettings::valueText(Row r) const
{
    return vb::Format(m_values[r], m_format[r]);
}

// Draws the value afresh from m_values on a Paint event, which Refresh() in stepValue() brings
// about after a change. Cls() comes first because it also resets the print position that is set
// below.
void frmSettings::paintRow(Row r)
{
    forms::PictureBox& box = *rows[r].box;
    const QString s = valueText(r);
    box.Cls();
    box.setCurrentX((box.ScaleWidth() - std::round(box.TextWidth(s))) / 2);
    box.setCurrentY((box.ScaleHeight() - std::round(box.TextHeight(s))) / 2);
    box.Print(s);
}

// Steps to the limit and no further: a delay of 69.5 with step 1 becomes 70, not 70.5, and another
// press only beeps. The exact float comparison works because clamping stores the limit itself.
void frmSettings::stepValue(Row r, bool up)
{
    float& v = m_values[r];
    const float limit = up ? m_max[r] : m_min[r];
    if (v == limit) {
        vb::Beep();
        return;
    }
    const float next = up ? v + stepOf(r) : v - stepOf(r);
    v = up ? std::min(next, m_max[r]) : std::max(next, m_min[r]);
    rows[r].box->Refresh();
}

void frmSettings::nextStep(Row r)
{
    int16_t& i = stepIndex(r);
    // Wraps from the last step to the first: metric velocity has ten steps, so index 9 (1000) goes
    // to 0 (1).
    i = size_t(i) + 1 >= m_steps[r].size() ? 0 : int16_t(i + 1);
    showStep(r);
    rows[r].box->TrySetFocus();
}

void frmSettings::highlight(Row r, bool on)
{
    for (forms::Label* l : {rows[r].caption, rows[r].stepLabel})
        l->setForeColor(on ? kWhite : kYellow);
}

void frmSettings::Command3_Click()
{
    Pesko06Context& ctx = peskoModule().pesko();
    ctx.TfdSettingsResult = 0;
    ctx.TfdSettingsVelocity = m_values[Velocity];
    ctx.TfdSettingsProbeDelay = m_values[Delay];
    ctx.TfdSettingsBase = m_values[Base];
    Unload();
}

void frmSettings::Command4_Click()
{
    peskoModule().pesko().TfdSettingsResult = 2;
    Unload();
}

// Returns once the dialog is closed. There is no return value, so the caller learns from
// TfdSettingsResult whether it was OK or Cancel.
void ShowSettingsDialog(forms::Form& owner)
{
    frmSettings dialog;
    dialog.Show(forms::vbModal, &owner);
}

} // namespace pesko06

#include "moc_settings_pesko.cpp"

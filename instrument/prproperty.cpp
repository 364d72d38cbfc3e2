/*
 * Holds one adjustable parameter, either a number with units and step sizes or an index into a
 * list of texts, and draws it on controls supplied by the host. Events from the parameter control,
 * the spin and the keyboard end in step(), which changes value_ and emits ValueChanged before the
 * value is redrawn. setMenuNo works out m_active, whether the parameter belongs to the page shown,
 * and the event handlers do nothing without it. SetMenus has to run before that. Loading goes
 * through setValue and setStepIndex, which drop what is out of range, so limits and steps must be
 * set before loading.
 */
#include "prproperty.h"

#include "prmodule.h"

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <vb/files.h>
#include <vb/numtext.h>
#include <vb/rounding.h>
#include <vb/variant.h>

#include <cmath>
#include <limits>

namespace dravik36 {

namespace {

float roundTo(float v, int16_t decimals)
{
    return vb::Round(v, decimals);
}

template <class T>
vb::Array<T> copyFromZero(const vb::Array<T>& source)
{
    // Index 0 to the upper bound is copied whatever the source's lower bound, so the source must
    // have an element 0.
    const int32_t upper = source.ubound();
    vb::Array<T> copy(0, upper);
    for (int32_t i = 0; i <= upper; ++i)
        copy(i) = source(i);
    return copy;
}

// A registry text as a number of the regional format; nothing when it is none.
std::optional<double> numberOf(const QString& text)
{
    try {
        return vb::numberFromText(text);
    } catch (const vb::Error&) {
        return std::nullopt;
    }
}

std::optional<float> singleOf(const QString& text)
{
    // The range is tested before the conversion because casting a double beyond the float range is
    // undefined.
    const auto d = numberOf(text);
    if (!d || !std::isfinite(*d) || std::fabs(*d) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(*d);
}

std::optional<int16_t> integerOf(const QString& text)
{
    const auto d = numberOf(text);
    if (!d)
        return std::nullopt;
    // Rounds before the range test: 32767.4 becomes 32767 and passes, 32767.6 becomes 32768 and is
    // refused. The negated test also refuses a NaN.
    const double r = vb::Round(*d);
    if (!(r >= -32768.0 && r <= 32767.0))
        return std::nullopt;
    return int16_t(r);
}

} // namespace

PRProperty::PRProperty() = default;

PRProperty::~PRProperty() = default;

void PRProperty::setParamControl(com::Ref<com::IUnknown> control) try {
    bindParamControl(control.as<graven::_DIParamControl>());
} COM_CATCH

void PRProperty::setCaptionLabel(com::Ref<com::IUnknown> label) try {
    // An object that is not a Label casts to null, which unbinds the present label just as a null
    // argument does.
    bindCaptionLabel(label ? qobject_cast<forms::Label*>(com::qobjectOf(label.get())) : nullptr);
} COM_CATCH

void PRProperty::setValueDisplay(com::Ref<com::IUnknown> picture) try {
    bindValueDisplay(picture ? qobject_cast<forms::PictureBox*>(com::qobjectOf(picture.get())) : nullptr);
} COM_CATCH

void PRProperty::SaveRegString(int32_t RegKey, const QString& ValueName, const QString& StringVal) try {
    // The host passes the handle as a signed number. Going through uint32_t keeps one with the top
    // bit set, such as HKEY_LOCAL_MACHINE (0x80000002), from being sign-extended.
    WriteRegString(reg::HKEY(uint32_t(RegKey)), ValueName, StringVal);
} COM_CATCH

void PRProperty::SetMenus(vb::Array<int16_t>& MenusArray) try {
    // The new pages count from the next setMenuNo; m_active is not worked out again here.
    m_menus = copyFromZero(MenusArray);
    m_menusSet = vb::True;
} COM_CATCH

namespace {

// Hands the events of a control from its previous holder's binding to the new one.
template <class I>
void rebind(QObject* holder, com::Ref<I>& bound, com::Ref<I> control, QStringView prefix)
{
    // Without this a replaced control would go on stepping the parameter. A null control just ends
    // the binding.
    if (QObject* previous = bound ? com::qobjectOf(bound.get()) : nullptr)
        QObject::disconnect(previous, nullptr, holder, nullptr);
    bound = std::move(control);
    if (QObject* events = bound ? com::qobjectOf(bound.get()) : nullptr)
        com::connectEvents(events, holder, prefix);
}

} // namespace

void PRProperty::bindParamControl(com::Ref<graven::_DIParamControl> control)
{
    // The prefix is the first part of the handler names, as in m_ParamControl_ValueUp, so the two
    // have to be renamed together.
    rebind(this, m_ParamControl, std::move(control), u"m_ParamControl");
}

void PRProperty::setSpin(com::Ref<graven::_DISpin> spin)
{
    rebind(this, m_spin, std::move(spin), u"m_spin");
}

void PRProperty::bindCaptionLabel(forms::Label* label)
{
    m_captionLabel = label;
    if (m_active)
        ShowCaption();
}

void PRProperty::bindValueDisplay(forms::PictureBox* picture)
{
    if (m_valuePicture)
        QObject::disconnect(m_valuePicture, nullptr, this, nullptr);
    m_valuePicture = picture;
    if (picture)
        com::connectEvents(picture, this, u"m_valuePicture");
    if (m_active)
        ShowValue();
}

// For a list parameter value_ is the item's index, held as a float.
int16_t PRProperty::listIndex() const
{
    return vb::CInt(double(value_));
}

// With list values set, this answers the value listed at the index: index 2 in 0.5, 1, 5 gives 5.
// setValue still takes the index, so the result must not be passed back to it.
float PRProperty::Value() const try {
    if (m_hasListValues && !isNumeric_)
        return m_listValues(listIndex());
    return value_;
} COM_CATCH

float PRProperty::OldValue() const
{
    if (m_hasListValues && !isNumeric_)
        return m_listValues(vb::CInt(double(oldValue_)));
    return oldValue_;
}

void PRProperty::setValue(float v) try {
    // A NaN from a damaged file is no value in range either.
    if (!(v >= minValue_ && v <= maxValue_))
        return;
    // Recorded for accepted values only, but also when v equals the present value.
    oldValue_ = value_;
    value_ = v;
    applyPrecision(Redraw::IfActive);
    if (m_active)
        ShowValue();
    // A disabled parameter takes the new value without a signal.
    if (enabled_)
        emit ValueChanged();
} COM_CATCH

void PRProperty::applyPrecision(Redraw caption)
{
    if (!m_dualPrecision) {
        value_ = roundTo(value_, decimals_);
        return;
    }
    // The value before rounding selects the decimals, and the threshold itself counts as above.
    // With threshold 100, two decimals below and one above, 99.126 becomes 99.13 and 100.26
    // becomes 100.3.
    if (value_ < m_dualThreshold) {
        value_ = roundTo(value_, m_decimalsBelow);
        return;
    }
    value_ = roundTo(value_, m_decimalsAbove);
    applyDualPrecision(caption);
}

void PRProperty::applyDualPrecision(Redraw caption)
{
    if (!m_dualPrecision || value_ < m_dualThreshold)
        return;
    // From the threshold up, step indices 0 to m_dualMinStep are barred: with 1, index 0 or 1
    // moves to 2. The step list needs an entry beyond that index, or step() finds no step size and
    // does nothing.
    if (float(stepIndex_) <= m_dualMinStep) {
        stepIndex_ = int16_t(m_dualMinStep + 1);
        if (caption == Redraw::Always || m_active)
            ShowCaption();
    }
}

void PRProperty::setMaxValue(float v)
{
    // The limit is rounded with decimals_, even under dual precision, so the decimals have to be
    // set before the limits.
    maxValue_ = roundTo(v, decimals_);
    if (!(maxValue_ < value_))
        return;
    // The value is pulled down to the new limit. oldValue_ stays as it was, and the signal goes
    // out even for a disabled parameter, unlike in setValue.
    value_ = maxValue_;
    applyPrecision(Redraw::IfActive);
    if (m_active)
        ShowValue();
    emit ValueChanged();
}

void PRProperty::setMinValue(float v)
{
    minValue_ = roundTo(v, decimals_);
    if (!(minValue_ > value_))
        return;
    value_ = minValue_;
    applyPrecision(Redraw::IfActive);
    if (m_active)
        ShowValue();
    emit ValueChanged();
}

void PRProperty::setCaption(const QString& c)
{
    caption_ = c;
    if (m_active)
        ShowCaption();
}

void PRProperty::setStepIndex(int16_t i)
{
    if (i < 0 || i >= stepCount())
        return;
    stepIndex_ = i;
    if (m_active)
        ShowCaption();
}

int PRProperty::stepCount() const
{
    return m_steps.count();
}

// SetSteps leaves stepIndex_ alone, so after a shorter list it can lie past the end; m_steps is
// read only after this test.
bool PRProperty::hasStep() const
{
    return stepIndex_ >= 0 && stepIndex_ < stepCount();
}

void PRProperty::SetSteps(const vb::Array<float>& steps)
{
    m_steps = copyFromZero(steps);
}

void PRProperty::SetList(const vb::Array<QString>& items)
{
    if (isNumeric_)
        return;
    m_hasList = vb::True;
    m_listItems = copyFromZero(items);
    // The item indices become the range: five items give 0 to 4 with a single step of 1. value_ is
    // not moved, and ShowListItem draws nothing for an index past the end.
    minValue_ = 0;
    maxValue_ = float(items.ubound());
    m_steps = vb::Array<float>::of({1.0f});
    stepIndex_ = 0;
    if (m_active && (enabled_ || disabledWarning_))
        ShowValue();
}

// Ignored unless SetList ran first and both arrays have the same upper bound, so that an index
// valid for the items is valid for the values too.
void PRProperty::SetListValues(const vb::Array<float>& values)
{
    if (isNumeric_ || !m_hasList || !values.isAllocated() || values.ubound() != m_listItems.ubound())
        return;
    m_hasListValues = vb::True;
    m_listValues = copyFromZero(values);
}

// Takes effect at the next change of value; the present value and step index are not adjusted
// here.
void PRProperty::SetDualPrecision(float threshold, int16_t stepIndex, int16_t decimalsBelow, int16_t decimalsAbove)
{
    m_dualThreshold = threshold;
    m_dualMinStep = float(stepIndex);
    m_decimalsBelow = decimalsBelow;
    m_decimalsAbove = decimalsAbove;
    m_dualPrecision = vb::True;
}

void PRProperty::step(int direction)
{
    const bool up = direction > 0;
    if (isNumeric_) {
        // At the limit there is a beep but no signal, and oldValue_ is kept.
        if (value_ == (up ? maxValue_ : minValue_)) {
            Beep();
            return;
        }
        // Stepping before a step size is chosen does nothing.
        if (!hasStep())
            return;
        oldValue_ = value_;
        // A step past the limit lands on it: 9.5 plus 1 with a maximum of 10 gives 10.
        value_ = up ? value_ + m_steps(stepIndex_) : value_ - m_steps(stepIndex_);
        if (up && value_ > maxValue_)
            value_ = maxValue_;
        if (!up && value_ < minValue_)
            value_ = minValue_;
        // Rounding also removes the binary residue of repeated additions, which could otherwise
        // leave the value just short of a limit and allow one more step.
        applyPrecision(Redraw::Always);
    } else {
        if (!cyclic_ && value_ == (up ? maxValue_ : minValue_)) {
            Beep();
            return;
        }
        oldValue_ = value_;
        value_ = up ? value_ + 1 : value_ - 1;
        // A cyclic list wraps: with items 0 to 3, up from 3 gives 0 and down from 0 gives 3. A
        // list that is not cyclic was already stopped at its limits above.
        if (up && value_ > maxValue_)
            value_ = 0;
        if (!up && value_ < 0)
            value_ = maxValue_;
    }
    emit ValueChanged();
}

// Steps without asking enabled_ or m_active and without redrawing the value, unlike the event
// handlers.
void PRProperty::StepUp()
{
    step(+1);
}

void PRProperty::StepDown()
{
    step(-1);
}

void PRProperty::stepAndShow(int direction)
{
    // ValueChanged goes out inside step(), so if a handler changes the value again, the drawing
    // shows the final one.
    step(direction);
    ShowValue();
}

// Silent unless disabledWarning_ is set. The spin handlers pass false and get the beep without the
// DisabledMessage signal.
void PRProperty::refuseDisabled(bool report)
{
    if (!disabledWarning_)
        return;
    Beep();
    if (report)
        emit DisabledMessage();
}

void PRProperty::m_ParamControl_ValueUp()
{
    if (!m_active)
        return;
    if (enabled_)
        stepAndShow(+1);
    else
        refuseDisabled(true);
}

void PRProperty::m_ParamControl_ValueDown()
{
    if (!m_active)
        return;
    if (enabled_)
        stepAndShow(-1);
    else
        refuseDisabled(true);
}

void PRProperty::m_ParamControl_StepChange()
{
    if (!m_active)
        return;
    if (!enabled_) {
        refuseDisabled(true);
        return;
    }
    if (!isNumeric_)
        return;
    int next = stepIndex_ + 1;
    // After the last step the choice starts over, above the threshold at the first permitted
    // index: five steps with m_dualMinStep 1 run 2, 3, 4, 2.
    if (next >= stepCount())
        next = (m_dualPrecision && value_ >= m_dualThreshold) ? int(m_dualMinStep) + 1 : 0;
    stepIndex_ = int16_t(next);
    ShowCaption();
}

void PRProperty::m_spin_ValueUp()
{
    if (!m_active)
        return;
    if (enabled_)
        stepAndShow(+1);
    else
        refuseDisabled(false);
}

void PRProperty::m_spin_ValueDown()
{
    if (!m_active)
        return;
    if (enabled_)
        stepAndShow(-1);
    else
        refuseDisabled(false);
}

void PRProperty::m_valuePicture_KeyDown(int& KeyCode, int)
{
    switch (KeyCode) {
    // Up and right arrows raise the value, down and left lower it. Going through the parameter
    // control's handlers gives keys the same checks and the same DisabledMessage.
    case 38:
    case 39:
        m_ParamControl_ValueUp();
        break;
    case 40:
    case 37:
        m_ParamControl_ValueDown();
        break;
    default:
        break;
    }
}

void PRProperty::m_valuePicture_Paint()
{
    if (m_active)
        ShowValue();
}

void PRProperty::setMenuNo(int16_t page)
{
    if (!m_menusSet)
        return;
    m_menuNo = page;
    // Worked out anew for each page. A parameter not on the page returns below without touching
    // the controls.
    m_active = vb::False;
    for (int16_t p : m_menus)
        if (p == page)
            m_active = vb::True;
    if (!m_active)
        return;
    if (m_ParamControl)
        m_ParamControl->setStepEnabled(vb::Bool(stepCount() > 1 && isNumeric_));
    ShowValue();
    ShowCaption();
}

void PRProperty::ShowCaption()
{
    if (!m_captionLabel)
        return;
    // The chosen step size goes before the caption: step 0.5 and caption Gain give "0.5  Gain".
    if (stepCount() > 1 && isNumeric_ && showStep_ && hasStep())
        m_captionLabel->setCaption(vb::CStr(m_steps(stepIndex_)) + QStringLiteral("  ") + caption_);
    else
        m_captionLabel->setCaption(caption_);
}

// Does not ask m_active itself; its callers do so before they get here.
void PRProperty::ShowValue()
{
    if (!m_valuePicture)
        return;
    if (!isNumeric_) {
        ShowListItem();
        return;
    }
    QString text = vb::CStr(value_);
    if (!units_.isEmpty())
        text += u' ' + units_;
    drawCentred(text);
}

void PRProperty::ShowListItem()
{
    if (!m_hasList)
        return;
    const int16_t i = listIndex();
    if (i < 0 || i > m_listItems.ubound())
        return;
    drawCentred(m_listItems(i));
}

void PRProperty::drawCentred(const QString& text)
{
    forms::PictureBox& pic = *m_valuePicture;
    // The marks are not printed, so they are left out of the measured width. Symbol characters are
    // measured in the normal face.
    QString plain = text;
    plain.remove(u'_');
    const double w = vb::Round(pic.TextWidth(plain));
    const double h = vb::Round(pic.TextHeight(plain));
    const double left = pic.ScaleLeft();
    const double top = pic.ScaleTop();
    // Filling the whole area with the background colour removes the previous text, which may have
    // been wider.
    pic.Line(gdi::Pt{left, top}, gdi::Pt{left + pic.ScaleWidth(), top + pic.ScaleHeight()}, pic.BackColor(),
             gdi::LineShape::FilledBox);
    pic.setCurrentX((pic.ScaleWidth() - w) / 2);
    pic.setCurrentY((pic.ScaleHeight() - h) / 2);
    // "_x" draws x in the Symbol face (W as the ohm sign, D as delta).
    const QString face = pic.FontName();
    // For "5 _W" the mark is at 2: "5 " is printed, then W in Symbol, and from becomes 4, leaving
    // no rest. The semicolon ending keeps the pieces on one line.
    qsizetype from = 0;
    for (;;) {
        const qsizetype mark = text.indexOf(u'_', from);
        if (mark < 0 || mark + 1 >= text.size())
            break;
        if (mark > from)
            pic.Print(text.mid(from, mark - from), gdi::PrintEnd::Semicolon);
        pic.setFontName(QStringLiteral("Symbol"));
        pic.Print(text.mid(mark + 1, 1), gdi::PrintEnd::Semicolon);
        pic.setFontName(face);
        from = mark + 2;
    }
    QString rest = text.mid(from);
    // A mark at the very end has no character to draw and is dropped here.
    rest.remove(u'_');
    if (!rest.isEmpty())
        pic.Print(rest, gdi::PrintEnd::Semicolon);
}

void PRProperty::SaveToRegistry(reg::HKEY key, const QString& valueName)
{
    // For a list parameter this is the index, not the listed value, which is what setValue expects
    // on loading.
    WriteRegString(key, valueName, vb::CStr(value_));
    if (isNumeric_)
        WriteRegString(key, valueName + QStringLiteral("Step"), vb::CStr(stepIndex_));
}

void PRProperty::LoadFromRegistry(reg::HKEY key, const QString& valueName)
{
    // A text that is no number counts as absent: the current value is kept and written.
    const auto value = singleOf(ReadRegString(key, valueName));
    // A number outside the limits is dropped by setValue and its registry text stays as it is.
    if (value)
        setValue(*value);
    else
        WriteRegString(key, valueName, vb::CStr(value_));
    if (!isNumeric_)
        return;
    const QString stepName = valueName + QStringLiteral("Step");
    const auto index = integerOf(ReadRegString(key, stepName));
    if (index)
        setStepIndex(*index);
    else
        WriteRegString(key, stepName, vb::CStr(stepIndex_));
}

// A numeric parameter takes 6 bytes and a list 4. Starting at 1, the value fills 1 to 4, the step
// index 5 and 6, and position ends at 7. LoadFromFile has to read the same layout.
void PRProperty::SaveToFile(int16_t fileNumber, int32_t& position)
{
    vb::Put(fileNumber, position, value_);
    position += 4;
    if (isNumeric_) {
        vb::Put(fileNumber, position, stepIndex_);
        position += 2;
    }
}

void PRProperty::LoadFromFile(int16_t fileNumber, int32_t& position)
{
    float v = 0;
    vb::Get(fileNumber, position, v);
    // Position moves on even when setValue refuses the number, so the records that follow stay
    // aligned.
    position += 4;
    setValue(v);
    if (isNumeric_) {
        int16_t i = 0;
        vb::Get(fileNumber, position, i);
        position += 2;
        setStepIndex(i);
    }
}

} // namespace dravik36

#include "moc_prproperty.cpp"

/*
 * Turns measured values and settings into read-out text, menu flags and a verdict on a folder
 * word. The functions work from their arguments alone and keep no state, so they can be called in
 * any order. The panel's measuredText() first asks for the decimals and then passes them on to the
 * text.
 */
#include "korin34pr_rules.h"

#include <vb/format.h>
#include <vb/numtext.h>
#include <vb/rounding.h>
#include <vb/variant.h>

namespace dravik36 {

// A unit factor above 1 decides alone. Otherwise a range of 18 gives 0.09 and two decimals, while
// 20 gives one.
int16_t readoutLengthDecimals(float unitFactor, float range)
{
    if (unitFactor > 1.0f)
        return 3;
    return range / 200.0f < 0.1 ? 2 : 1;
}

namespace {

enum class Kind { None, Time, Length, Amplitude, Height };

Kind kindOf(int item)
{
    switch (item) {
    case 1: case 7: case 13:
        return Kind::Time;
    case 2: case 3: case 4: case 8: case 9: case 10: case 14: case 15: case 16:
        return Kind::Length;
    case 5: case 11: case 17: case 18: case 19:
        return Kind::Amplitude;
    case 6: case 12:
        return Kind::Height;
    default:
        return Kind::None;
    }
}

} // namespace

// The status comes first: anything but 0 yields a fixed text or "", whatever the item. An item of
// no known kind also gives "".
QString readoutText(int item, float value, int32_t status, int16_t lengthDecimals, const QString& unitText)
{
    switch (status) {
    case 0:
        break;
    case 1:
        return QStringLiteral("<Threshold");
    case 2:
        return QStringLiteral(">200%");
    case 3:
        return QStringLiteral("No signal");
    case 4:
        return QStringLiteral("Not supported");
    case 5:
        return QStringLiteral("Not active");
    default:
        return {};
    }
    switch (kindOf(item)) {
    case Kind::Time:
        return vb::Format(vb::Variant(value), u"0.00") + QStringLiteral(" µs");
    // CStr writes no trailing zeros, so 12.50 appears as "12.5", unlike the fixed decimals of the
    // other kinds.
    case Kind::Length:
        return vb::CStr(vb::Round(value, lengthDecimals)) + u' ' + unitText;
    case Kind::Amplitude:
        return vb::Format(vb::Variant(value), u"0.0") + QStringLiteral(" dB");
    case Kind::Height:
        return vb::Format(vb::Variant(value), u"0.0") + QStringLiteral(" %");
    case Kind::None:
        break;
    }
    return {};
}

int32_t measMenuFlags(const MeasMenuInputs& in)
{
    int32_t flags = 0;
    if (vb::Round(in.angle) > 0)
        flags |= 1;
    if (vb::Round(in.measValue) == float(kMeasDeltaS))
        flags |= 4;
    // Depth at the left edge of the display, in single precision.
    const float h = (in.displayDelay - in.probeDelay) * in.usVelocity / 2000.0f;
    // With a delay difference of 10 and a velocity of 5920, h is 29.6. Both gates must lie within
    // h and h + range, edges included, and A may end exactly where B starts.
    const bool gatesOn = in.aSwitch != 0 && in.bSwitch != 0;
    const bool aInside = in.aStart >= h && in.aStart + in.aWidth <= h + in.range;
    const bool bInside = in.bStart >= h && in.bStart + in.bWidth <= h + in.range;
    const bool aBeforeB = in.aStart + in.aWidth <= in.bStart;
    if (gatesOn && aInside && bInside && aBeforeB)
        flags |= 2;
    return flags;
}

bool isPlainFolderWord(const QString& word)
{
    if (word.isEmpty() || word == u"." || word == u"..")
        return false;
    // Windows drops trailing dots and blanks, so such a word would name another folder.
    if (word.endsWith(u'.') || word.endsWith(u' '))
        return false;
    // The colon rules out "C:"; dots and blanks inside a word pass.
    for (QChar ch : word)
        if (ch.unicode() < 32 || QStringView(u"\\/:*?\"<>|").contains(ch))
            return false;
    return true;
}

} // namespace dravik36

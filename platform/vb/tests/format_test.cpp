/*
 * Checks Format with tables of a value, a pattern and the expected text, which expectAll runs row
 * by row. The tables cover numbers, sections, named formats and dates. They expect English names
 * and separators until the last test, which puts its own regional settings in force for its scope.
 */
#include <vb/format.h>
#include <vb/variant.h>

#include <system/regional.h>

#include <gtest/gtest.h>

using namespace vb;

namespace {
struct Case {
    // A Variant keeps the type of the value, and the result can depend on it: a Date with an empty
    // pattern gives date text, a number gives plain digits.
    Variant value;
    const char* pattern;
    const char* expected;
};

// A failed row does not stop the rest. The message after the comparison is evaluated only on
// failure, so CStr is not called for Null rows that pass.
void expectAll(std::initializer_list<Case> cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)).toStdString(), c.expected)
            << c.pattern << " of " << CStr(c.value).toStdString();
}
} // namespace

TEST(Format, DigitPlaceholdersCutHalvesAwayFromZero)
{
    // 12.25 gives "12.3" here, where Round gives 12.2. "0" forces a digit and "#" drops a needless
    // zero, but neither cuts digits before the point. Currency counts ten-thousandths, so 123456
    // is 12.3456. An empty Variant counts as zero, and text that is no number comes back
    // unchanged.
    expectAll({
        {-1, "0.0", "-1.0"},
        {12.25, "0.0", "12.3"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {float(12.345f), "0.00", "12.35"},
        {12.345, "0.00", "12.35"},
        {12.3, "#0.0#", "12.3"},
        {12.345, "#0.0#", "12.35"},
        {0.5, "#0.0#", "0.5"},
        {5, "#0.0#", "5.0"},
        {0.033, "0.000", "0.033"},
        {0.033, "#0.0##", "0.033"},
        {-12, "#0", "-12"},
        {0, "#0", "0"},
        {0, "#", ""},
        {0.5, "#.00", ".50"},
        {1.5, ".00", "1.50"},
        {5, "#.##", "5."},
        {12345, "0", "12345"},
        {12345, "00", "12345"},
        {7, "000", "007"},
        {9.999, "0.00", "10.00"},
        {-0.001, "0.00", "-0.00"},
        {int16_t(-7), "0.0", "-7.0"},
        {Currency{123456}, "0.000", "12.346"},
        {true, "0", "-1"},
        {Variant(), "0.0", "0.0"},
        {"12.5", "0.00", "12.50"},
        {"abc", "0.00", "abc"},
    });
}

TEST(Format, GroupingScalingPercentAndExponents)
{
    // Each comma at the end of the digits divides by 1000: 1234567 becomes 1234.567, then "1,235".
    // Percent multiplies by 100 before rounding. "E+" writes the sign for positive exponents too,
    // "E-" only for negative ones. In 9.99e5 the mantissa rounds up to 10.0, so it becomes 1.0 and
    // the exponent 6.
    expectAll({
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {123, "#,##0", "123"},
        {0, "#,##0", "0"},
        {1234567, "#,##0,", "1,235"},
        {1234567, "0,,", "1"},
        {0.256, "0%", "26%"},
        {0.256, "0.0%", "25.6%"},
        {12345, "0.00E+00", "1.23E+04"},
        {0.000123, "0.0E-00", "1.2E-04"},
        {12345, "0.0E-00", "1.2E04"},
        {9.99e5, "0.0E+0", "1.0E+6"},
        {0, "0.00E+00", "0.00E+00"},
        {-12345, "0.00e+00", "-1.23e+04"},
    });
}

TEST(Format, SectionsLiteralsAndNamedFormats)
{
    // Sections serve positive, negative, zero and Null in that order. The negative section writes
    // no minus of its own, but an empty one falls back to the first section with the minus kept.
    // An escaped "%" is plain text and does not scale the value.
    expectAll({
        {5, "0;(0)", "5"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);\"zero\"", "zero"},
        {0, "0;(0);", "0"},
        {-5, "0;;\"zero\"", "-5"},
        {Variant::null(), "0;-0;0;\"none\"", "none"},
        {Variant::null(), "0.0", ""},
        {12.5, "0.0 \"mm\"", "12.5 mm"},
        {12.5, "0.0\\%", "12.5%"},
        {3, "$0", "$3"},
        {-3, "$0", "-$3"},
        {12.5, "0.0 mm", "12.5 mm"},
        {1234.5, "General Number", "1234.5"},
        {float(12.345f), "General Number", "12.345"},
        {1234.567, "Fixed", "1234.57"},
        {1234.567, "Standard", "1,234.57"},
        {0.1234, "Percent", "12.34%"},
        {1234.5, "Scientific", "1.23E+03"},
        {2, "Yes/No", "Yes"},
        {0, "yes/no", "No"},
        {true, "True/False", "True"},
        {0, "On/Off", "Off"},
        {1.5, "", "1.5"},
        {true, "", "True"},
    });
}

TEST(Format, DatePatterns)
{
    const Variant d = Date{38788.5625}; // Sunday 12 March 2006 13:30:00
    // "m" means minutes after an hour and months elsewhere. Day 71 is 31 + 28 + 12, and as 1
    // January 2006 was a Sunday it opens week 11. The last row lies under a millisecond before
    // midnight, so rounding carries into the next day.
    expectAll({
        {d, "d-mmm-yyyy", "12-Mar-2006"},
        {Date{38723}, "d-mmm-yyyy", "6-Jan-2006"},
        {d, "dd/mm/yy", "12/03/06"},
        {d, "dddd, mmmm d", "Sunday, March 12"},
        {d, "ddd", "Sun"},
        {d, "hh:nn:ss", "13:30:00"},
        {d, "h:mm AM/PM", "1:30 PM"},
        {d, "h:mm am/pm", "1:30 pm"},
        {d, "hh:mm a/p", "01:30 p"},
        {Date{38788.25}, "h AMPM", "6 AM"},
        {Date{38788}, "h:nn AM/PM", "12:00 AM"},
        {d, "w q y", "1 1 71"},
        {d, "ww", "11"},
        {d, "yyyy-mm-dd\"T\"hh\\h", "2006-03-12T13h"},
        {d, "General Date", "3/12/2006 1:30:00 PM"},
        {d, "Short Date", "3/12/2006"},
        {d, "c", "3/12/2006 1:30:00 PM"},
        {38788, "d-mmm-yyyy", "12-Mar-2006"},
        {"12-Mar-2006", "yyyy", "2006"},
        {d, "", "3/12/2006 1:30:00 PM"},
        {Date{38788.99999999}, "d h:nn:ss", "13 0:00:00"}, // to the nearest second
    });
}

TEST(Format, RegionalSettingsGiveSeparatorsAndNames)
{
    auto rs = sys::RegionalSettings::english();
    rs.decimalSeparator = u',';
    rs.thousandSeparator = u'.';
    rs.dateSeparator = u'.';
    rs.monthAbbreviations = QStringList{"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                        "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    rs.shortDatePattern = "dd/mm/yyyy";
    // A named local, because a temporary would be gone before expectAll runs.
    sys::ScopedRegional scope(rs);
    // Patterns keep ".", "," and "/" as their own signs; only the output, and the reading of text
    // such as "12,5", follows the settings.
    expectAll({
        {-1, "0.0", "-1,0"},
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {Date{38788}, "d-mmm-yyyy", "12-Mär-2006"},
        {Date{38788}, "dd/mm/yyyy", "12.03.2006"},
        {Date{38788}, "", "12.03.2006"},
        {"12,5", "0.00", "12,50"},
    });
}

/*
 * Pins down composite formatting with tables whose rows give a format, its arguments and the exact
 * text expected. Rows go through one helper into FormatArgs, inside a log capture made afresh for
 * each row so that warnings are counted per row. Well-formed rows must log no warning, while
 * malformed ones keep the bad item as written and log exactly one. The remaining tests compare the
 * variadic and list forms of Format and call the number formatters directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Format.h"
#include "tests/support/LogCapture.h"

namespace {

struct FormatCase {
    const char* format;
    // Arguments in index order; each converts to FormatArg, so one row can mix numbers, strings
    // and booleans.
    std::vector<FormatArg> args;
    const char* expected;
};

std::string Fill(const FormatCase& c) {
    return FormatArgs(c.format, c.args);
}

}  // namespace

// Rounding works on the decimal digits, not the binary value: 1.005 is stored slightly below
// itself, yet F2 gives 1.01. A result that rounds to zero loses its sign, so -0.001 gives 0.00.
// The smallest int64 is there because its magnitude does not fit in int64, so plain negation would
// overflow.
TEST(Format, FillsItemsLikeTheRuntime) {
    // The format applies before the alignment: 12345 with {0,8:N0} becomes "12,345", six
    // characters, then gets two spaces on the left. A width smaller than the text never cuts it.
    // In a custom pattern digits fill from the right around literals, so 1234 in 00:00 gives
    // 12:34.
    const std::vector<FormatCase> cases = {
        // Plain items and escapes.
        {"{0}", {5}, "5"},
        {"{0}.{1}.{2}", {1, 0, 0}, "1.0.0"},
        {"api/{0}/", {"Login"}, "api/Login/"},
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"{0}{0}", {7}, "77"},
        {"{{0}} is {0}", {3}, "{0} is 3"},
        {"{{{0}}}", {7}, "{7}"},
        {"no items", {}, "no items"},
        {"{0}", {true}, "True"},
        {"{0}", {std::string("text")}, "text"},
        {"{0:N0}", {"strings ignore formats"}, "strings ignore formats"},
        // Thousands separators.
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:N0}", {999}, "999"},
        {"{0:N0}", {1000}, "1,000"},
        {"{0:N0}", {0}, "0"},
        {"{0:N0}", {-1234}, "-1,234"},
        {"{0:N0}", {std::numeric_limits<int64_t>::min()}, "-9,223,372,036,854,775,808"},
        {"{0:N0}", {std::numeric_limits<uint64_t>::max()}, "18,446,744,073,709,551,615"},
        {"{0:N0}", {2.5}, "3"},
        {"{0:N0}", {-2.5}, "-3"},
        {"{0:N2}", {1234.5}, "1,234.50"},
        {"{0:N}", {1234}, "1,234.00"},
        {"{0:N0}\nSCORE\nOPEN", {5000}, "5,000\nSCORE\nOPEN"},
        {"I scored {0:N0} points with {1}.\n",
         {123456, "Quadrop"},
         "I scored 123,456 points with Quadrop.\n"},
        {"{0:N0}/{1:N0}", {1500, 20000}, "1,500/20,000"},
        // Fixed decimals, rounded half away from zero on the runtime's digits.
        {"{0:F1}", {2.25}, "2.3"},
        {"{0:F1}", {0.1f}, "0.1"},
        {"{0:F1}", {-0.05}, "-0.1"},
        {"{0:F2}", {1.005}, "1.01"},
        {"{0:F2}", {3}, "3.00"},
        {"{0:F2}", {-0.001}, "0.00"},
        {"{0:F0}", {999.5}, "1000"},
        {"{0:F2}", {99.999}, "100.00"},
        {"{0:F}", {1.0}, "1.00"},
        {"{0:F3}", {1e20}, "100000000000000000000.000"},
        {"{0:F2}", {std::nan("")}, "NaN"},
        {"{0:F2}", {-std::numeric_limits<double>::infinity()}, "-Infinity"},
        // Zero padding and custom patterns.
        {"{0:00}", {5}, "05"},
        {"{0:00}", {123}, "123"},
        {"{0:000}", {7}, "007"},
        {"{0:00}", {-5}, "-05"},
        {"l-{0:00}", {1}, "l-01"},
        {"{0:00}{1:00}", {3, 12}, "0312"},
        {"{0:00}", {4.6}, "05"},
        {"{0:0.00}", {1.5}, "1.50"},
        {"{0:0.##}", {1.5}, "1.5"},
        {"{0:0.##}", {2.0}, "2"},
        {"{0:#,##0}", {1234567}, "1,234,567"},
        {"{0:#,##0.00}", {1234.5}, "1,234.50"},
        {"{0:#}", {0}, ""},
        {"{0:00:00}", {1234}, "12:34"},
        {"{0:0%}", {0.25}, "25%"},
        {"{0:D3}", {7}, "007"},
        {"{0:D}", {-42}, "-42"},
        {"{0:X}", {255}, "FF"},
        {"{0:x4}", {255}, "00ff"},
        // Alignment.
        {"{0,5}", {42}, "   42"},
        {"{0,-5}|", {"ab"}, "ab   |"},
        {"{0,2}", {"long"}, "long"},
        {"{0,8:N0}", {12345}, "  12,345"},
        {"{0,0:F2}", {1.5}, "1.50"},
        {"Elapsed Time : {0,0:F2} Seconds", {0.125f}, "Elapsed Time : 0.13 Seconds"},
        // General format: float 7, double 15 significant digits.
        {"{0}", {1.5f}, "1.5"},
        {"{0}", {1500.0f}, "1500"},
        {"{0}", {0.1f}, "0.1"},
        {"{0}", {123456789.0f}, "1.234568E+08"},
        {"{0}", {0.1}, "0.1"},
        {"{0}", {1e-5}, "1E-05"},
        {"{0}", {0.0001}, "0.0001"},
        {"{0}", {-0.0}, "0"},
        {"{0}", {1.0 / 3.0}, "0.333333333333333"},
        {"{0:G3}", {3.14159}, "3.14"},
        {"{0:G}", {42}, "42"},
    };
    for (const FormatCase& c : cases) {
        LogCapture capture;
        EXPECT_EQ(Fill(c), c.expected) << "format \"" << c.format << "\"";
        EXPECT_EQ(capture.Count(LogLevel::Warning), 0) << "format \"" << c.format << "\"";
    }
}

TEST(Format, BadItemsStayAsWrittenWithOneWarning) {
    const std::vector<FormatCase> cases = {
        {"{0", {1}, "{0"},       {"value {0} and {", {1}, "value 1 and {"},
        {"{1}", {1}, "{1}"},     {"{0} {3}", {1}, "1 {3}"},
        {"{}", {1}, "{}"},       {"{x}", {1}, "{x}"},
        {"{-1}", {1}, "{-1}"},   {"{0,abc}", {1}, "{0,abc}"},
        {"{0:Q}", {1}, "{0:Q}"}, {"{0:D2}", {1.5}, "{0:D2}"},
        {"a}b", {}, "a}b"},      {"{0{1}", {1, 2}, "{02"},
        {"{0}", {}, "{0}"},
    };
    for (const FormatCase& c : cases) {
        LogCapture capture;
        EXPECT_EQ(Fill(c), c.expected) << "format \"" << c.format << "\"";
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1) << "format \"" << c.format << "\"";
    }
}

TEST(Format, VariadicAndListFormsAgree) {
    EXPECT_EQ(Format("{0} : Lv.{1}", 12, 3), "12 : Lv.3");
    // The braces make one list argument, so this call reaches the list form and not the variadic
    // one.
    EXPECT_EQ(Format("{0} : Lv.{1}", {12, 3}), "12 : Lv.3");
    EXPECT_EQ(Format("plain"), "plain");
    const short s = -3;
    const unsigned char u = 200;
    // The argument's type decides: an unsigned char prints as the number 200, a plain char as its
    // character.
    EXPECT_EQ(Format("{0} {1} {2}", s, u, 'c'), "-3 200 c");
}

TEST(Format, GeneralFormatOfFloats) {
    EXPECT_EQ(FormatGeneral(1500.0, 7), "1500");
    EXPECT_EQ(FormatGeneral(-1.0, 7), "-1");
    // Seven significant digits round 1.2345678 to 1.234568, and the exponent 7 is no longer below
    // the digit count, so scientific form is used. 1500 has exponent 3 and stays plain.
    EXPECT_EQ(FormatGeneral(12345678.0, 7), "1.234568E+07");
    EXPECT_EQ(FormatGeneral(std::numeric_limits<double>::infinity(), 7), "Infinity");
    EXPECT_EQ(FormatValue(FormatArg(1234.5), "N1"), "1,234.5");
}

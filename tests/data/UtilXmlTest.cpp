/*
 * Checks the UtilXml helpers that read, split and write XML attributes, recognise comment nodes
 * and decode UTF-8. The numeric readers share one path: a table of ReadCase entries goes through
 * CheckReader, which runs the returning form and the out form on the same element and compares
 * value, result flag and warnings. The remaining tests call the helpers directly, on a Row or on a
 * document they build themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "data/UtilXml.h"
#include "tests/support/LogCapture.h"

namespace {

// One <Row> element; `attrs` is its attribute text, e.g. R"(a="1")".
class Row {
  public:
    // The text is pasted into the element unescaped, so a caller has to supply valid XML
    // attributes. A parse failure is recorded without ending the test.
    explicit Row(const std::string& attrs) {
        const std::string xml = "<Root><Row " + attrs + "/></Root>";
        EXPECT_TRUE(_doc.load_string(xml.c_str())) << xml;
    }
    pugi::xml_node node() const { return _doc.child("Root").child("Row"); }

  private:
    // Owns the memory behind the node returned above; the Row has to outlive every use of that
    // node.
    pugi::xml_document _doc;
};

// A reader case: the attribute text (nullopt: no attribute), the value read,
// and whether the out form reports a value.
template <class T>
struct ReadCase {
    std::optional<const char*> text;
    T expected;
    bool read;
};

// Plain takes a node and a name and returns the value; Out also takes a reference to fill and
// returns whether a value was read. Both must agree on the value, including the default used on
// failure.
template <class T, class Plain, class Out>
void CheckReader(const std::vector<ReadCase<T>>& cases, Plain plain, Out out) {
    for (const ReadCase<T>& c : cases) {
        const std::string label = c.text ? std::string("\"") + *c.text + "\"" : "missing";
        // When the attribute is to be absent, another one with the value 5 stands in its place, so
        // a reader that ignored the name would be caught.
        Row row(c.text ? std::string("v=\"") + *c.text + "\"" : "other=\"5\"");
        LogCapture log;
        // Starts at zero. For the readers that default to 1, the comparison below therefore also
        // proves that the out form writes the default on failure instead of leaving the variable
        // untouched.
        T value{};
        EXPECT_EQ(out(row.node(), "v", value), c.read) << label;
        EXPECT_EQ(plain(row.node(), "v"), c.expected) << label;
        EXPECT_EQ(value, c.expected) << label;
        // A bad value is reported; a missing one is normal.
        EXPECT_EQ(log.Count(LogLevel::Warning) > 0, c.text && !c.read) << label;
    }
}

TEST(UtilXmlTest, IntegerReaders) {
    // Surrounding blanks and one leading sign are accepted, but the rest must be decimal digits to
    // the end: "12abc" is not read as 12, nor "1.0" as 1. 2147483648 is one past the largest
    // int32_t and gives 0 instead of wrapping round.
    const std::vector<ReadCase<int32_t>> ints = {
        {"42", 42, true},
        {" -7 ", -7, true},
        {"+3", 3, true},
        {"2147483647", 2147483647, true},
        {"-2147483648", std::numeric_limits<int32_t>::min(), true},
        {std::nullopt, 0, false},
        {"", 0, false},
        {"2147483648", 0, false},
        {"1.0", 0, false},
        {"0x10", 0, false},
        {"12abc", 0, false},
        {"+-5", 0, false},
        {"1 2", 0, false},
        {"-", 0, false},
    };
    // The reader is overloaded, so its bare name could not be deduced as a template argument; the
    // lambdas pick one form each.
    CheckReader(
        ints, [](pugi::xml_node n, const char* a) { return UtilXml::GetAttrVal_I(n, a); },
        [](pugi::xml_node n, const char* a, int32_t& v) { return UtilXml::GetAttrVal_I(n, a, v); });

    // The limit sits at the 64-bit maximum, and one more fails. Exponents are refused even when
    // the result would be whole, as in 1e3.
    const std::vector<ReadCase<int64_t>> longs = {
        {"9223372036854775807", std::numeric_limits<int64_t>::max(), true},
        {"-12", -12, true},
        {std::nullopt, 0, false},
        {"9223372036854775808", 0, false},
        {"1e3", 0, false},
    };
    CheckReader(
        longs, [](pugi::xml_node n, const char* a) { return UtilXml::GetAttrVal_L(n, a); },
        [](pugi::xml_node n, const char* a, int64_t& v) { return UtilXml::GetAttrVal_L(n, a, v); });
}

TEST(UtilXmlTest, FloatingReadersDefaultToOne) {
    // Overflow and underflow differ: 1e999 is refused and gives 1, while 1e-400 is read as 0.
    // Infinity must be spelt INF in capitals, and a comma is no decimal point.
    const std::vector<ReadCase<double>> doubles = {
        {"0.25", 0.25, true},
        {"-3", -3.0, true},
        {" 1e3 ", 1000.0, true},
        {".5", 0.5, true},
        {"5.", 5.0, true},
        {"2.5E-1", 0.25, true},
        {"INF", std::numeric_limits<double>::infinity(), true},
        {"-INF", -std::numeric_limits<double>::infinity(), true},
        {"1e-400", 0.0, true},
        {std::nullopt, 1.0, false},
        {"", 1.0, false},
        {"abc", 1.0, false},
        {"1,5", 1.0, false},
        {"inf", 1.0, false},
        {"1e", 1.0, false},
        {"1e999", 1.0, false},
        {"0x1p3", 1.0, false},
    };
    CheckReader(
        doubles, [](pugi::xml_node n, const char* a) { return UtilXml::GetAttrVal_D(n, a); },
        [](pugi::xml_node n, const char* a, double& v) { return UtilXml::GetAttrVal_D(n, a, v); });

    // 1.5 and -0.125 are exact in binary, so the strict equality in CheckReader holds.
    const std::vector<ReadCase<float>> floats = {
        {"1.5", 1.5f, true}, {"-0.125", -0.125f, true}, {std::nullopt, 1.0f, false}, {"x", 1.0f, false}};
    CheckReader(
        floats, [](pugi::xml_node n, const char* a) { return UtilXml::GetAttrVal_F(n, a); },
        [](pugi::xml_node n, const char* a, float& v) { return UtilXml::GetAttrVal_F(n, a, v); });

    // Decimal is narrower than the floating readers: exponents, INF and NaN, which those accept,
    // fall back to 1 here.
    const std::vector<ReadCase<Decimal>> decimals = {
        {"12.75", 12.75, true}, {"-0.5", -0.5, true}, {std::nullopt, 1.0, false},
        {"1e3", 1.0, false},    {"INF", 1.0, false},  {"NaN", 1.0, false},
    };
    CheckReader(
        decimals, [](pugi::xml_node n, const char* a) { return UtilXml::GetAttrVal_Dm(n, a); },
        [](pugi::xml_node n, const char* a, Decimal& v) { return UtilXml::GetAttrVal_Dm(n, a, v); });
}

// NaN compares unequal even to itself, so it cannot go through the equality checks of CheckReader.
TEST(UtilXmlTest, NaNIsReadAsNaN) {
    Row row(R"(v="NaN")");
    EXPECT_TRUE(std::isnan(UtilXml::GetAttrVal_D(row.node(), "v")));
    EXPECT_TRUE(std::isnan(UtilXml::GetAttrVal_F(row.node(), "v")));
}

TEST(UtilXmlTest, StringReaderMatchesTheExactName) {
    // Two names differ in case alone, so a reader that ignored case could return the wrong one.
    Row row(R"(Name="Upper" name="lower" empty="")");
    std::string v = "junk";
    EXPECT_TRUE(UtilXml::GetAttrVal_S(row.node(), "name", v));
    EXPECT_EQ(v, "lower");
    EXPECT_EQ(UtilXml::GetAttrVal_S(row.node(), "Name"), "Upper");
    // An attribute that is present but empty returns true, an absent one false. Both leave "" in
    // the variable, so the return value is the sole way to tell them apart.
    EXPECT_TRUE(UtilXml::GetAttrVal_S(row.node(), "empty", v));
    EXPECT_EQ(v, "");
    v = "junk";
    EXPECT_FALSE(UtilXml::GetAttrVal_S(row.node(), "NAME", v));
    EXPECT_EQ(v, "");
    EXPECT_EQ(UtilXml::GetAttrVal_S(row.node(), ""), "");
    EXPECT_EQ(UtilXml::GetAttrVal_S(pugi::xml_node(), "name"), "") << "a null node has no attributes";
}

TEST(UtilXmlTest, SplitDropsEmptyItemsAndKeepsSpaces) {
    // expected is nullopt when the attribute is absent, and an empty list when it is present but
    // holds no items, as in ",,,".
    struct Case {
        const char* attrs;
        const char* name;
        std::optional<std::vector<std::string>> expected;
    };
    using L = std::vector<std::string>;
    const Case cases[] = {
        {R"(v="a,b,c")", "v", L{"a", "b", "c"}},
        {R"(v="a,,b")", "v", L{"a", "b"}},
        {R"(v=",a,")", "v", L{"a"}},
        {R"(v=",,,")", "v", L{}},
        {R"(v="")", "v", L{}},
        {R"(v=" a , b")", "v", L{" a ", " b"}},
        {R"(v="one")", "v", L{"one"}},
        {R"(v="a,b")", "w", std::nullopt},
        {R"(v="a,b")", "", std::nullopt},
    };
    for (const Case& c : cases) {
        Row row(c.attrs);
        EXPECT_EQ(UtilXml::GetAttrVal_S_Split(row.node(), c.name), c.expected) << c.attrs << " / " << c.name;
    }
}

TEST(UtilXmlTest, SettersWriteInvariantTextThatReadsBack) {
    pugi::xml_document doc;
    pugi::xml_node row = doc.append_child("Root").append_child("Row");
    UtilXml::SetAttr_S(row, "s", "text");
    UtilXml::SetAttr_I(row, "i", -12);
    UtilXml::SetAttr_F(row, "f", 0.1f);
    // One third has no finite decimal form, so the exact comparison further down requires enough
    // digits to be written to restore the same double.
    UtilXml::SetAttr_D(row, "d", 1.0 / 3.0);
    UtilXml::SetAttr_D(row, "inf", -std::numeric_limits<double>::infinity());
    EXPECT_EQ(std::string(row.attribute("i").value()), "-12");
    // The float must be written as a float: widened to double first, 0.1f would show digits beyond
    // 0.1.
    EXPECT_EQ(std::string(row.attribute("f").value()), "0.1");
    EXPECT_EQ(std::string(row.attribute("inf").value()), "-INF");
    EXPECT_EQ(UtilXml::GetAttrVal_S(row, "s"), "text");
    EXPECT_EQ(UtilXml::GetAttrVal_I(row, "i"), -12);
    EXPECT_EQ(UtilXml::GetAttrVal_F(row, "f"), 0.1f);
    EXPECT_EQ(UtilXml::GetAttrVal_D(row, "d"), 1.0 / 3.0);
    EXPECT_EQ(UtilXml::GetAttrVal_D(row, "inf"), -std::numeric_limits<double>::infinity());

    // Setting again replaces the value instead of adding a second attribute.
    pugi::xml_attribute a = UtilXml::SetAttr_I(row, "i", 5);
    // The setter returns a handle to the attribute it wrote, so the new value can be read through
    // it.
    EXPECT_EQ(a.as_int(), 5);
    int count = 0;
    // Adds 1 for each attribute named i; a lookup by name would find the first and hide a
    // duplicate.
    for (pugi::xml_attribute x : row.attributes()) count += std::string(x.name()) == "i";
    EXPECT_EQ(count, 1);

    // Attributes belong to elements, so the call has to return an empty handle, which converts to
    // false.
    EXPECT_FALSE(UtilXml::SetAttr_S(doc, "x", "y")) << "the document node is no element";
}

TEST(UtilXmlTest, CommentNodes) {
    pugi::xml_document doc;
    // pugixml leaves comments out by default. Without parse_comments the first child would be Row,
    // and the checks below would fail.
    ASSERT_TRUE(
        doc.load_string("<Root><!-- note --><Row/></Root>", pugi::parse_default | pugi::parse_comments));
    pugi::xml_node first = doc.child("Root").first_child();
    EXPECT_TRUE(UtilXml::IsComment(first));
    EXPECT_FALSE(UtilXml::IsComment(first.next_sibling()));
    EXPECT_FALSE(UtilXml::IsComment(pugi::xml_node()));
}

TEST(UtilXmlTest, Utf8Decoding) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::string utf8;
        std::u16string utf16;
    };
    // Each ill-formed piece becomes one U+FFFD. E2 82 is the valid start of a longer sequence and
    // is replaced as a whole, giving one; C0 can never start a sequence, and ED may not be
    // followed by A0, so those bytes are replaced singly, giving two and three. The split literal
    // keeps the b from being taken as another hex digit of the escape before it.
    const Case cases[] = {
        {{'a', 'b'}, "ab", u"ab"},
        {{0xC3, 0xA9}, "\xC3\xA9", u"\u00E9"},
        {{0xED, 0x95, 0x9C}, "\xED\x95\x9C", u"\uD55C"},
        {{0xF0, 0x9F, 0x98, 0x80}, "\xF0\x9F\x98\x80", u"\U0001F600"},
        // Malformed: a lone continuation byte, a truncated sequence, an overlong form, a surrogate.
        {{'a', 0x80, 'b'},
         "a\xEF\xBF\xBD"
         "b",
         u"a\uFFFDb"},
        {{0xE2, 0x82}, "\xEF\xBF\xBD", u"\uFFFD"},
        {{0xC0, 0xAF}, "\xEF\xBF\xBD\xEF\xBF\xBD", u"\uFFFD\uFFFD"},
        {{0xED, 0xA0, 0x80}, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", u"\uFFFD\uFFFD\uFFFD"},
        {{}, "", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UtilXml::ByteArrayToUtf8String(c.bytes), c.utf8);
        EXPECT_EQ(UtilXml::Utf8ToUnicodeString(std::string(c.bytes.begin(), c.bytes.end())), c.utf16);
    }
}

}  // namespace

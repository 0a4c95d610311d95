#include "shell/Utility.h"

#include <gtest/gtest.h>

using namespace kavro;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(Conversion, NumValReadsOnlyTheLeadingNumber)
{
    struct Case { const char* text; double value; };
    const Case cases[] = {
        {"1,234", 1234},  {"-1,500", -1500}, {"１２３", 0},      {"3 円", 3},
        {"1e5", 15},      {"12-3", 12},      {"1.2.3", 1.2},     {".5", 0.5},
        {"-.5", -0.5},    {"5.", 5},         {".", 0},           {"-", 0},
        {"", 0},          {"abc", 0},        {"007", 7},         {"¥1,234円", 1234},
        {"ｱ12", 12},      {"--5", 0},        {"1２3", 13},       {"12345678901", 12345678901.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(NumVal(q(c.text)), c.value) << c.text;
}

TEST(Conversion, NumTextAndDigitTextFilters)
{
    struct Case { const char* text; const char* num; const char* digits; };
    const Case cases[] = {
        {"", "0", "0"},           {".", "0", "0"},           {"-", "-", "0"},
        {"1,234円", "1234", "1234"}, {"12-3", "12-3", "123"}, {"〒123-4567", "123-4567", "1234567"},
        {"abc", "0", "0"},        {"１２", "0", "0"},         {"-1.5", "-1.5", "15"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumText(q(c.text)), q(c.num)) << c.text;
        EXPECT_EQ(DigitText(q(c.text)), q(c.digits)) << c.text;
    }
}

TEST(Conversion, HasValue)
{
    EXPECT_FALSE(HasValue(Value()));
    EXPECT_FALSE(HasValue(Value(QString())));
    EXPECT_FALSE(HasValue(Value("   ")));
    EXPECT_FALSE(HasValue(QStringLiteral("  ")));
    EXPECT_TRUE(HasValue(QStringLiteral("0")));
    EXPECT_TRUE(HasValue(Value(0)));
    EXPECT_TRUE(HasValue(QStringLiteral(" a ")));
    // Only half-width blanks are removed.
    EXPECT_TRUE(HasValue(q("　")));
}

TEST(Conversion, TrimStr)
{
    struct Case { double v; const char* text; };
    const Case cases[] = {
        {0, "0"},           {0.5, ".5"},           {-0.5, "-.5"},   {-3, "-3"},
        {1234567, "1234567"}, {0.1 + 0.2, ".3"},   {12.25, "12.25"}, {1e15, "1000000000000000"},
        {-0.0, "0"},        {0.0001, ".0001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrimStr(c.v), q(c.text)) << c.v;
    EXPECT_EQ(TrimStr(std::int64_t{-2147483648LL}), q("-2147483648"));
    EXPECT_EQ(TrimStr(Currency::fromRaw(5000)), q(".5"));
    EXPECT_EQ(TrimStr(Currency::fromRaw(-5000)), q("-.5"));
    EXPECT_EQ(TrimStr(Currency::fromYen(1500)), q("1500"));
}

TEST(Conversion, FormatNumberCodes)
{
    struct Case { double v; const char* format; const char* text; };
    const Case cases[] = {
        {0, "#,###", ""},             {0, "#,##0", "0"},              {1234567, "#,##0", "1,234,567"},
        {-1234, "#,##0", "-1,234"},   {7, "0000", "0007"},            {12345, "0000", "12345"},
        {2.5, "0", "3"},              {-2.5, "0", "-3"},              {2.45, "0.0", "2.5"},
        {2.675, "0.00", "2.68"},      {-0.4, "0", "0"},               {1500, "#,##0\"円\"", "1,500円"},
        {1500, "#,##0円", "1,500円"}, {1.5, "0.0#", "1.5"},            {1.555, "0.0#", "1.56"},
        {0.5, "#.##", ".5"},          {1234567, "000-0000", "123-4567"}, {0.25, "0%", "25%"},
        {-5, "#,##0;(#,##0)", "(5)"}, {0, "#,##0;-#,##0;\"-\"", "-"},  {999.5, "#,##0", "1,000"},
        {12, "", "12"},               {0.5, "", "0.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.v, q(c.format)), q(c.text)) << c.v << " " << c.format;
    // Currency is formatted from its exact decimals.
    EXPECT_EQ(FormatNumber(Currency::fromRaw(12345), q("#,##0.0")), q("1.2"));
    EXPECT_EQ(FormatNumber(Currency::fromRaw(12355), q("#,##0.00")), q("1.24"));
    EXPECT_EQ(FormatNumber(Currency::fromYen(-1234567), q("#,##0")), q("-1,234,567"));
}

TEST(Conversion, FormatRightAlignsToTheFormatWidth)
{
    struct Case { double v; const char* format; const char* text; };
    const Case cases[] = {
        {12, "#,##0", "   12"},  {1234, "#,##0", "1,234"}, {123456, "#,##0", "3,456"},
        {0, "#,###", "     "},   {5, "0000000000", "0000000005"},
        // A format longer than the text plus 20 gives just 20 blanks before it.
        {7, "#########################0", "                    7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatRight(c.v, q(c.format)), q(c.text)) << c.v << " " << c.format;
    EXPECT_EQ(FormatRight(Currency::fromYen(98765), q("##,##0")), q("98,765"));
}

TEST(Conversion, PadRightCountsCharacters)
{
    struct Case { const char* text; int n; const char* out; };
    const Case cases[] = {
        {"ABC", 5, "ABC  "}, {"ABCDEFG", 5, "ABCDE"}, {"山田", 3, "山田 "}, {"", 2, "  "}, {"AB", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PadRight(q(c.text), c.n), q(c.out)) << c.text;
}

TEST(Conversion, ToIntAndToLng)
{
    struct Case { const char* text; int i16; long long i32; };
    const Case cases[] = {
        {"2.5", 2, 2},         {"3.5", 4, 4},          {"-2.5", -2, -2},     {"2.51", 3, 3},
        {"", 0, 0},            {"abc", 0, 0},          {"1,234", 1234, 1234}, {" 42 ", 42, 42},
        {"0", 0, 0},           {"-0.4", 0, 0},
        // The strict conversion refuses these; NumVal's reading is used, a half to even.
        {"12a", 12, 12},       {"1.2.3", 1, 1},        {"12-3", 12, 12},     {"1２", 1, 1},
        {"2.5円", 2, 2},       {"1e5", 15, 15},
        // Beyond the type's range: no number of the type, never its end.
        {"40000", 0, 40000}, {"-40000", 0, -40000},
        {"99999999999", 0, 0}, {"-99999999999", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToInt(q(c.text)), c.i16) << c.text;
        EXPECT_EQ(ToLng(q(c.text)), c.i32) << c.text;
    }
}

TEST(Conversion, CheckedConversionsRefuseWhatDoesNotFit)
{
    struct Case { const char* text; std::optional<std::int16_t> i16; std::optional<std::int32_t> i32; };
    const Case cases[] = {
        {"32767", 32767, 32767},          {"32768", std::nullopt, 32768},   {"-32768", -32768, -32768},
        {"-32769", std::nullopt, -32769}, {"32767.4", 32767, 32767},       {"32767.5", std::nullopt, 32768},
        {"2147483647", std::nullopt, 2147483647}, {"2147483648", std::nullopt, std::nullopt},
        {"-2147483648", std::nullopt, INT32_MIN}, {"12345678901234567890", std::nullopt, std::nullopt},
        {"", 0, 0},                       {"abc", 0, 0},                    {"12-3", 12, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToIntChecked(q(c.text)), c.i16) << c.text;
        EXPECT_EQ(ToLngChecked(q(c.text)), c.i32) << c.text;
    }

    // Money: exact to the last digit up to either end of the range.
    struct CurCase { const char* text; std::optional<std::int64_t> raw; };
    const CurCase money[] = {
        {"922,337,203,685,477.5807", INT64_MAX},   {"-922337203685477.5808", INT64_MIN},
        {"922337203685477.5808", std::nullopt},    {"-922337203685477.5809", std::nullopt},
        {"12345678901234567890", std::nullopt},    {"-12345678901234567890", std::nullopt},
        {"123456789012345", 1234567890123450000},  {"999999999999999", std::nullopt},
        {"922337203685477.5807-1", INT64_MAX},     // the number NumVal reads
        {"", 0}, {"abc", 0}, {"-0", 0},
    };
    for (const CurCase& c : money) {
        const std::optional<Currency> v = ToCurChecked(q(c.text));
        ASSERT_EQ(v.has_value(), c.raw.has_value()) << c.text;
        if (v) EXPECT_EQ(v->raw(), *c.raw) << c.text;
        EXPECT_EQ(ToCur(q(c.text)).raw(), c.raw.value_or(0)) << c.text;
    }
}

TEST(Conversion, TextWithoutAnyDigit)
{
    struct Case { const char* text; bool noDigit; };
    const Case cases[] = {
        {"abc", true}, {"-", true}, {".", true}, {"'; DROP", true}, {"１２３", true}, {"*", true},
        {"", false},   {"   ", false}, {"0", false}, {"-0", false}, {"1,000円", false}, {"*5", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HasNoDigit(q(c.text)), c.noDigit) << c.text;
}

TEST(Conversion, ToCur)
{
    struct Case { const char* text; std::int64_t raw; };
    const Case cases[] = {
        {"1,234.5", 12345000}, {"", 0},           {"0.00", 0},          {"abc", 0},
        {"-1,500円", -15000000}, {"0.12345", 1234}, {"0.00005", 0},       {".5", 5000},
        // Refused by the strict conversion: NumVal's reading.
        {"1.2.3", 12000},      {"12-3", 120000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToCur(q(c.text)).raw(), c.raw) << c.text;
    EXPECT_EQ(ToCur(q("9999999999999999999999")).raw(), 0);  // beyond the range: no amount, never its end
}

TEST(Conversion, LeftByteCountsShiftJisBytes)
{
    struct Case { const char* text; int n; const char* out; };
    const Case cases[] = {
        {"ABCDE", 3, "ABC"},  {"ABCDE", 0, ""},   {"ｱｲｳｴｵ", 3, "ｱｲｳ"},  {"山田太郎", 4, "山田"},
        {"山田太郎", 5, "山田"}, {"A山", 2, "A"},  {"AB", 10, "AB"},    {"ｶﾞｽ", 2, "ｶﾞ"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeftByte(q(c.text), c.n), q(c.out)) << c.text << " " << c.n;
}

TEST(Conversion, FieldValueByType)
{
    EXPECT_EQ(FieldValue(FieldType::Text, 10, QString()).toString(), q(" "));
    EXPECT_EQ(FieldValue(FieldType::Text, 10, q("あいうえおかきくけこさし")).toString(), q("あいうえお"));
    EXPECT_EQ(FieldValue(FieldType::Text, 0, q("あいうえおかきくけこさし")).toString(), q("あいうえおかきくけこさし"));
    // A cut that keeps nothing still stores one blank.
    EXPECT_EQ(FieldValue(FieldType::Text, 1, q("山")).toString(), q(" "));
    EXPECT_EQ(FieldValue(FieldType::Memo, 2, q("")).toString(), q(" "));
    EXPECT_EQ(FieldValue(FieldType::Memo, 2, q("長いメモ")).toString(), q("長いメモ"));
    EXPECT_EQ(FieldValue(FieldType::Currency, 0, q("1,234.5")).toCurrency().raw(), 12345000);
    EXPECT_EQ(FieldValue(FieldType::Long, 0, q("1,234")).toInt64(), 1234);
    EXPECT_EQ(FieldValue(FieldType::Integer, 0, q("40000")).toInt64(), 0);
    EXPECT_EQ(FieldValue(FieldType::Date, 0, q("2011/03/25")).toDate(), QDate(2011, 3, 25));
    EXPECT_TRUE(FieldValue(FieldType::Date, 0, q("2011/02/30")).isNull());
    EXPECT_TRUE(FieldValue(FieldType::Date, 0, q("abc")).isNull());
    EXPECT_EQ(FieldValue(FieldType::Boolean, 0, q("True")).toInt64(), 1);
    EXPECT_EQ(FieldValue(FieldType::Boolean, 0, q("-1")).toInt64(), 1);
    EXPECT_EQ(FieldValue(FieldType::Boolean, 0, q("0")).toInt64(), 0);
    EXPECT_TRUE(FieldValue(FieldType::Boolean, 0, q("?")).isNull());
    EXPECT_TRUE(FieldValue(static_cast<FieldType>(7), 0, q("1")).isNull());
}

TEST(Conversion, CheckedWholeRefusesWhatWouldWrapOrMislead)
{
    struct Case { const char* text; std::int64_t min, max; std::optional<std::int64_t> out; };
    const Case cases[] = {
        {"123", 0, 32767, 123},           {"1,234", 0, 32767, 1234},     {"12-3", 0, 32767, std::nullopt},
        {"1.2.3", 0, 32767, std::nullopt}, {"1.5", 0, 32767, std::nullopt}, {"2.0", 0, 32767, 2},
        {"32768", -32768, 32767, std::nullopt}, {"-32768", -32768, 32767, -32768},
        {"-1", 0, 99, std::nullopt},      {"", 0, 99, 0},                {"abc", 0, 99, 0},
        {"99999999999", INT32_MIN, INT32_MAX, std::nullopt}, {"2147483647", INT32_MIN, INT32_MAX, 2147483647},
        {"12a", 0, 99, 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckedWhole(q(c.text), c.min, c.max), c.out) << c.text;
    EXPECT_EQ(CheckedInteger(q("40000")), std::nullopt);
    EXPECT_EQ(CheckedLong(q("40000")), 40000);
}

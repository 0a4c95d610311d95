#include "shell/Calculator.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace kavro;

namespace {

struct EvalCase {
    const char* expr;
    std::optional<double> expected;
};

}  // namespace

TEST(CalculatorTest, ArithmeticAsTheScriptEvaluatorGaveIt)
{
    const EvalCase cases[] = {
        {"1+2", 3},
        {"12*3", 36},
        {"10/3", 10.0 / 3},
        {"7/2", 3.5},
        {"1234567*1000", 1234567000.0},
        {"-5", -5},
        {"+5", 5},
        {"--5", 5},
        {"2-3-4", -5},               // left to right
        {"2*3+4*5", 26},
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"((1))", 1},
        {"2^10", 1024},
        {"2^3^2", 64},               // ^ is left-associative
        {"-2^2", -4},                // ^ binds tighter than the sign
        {"2^-1", 0.5},
        {"2*-3", -6},
        {"7\\2", 3},
        {"-7\\2", -3},               // toward zero
        {"2.5\\1", 2},               // operands rounded half to even
        {"3.5\\1", 4},
        {"7\\2.5", 3},               // 2.5 rounds to 2
        {"10\\3*2", 1},              // * before \: 10 \ 6
        {"7 Mod 3", 1},
        {"-7 mod 3", -1},            // the dividend's sign
        {"7 MOD -3", 1},
        {"5.5 Mod 2", 0},            // 6 Mod 2
        {"10 Mod 3 \\ 2", 0},        // \ before Mod: 10 Mod 1
        {"1 + 10 Mod 4", 3},         // Mod before +
        {" 1.5 + .5 ", 2},
        {"1.5e3", 1500},
        {"0.1+0.2", 0.1 + 0.2},
        // errors
        {"1/0", std::nullopt},
        {"0/0", std::nullopt},
        {"5\\0", std::nullopt},
        {"5\\0.4", std::nullopt},    // the divisor rounds to 0
        {"5 Mod 0", std::nullopt},
        {"0^-1", std::nullopt},
        {"(-8)^(1/3)", std::nullopt},
        {"10^400", std::nullopt},
        {"3000000000\\2", std::nullopt},  // beyond a 32-bit integer
        {"", std::nullopt},
        {"1+", std::nullopt},
        {"(1+2", std::nullopt},
        {"1+2)", std::nullopt},
        {"1 2", std::nullopt},
        {"5x", std::nullopt},
        {"1,000+1", std::nullopt},
        {"１＋２", std::nullopt},
        {"Mod 3", std::nullopt},
        {"7 Modulo 3", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> v = EvaluateArithmetic(QString::fromUtf8(c.expr));
        ASSERT_EQ(v.has_value(), c.expected.has_value()) << c.expr;
        if (v) EXPECT_DOUBLE_EQ(*v, *c.expected) << c.expr;
    }
}

TEST(CalculatorTest, CodeIsNeverRun)
{
    // Texts a script evaluator would run or look up are no arithmetic here.
    const char* code[] = {
        "CreateObject(\"WScript.Shell\").Run(\"calc\")",
        "Eval(\"1+1\")",
        "x",
        "1+x",
        "Now",
        "Len(\"abc\")",
        "1 : MsgBox 1",
        "\"1\"+\"2\"",
        "1 & 2",
        "1=1",
        "&H10",
        "Execute(\"x=1\")",
    };
    for (const char* c : code) {
        EXPECT_FALSE(EvaluateArithmetic(QString::fromUtf8(c)).has_value()) << c;
        QString e = QString::fromUtf8(c);
        EXPECT_EQ(dentaku(e), Currency()) << c;
    }
}

TEST(CalculatorTest, DentakuTakesTheLastLine)
{
    QString e = QStringLiteral("  1+2\r\n 3*4 ");
    EXPECT_EQ(dentaku(e), Currency::fromYen(12));
    EXPECT_EQ(e, "3*4");
    e = QStringLiteral("1+2\n5");
    EXPECT_EQ(dentaku(e), Currency::fromYen(5));
    e = QStringLiteral("1+2\n");  // a final line break leaves an empty last line
    EXPECT_EQ(dentaku(e), Currency());
    e = QStringLiteral("");
    EXPECT_EQ(dentaku(e), Currency());
    e = QStringLiteral("10/3");
    EXPECT_EQ(dentaku(e), Currency::fromRaw(33333));  // four decimals, half to even
    e = QStringLiteral("2/3");
    EXPECT_EQ(dentaku(e), Currency::fromRaw(6667));
    e = QStringLiteral("1000000000000000*1000");  // beyond the money range
    EXPECT_EQ(dentaku(e), Currency());
}

TEST(CalculatorTest, MemoAnswersAndFormats)
{
    struct Case {
        const char* memo;
        int decimals;
        const char* shown;
    };
    const Case cases[] = {
        {"12*3", 1, "36.0"},
        {"12*3", 0, "36"},
        {"10/3", 2, "3.33"},
        {"1234567*1000", 1, "1,234,567,000.0"},
        {"-5", 1, "-5.0"},
        {"100", 1, "0.0"},
        {"", 1, "0.0"},
        {"1+2\n5", 1, "5.0"},
        {"2^10", 1, "0.0"},          // none of the four operator characters
        {"2^10+0", 1, "1,024.0"},
        {"1/0", 1, "0.0"},
        {"abc+1", 3, "0.000"},
        {"12*3", -1, ""},            // no decimals selected
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatAnswerText(MemoAnswer(QString::fromUtf8(c.memo)), c.decimals), QString::fromUtf8(c.shown))
            << c.memo;
}

TEST(CalculatorTest, ChangingDecimalsReformatsTheShownValue)
{
    EXPECT_EQ(ReformatAnswer(QStringLiteral("36.0"), 0), "36");
    EXPECT_EQ(ReformatAnswer(QStringLiteral("3.33"), 3), "3.330");  // not 3.333
    EXPECT_EQ(ReformatAnswer(QStringLiteral("1,234,567,000.0"), 2), "1,234,567,000.00");
    EXPECT_EQ(ReformatAnswer(QStringLiteral("-5.0"), 0), "-5");
    EXPECT_EQ(ReformatAnswer(QStringLiteral(""), 2), "");
    EXPECT_EQ(ReformatAnswer(QStringLiteral("  "), 2), "  ");
}

TEST(CalculatorTest, ExactUpToTheEndOfTheMoneyRangeAndZeroBeyond)
{
    struct Case {
        const char* expr;
        std::int64_t raw;
    };
    const Case cases[] = {
        {"922337203685477.5807+0", INT64_MAX},
        {"-922337203685477.5808*1", INT64_MIN},
        {"900000000000000+22337203685477.5807", INT64_MAX},
        {"2767011611056432.7421/3", INT64_MAX},            // exactly the end, through a division
        {"920000000000000*1", 9200000000000000000},        // inside the range, beyond what a double keeps
        {"123456789012345.6789+0", 1234567890123456789},
        {"99999999999999.99*9-0.9", 8999999999999990100},
        {"(1/3)*3", 10000},
        {"2^0.5*1", 14142},                                 // a fractional power goes through a double
        {"922337203685477.5807+0.0001", 0},                // one ten-thousandth beyond
        {"-922337203685477.5808-0.0001", 0},
        {"922337203685477.58075+0", 0},                    // rounds past the end
        {"10^20+0", 0},
        {"1e30/1e10", 0},
    };
    for (const auto& c : cases) {
        QString e = QString::fromUtf8(c.expr);
        EXPECT_EQ(dentaku(e).raw(), c.raw) << c.expr;
    }
    EXPECT_EQ(FormatAnswerText(MemoAnswer(QStringLiteral("922337203685477.5807+0")), 3), "922,337,203,685,477.581");
    EXPECT_EQ(FormatAnswerText(MemoAnswer(QStringLiteral("920000000000000*1")), 1), "920,000,000,000,000.0");
    // The shown answer is read digit for digit when the decimals change.
    EXPECT_EQ(ReformatAnswer(QStringLiteral("922,337,203,685,477.580"), 0), "922,337,203,685,478");
    EXPECT_EQ(ReformatAnswer(QStringLiteral("920,000,000,000,000.0"), 3), "920,000,000,000,000.000");
    EXPECT_EQ(ReformatAnswer(QStringLiteral("922,337,203,685,477.581"), 2), "0.00");  // the shown value lies beyond
}

// The field forms of the records and the checks that keep a record at 120 bytes.
#include "billing/DebitRecords.h"

#include <gtest/gtest.h>

using namespace kavro;

// Checks the text forms that go into fixed-width debit records, first the helpers alone, then a
// consignor row, then whole debit lines. Each helper is compared with text spelled out by hand:
// the zero-filling, left and right forms cut what is too long, while Digits only fills. The
// consignor forms rest on the same cutting and filling, with widths that differ between bank and
// post office. A debit line goes through CheckDebitLine first, and only one without faults is
// built into a record and measured.
TEST(DebitForms, FieldFormsCutAndFill)
{
    struct Case { QString got, want; };
    const Case cases[] = {
        {ZeroFilledText(QStringLiteral("1234567"), 10), QStringLiteral("0001234567")},
        {ZeroFilledText(QStringLiteral("123456789012"), 10), QStringLiteral("3456789012")},  // twelve keep their last ten
        {ZeroFilledText(QStringLiteral(" 12 "), 4), QStringLiteral("0012")},
        {LeftText(QStringLiteral(" ｱｵｲ "), 6), QStringLiteral("ｱｵｲ   ")},
        {LeftText(QStringLiteral("ABCDEFG"), 3), QStringLiteral("ABC")},
        {RightText(QStringLiteral("ｱｵｲ"), 15), QString(12, u' ') + QStringLiteral("ｱｵｲ")},
        {RightText(QStringLiteral("ABCDEFG"), 3), QStringLiteral("EFG")},
        {Digits(12, 3), QStringLiteral("012")},
        {Digits(12345, 3), QStringLiteral("12345")},  // never cut
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// One row is put into both layouts, because the same column takes another width or side in each.
// The twelve-digit consignor code keeps its last ten digits for the bank and its last eight for
// the post office, and the bank name is filled from the left for one and from the right for the
// other.
TEST(DebitForms, ConsignorInItsFileForms)
{
    ConsignorRecord c;
    c.itakuCode = QStringLiteral("123456789012");
    c.itakusya = QStringLiteral("ｶﾞｽ ｼｮｳｶｲ");
    c.bankCode = QStringLiteral("12345");
    c.bkName = QStringLiteral("ｱｵｲ");
    c.stnCode = QStringLiteral("1234");
    c.stnName = QStringLiteral("ﾎﾝﾃﾝ");
    c.syurui = QStringLiteral(" 12 ");
    c.kozaNo = QStringLiteral("123456789");
    QStringList bad;
    const ConsignorForms bank = ConsignorFileForms(c, DebitKind::Bank, &bad);
    EXPECT_TRUE(bad.isEmpty());
    EXPECT_EQ(bank.itakuCode, QStringLiteral("3456789012"));
    // The small ｮ comes out as a full-size ﾖ, and nine characters plus 31 blanks make a field of
    // 40.
    EXPECT_EQ(bank.itakusya, QStringLiteral("ｶﾞｽ ｼﾖｳｶｲ") + QString(31, u' '));
    EXPECT_EQ(bank.bankCode, QStringLiteral("2345"));
    EXPECT_EQ(bank.bkName, QString(12, u' ') + QStringLiteral("ｱｵｲ"));
    EXPECT_EQ(bank.stnCode, QStringLiteral("234"));
    EXPECT_EQ(bank.stnName, QString(11, u' ') + QStringLiteral("ﾎﾝﾃﾝ"));
    EXPECT_EQ(bank.syurui, QStringLiteral("2"));  // the last character
    EXPECT_EQ(bank.kozaNo, QStringLiteral("3456789"));
    const ConsignorForms post = ConsignorFileForms(c, DebitKind::Post, &bad);
    EXPECT_EQ(post.itakuCode, QStringLiteral("56789012"));
    EXPECT_EQ(post.bkName, QStringLiteral("ｱｵｲ") + QString(12, u' '));
    EXPECT_EQ(post.kozaNo, QStringLiteral("456789"));

    // An empty account kind must still fill its one column, so it becomes a blank. Names in kanji
    // have no form in the file and are reported in bad by their Japanese labels, consignor name
    // before branch name.
    c.syurui.clear();
    c.itakusya = QStringLiteral("山田ガス");
    c.stnName = QStringLiteral("本店");
    EXPECT_EQ(ConsignorFileForms(c, DebitKind::Bank, &bad).syurui, QStringLiteral(" "));
    EXPECT_EQ(bad, (QStringList{QStringLiteral("委託者名"), QStringLiteral("支店名")}));
}

TEST(DebitForms, LinesThatWouldBreakTheLayout)
{
    using F = LineFault;
    // The faults are compared as an ordered list, so the last row also fixes that account comes
    // before kana and kana before amount.
    struct Case { DebitKind kind; std::int64_t bnk, stn, kind1; const char* koza; const char* kana; std::int64_t yen;
                  std::vector<LineFault> faults; };
    const auto B = DebitKind::Bank, P = DebitKind::Post;
    const Case cases[] = {
        {B, 1, 999, 9, "1234567", "ﾔﾏﾀﾞ", 1, {}},
        {B, 1, 1, 1, "0001234567", "ﾔﾏﾀﾞ", 9'999'999'999LL, {}},  // leading zeros are no digits of the number
        {B, 1, 1, 1, "12345678", "ﾔﾏﾀﾞ", 1, {F::Account}},
        {P, 9900, 1, 1, "12345678", "ﾔﾏﾀﾞ", 1, {}},  // the post office's eighth digit is not sent
        {P, 9900, 1, 1, "123456789", "ﾔﾏﾀﾞ", 1, {F::Account}},
        {B, 1, 1, 1, "123-456", "ﾔﾏﾀﾞ", 1, {F::Account}},
        {B, 1, 1, 1, "", "ﾔﾏﾀﾞ", 1, {F::Account}},
        {B, 1, 1, 1, "１２３", "ﾔﾏﾀﾞ", 1, {}},  // full-width digits are digits
        {B, 1, 1, 1, "1", "山田", 1, {F::Kana}},
        {B, 1, 1, 1, "1", "ﾔﾏﾀﾞ･ﾀﾛｳ", 1, {F::Kana}},
        {B, 10000, 1, 1, "1", "ｱ", 1, {F::Codes}},
        {B, 1, 1000, 1, "1", "ｱ", 1, {F::Codes}},
        {P, 9900, 12345, 99, "1", "ｱ", 1, {}},  // the post office takes three of the branch's digits, no kind
        {B, 1, -1, 1, "1", "ｱ", 1, {F::Codes}},
        {B, 1, 1, 10, "1", "ｱ", 1, {F::Codes}},
        {B, 1, 1, 1, "1", "ｱ", 10'000'000'000LL, {F::Amount}},
        {B, 1, 1, 1, "x", "様", 0, {F::Account, F::Kana, F::Amount}},
    };
    for (const Case& c : cases) {
        DebitLine l;
        l.deal = 1;
        l.bnk = c.bnk;
        l.stn = c.stn;
        l.kind = c.kind1;
        l.koza = QString::fromUtf8(c.koza);
        l.kana = QString::fromUtf8(c.kana);
        l.yen = c.yen;
        EXPECT_EQ(CheckDebitLine(l, c.kind), c.faults) << c.koza << " " << c.kana << " " << c.stn;
        // A line with faults is not built, since its fields may not fit their columns.
        if (c.faults.empty()) EXPECT_EQ(DataRecord(c.kind, l, QStringLiteral("ｱｵｲ")).size(), 120);
    }
}

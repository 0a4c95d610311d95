// The totals sheet and both transfer statements: the cells of every page on
// the real templates, and the printed PDFs read back.
#include "DebitFixture.h"

#include "output/EX.h"
#include "output/LibreOffice.h"

#include <QRegularExpression>

using namespace kavro;
using namespace kavro::test;

namespace {

struct Sheets : DebitSheetsFixture {
    // n accounts of the bank (or the post office) owing 1,000 + code yen each
    // in December 2026, one customer an account, in code order. A post-office
    // number ends in a digit the file does not send, so it is code & "0".
    void accounts(int n, int bnk = 1)
    {
        for (int c = 1; c <= n; ++c) {
            deal(c, 1, c, QStringLiteral("ｶﾅ%1").arg(c), bnk, 12, 1, QString::number(bnk == PostOfficeCode ? c * 10 : c));
            owes(c, 2026, 12, 1000 + c);
        }
    }
    std::int64_t sumOwed(int n) { return n * 1000LL + n * (n + 1) / 2; }
};

}  // namespace

TEST_F(Sheets, TotalsSheetsOfBothFiles)
{
    disk->sheets.PrintBankFDGokei(QStringLiteral("0001234567"), QStringLiteral("ｶﾌﾞｼｷｶﾞｲｼﾔ") + QString(30, u' '), 125, Yen(1234567));
    disk->sheets.PrintYubinFDGokei(QStringLiteral("01234567"), QStringLiteral("ｶﾞｽ"), 0, Yen(0), QStringLiteral("2004/01/27"));
    disk->sheets.PrintYubinFDGokei(QStringLiteral("01234567"), QStringLiteral("ｶﾞｽ"), 3, Yen(8401), QString());
    ASSERT_EQ(out.jobs.size(), 3u);
    for (const auto& j : out.jobs) EXPECT_EQ(j.pages.size(), 1u);
    Workbook& bank = page(0, 0);
    EXPECT_EQ(bank.cellText(QStringLiteral("A2")), QStringLiteral("自払ＦＤ合計表"));
    EXPECT_EQ(bank.cellText(QStringLiteral("I5")), QStringLiteral("0001234567"));  // text: the zeros stay
    EXPECT_FALSE(bank.cellIsNumber(QStringLiteral("I5")));
    EXPECT_EQ(bank.cellText(QStringLiteral("I6")), QStringLiteral("ｶﾌﾞｼｷｶﾞｲｼﾔ") + QString(30, u' '));
    EXPECT_EQ(bank.cellText(QStringLiteral("I7")), QStringLiteral("125件"));
    EXPECT_EQ(bank.cellText(QStringLiteral("I8")), QStringLiteral("1,234,567円"));
    for (const char* c : {"C9", "H9", "I9"}) EXPECT_EQ(bank.cellText(QString::fromLatin1(c)), QString()) << c;
    Workbook& post = page(1, 0);
    EXPECT_EQ(post.cellText(QStringLiteral("A2")), QStringLiteral("ゆうちょ銀行ＦＤ合計表"));
    EXPECT_EQ(post.cellText(QStringLiteral("I8")), QStringLiteral("0円"));
    EXPECT_EQ(post.cellText(QStringLiteral("C9")), QStringLiteral("再振替日"));
    EXPECT_EQ(post.cellText(QStringLiteral("I9")), QStringLiteral("2004/01/27"));
    EXPECT_EQ(page(2, 0).cellText(QStringLiteral("I9")), QString());
    EXPECT_EQ(printerAsked, 3);
}

TEST_F(Sheets, TheWriterPrintsItsTotalsSheet)
{
    standardBank();
    accounts(3);
    makeBank(boxes(2026, 12, QStringLiteral("2026/12/25")));
    ASSERT_EQ(out.jobs.size(), 1u);
    EXPECT_EQ(page(0, 0).cellText(QStringLiteral("I5")), QStringLiteral("0001234567"));
    EXPECT_EQ(page(0, 0).cellText(QStringLiteral("I7")), QStringLiteral("3件"));
    EXPECT_EQ(page(0, 0).cellText(QStringLiteral("I8")), QStringLiteral("3,006円"));
    // The closing messages follow the sheet.
    EXPECT_EQ(dialogs.alerts(), (QStringList{QStringLiteral("件数：3\n金額：3006"), QStringLiteral("銀行ディスク作成、完了しました。")}));
}

TEST_F(Sheets, BankStatementPagesAndTotals)
{
    standardBank();
    accounts(43);
    disk->sheets.PrintBankMeisai(boxes(2026, 12, QString()));
    ASSERT_EQ(out.jobs.size(), 1u);
    ASSERT_EQ(out.jobs[0].pages.size(), 2u);
    Workbook& p1 = page(0, 0);
    Workbook& p2 = page(0, 1);
    EXPECT_EQ(p1.cellText(QStringLiteral("A1")), QStringLiteral("ｱｵｲ"));
    EXPECT_EQ(p1.cellText(QStringLiteral("AC2")), QStringLiteral("令和8年12月分"));
    EXPECT_EQ(p1.cellText(QStringLiteral("AM2")), QStringLiteral("1ﾍﾟｰｼﾞ"));
    EXPECT_EQ(p2.cellText(QStringLiteral("AM2")), QStringLiteral("2ﾍﾟｰｼﾞ"));
    EXPECT_EQ(p1.cellText(QStringLiteral("A5")), QStringLiteral("1"));
    EXPECT_EQ(p1.cellText(QStringLiteral("E5")), QStringLiteral("0001-012-1-0000001"));
    EXPECT_EQ(p1.cellText(QStringLiteral("M5")), QStringLiteral("ｶﾅ1"));
    EXPECT_EQ(p1.cellText(QStringLiteral("T5")), QStringLiteral("得意先1"));
    EXPECT_EQ(p1.cellText(QStringLiteral("AA5")), QStringLiteral("1001"));
    EXPECT_EQ(p1.cellText(QStringLiteral("A46")), QStringLiteral("42"));
    EXPECT_EQ(p1.cellText(QStringLiteral("T47")), QString());
    EXPECT_EQ(p2.cellText(QStringLiteral("A5")), QStringLiteral("43"));
    EXPECT_EQ(p2.cellText(QStringLiteral("A6")), QString());
    EXPECT_EQ(p2.cellText(QStringLiteral("T47")), QStringLiteral("43件"));
    EXPECT_EQ(p2.cellText(QStringLiteral("AA47")), QString::number(sumOwed(43)));
}

TEST_F(Sheets, BankStatementHeadAndLines)
{
    // The era of the month the statement is for.
    struct Era { int y, m; const char* text; };
    for (const Era& e : {Era{2003, 5, "平成15年5月分"}, Era{2019, 4, "平成31年4月分"}, Era{2019, 5, "令和元年5月分"},
                         Era{2026, 12, "令和8年12月分"}}) {
        db.exec(QStringLiteral("DELETE FROM TtoD"));
        deal(1, 1, 1, QStringLiteral("ｱ"), 1, 1, 1, QStringLiteral("1"));
        owes(1, e.y, e.m, 100);
        out.jobs.clear();
        disk->sheets.PrintBankMeisai(boxes(e.y, e.m, QString()));
        ASSERT_EQ(out.jobs.size(), 1u);
        // A bank without a consignor row names its code.
        EXPECT_EQ(page(0, 0).cellText(QStringLiteral("A1")), QStringLiteral("銀行コード : 0001"));
        EXPECT_EQ(page(0, 0).cellText(QStringLiteral("AC2")), QString::fromUtf8(e.text));
    }
    // Two customers on one account make one line, under the first, with the balance (no fixed debit).
    db.exec(QStringLiteral("DELETE FROM TtoD"));
    deal(5, 1, 20, QStringLiteral("ｲ"), 1, 1, 1, QStringLiteral("7"), 1000);
    deal(6, 1, 10, QStringLiteral("ﾛ"), 1, 1, 1, QStringLiteral("7"));
    owes(5, 2026, 12, 2000);
    owes(6, 2026, 12, 3000);
    out.jobs.clear();
    disk->sheets.PrintBankMeisai(boxes(2026, 12, QString()));
    ASSERT_EQ(out.jobs.size(), 1u);
    EXPECT_EQ(page(0, 0).cellText(QStringLiteral("A5")), QStringLiteral("6"));
    EXPECT_EQ(page(0, 0).cellText(QStringLiteral("T5")), QStringLiteral("得意先6"));
    EXPECT_EQ(page(0, 0).cellText(QStringLiteral("AA5")), QStringLiteral("5000"));
    EXPECT_EQ(page(0, 0).cellText(QStringLiteral("A6")), QString());
    EXPECT_EQ(page(0, 0).cellText(QStringLiteral("T47")), QStringLiteral("1件"));
    // No balance due at the bank: nothing printed, nothing said.
    out.jobs.clear();
    disk->sheets.PrintBankMeisai(boxes(2026, 11, QString()));
    EXPECT_TRUE(out.jobs.empty());
    EXPECT_TRUE(dialogs.alerts().isEmpty());
}

// With fractions of a yen the statement lists the accounts the file holds a
// record for, each balance rounded once as the file rounds it, and its count
// and total are those of its lines.
TEST_F(Sheets, BankStatementListsTheFilesAccounts)
{
    standardBank();
    struct Account { int code; const char* koza; const char* balance; std::int64_t disc; };
    const Account owing[] = {
        {1, "1", "100.5", 0},    // 101: half away from zero
        {2, "2", "200.4", 0},    // 200
        {3, "3", "0.4", 0},      // 0 yen: no record, no line
        {4, "4", "0.3", 0},      // 4 and 5 share an account: 0.6 makes 1
        {5, "4", "0.3", 0},
        {6, "6", "5000.5", 3000}, // the file debits 3,000; the line shows the balance
        {7, "7", "-20", 0},      // in credit: not debited
        {8, "8", "1234.49", 0},  // 1234
    };
    for (const Account& a : owing) {
        deal(a.code, 1, a.code, QStringLiteral("ｶﾅ%1").arg(a.code), 1, 1, 1, QString::fromLatin1(a.koza), a.disc);
        owes(a.code, 2026, 12, *Currency::parse(QString::fromLatin1(a.balance)));
    }
    disk->sheets.PrintBankMeisai(boxes(2026, 12, QString()));
    ASSERT_EQ(out.jobs.size(), 1u);
    Workbook& p1 = page(0, 0);
    QStringList lines;
    std::int64_t sum = 0;
    for (int row = 5; !p1.cellText(QStringLiteral("A%1").arg(row)).isEmpty(); ++row) {
        const QString yen = p1.cellText(QStringLiteral("AA%1").arg(row));
        lines << p1.cellText(QStringLiteral("A%1").arg(row)) + u':' + yen;
        sum += yen.toLongLong();
    }
    EXPECT_EQ(lines, (QStringList{"1:101", "2:200", "4:1", "6:5001", "8:1234"}));
    EXPECT_EQ(p1.cellText(QStringLiteral("T47")), QStringLiteral("5件"));
    EXPECT_EQ(p1.cellText(QStringLiteral("AA47")), QString::number(sum));

    // The file holds a record for the same accounts, in the same order.
    out.jobs.clear();
    makeBank(boxes(2026, 12, QStringLiteral("2026/12/25")));
    QStringList records;
    for (const QByteArray& r : read(floppy("FURIKAE.TXT")).split('\n'))
        if (r.startsWith('2')) records << QString::number(r.mid(91, 20).toLongLong()) + u':' + QString::number(r.mid(80, 10).toLongLong());
    EXPECT_EQ(records, (QStringList{"1:101", "2:200", "4:1", "6:3000", "8:1234"}));
    EXPECT_EQ(page(0, 0).cellText(QStringLiteral("I7")), QStringLiteral("5件"));  // the totals sheet counts alike
}

TEST_F(Sheets, PostStatementPaging)
{
    bank(9900, 1, QStringLiteral("ﾕｳﾁﾖ"), QString(), QStringLiteral("123"), QStringLiteral("ｶﾞｽ"), QStringLiteral("Y.TXT"),
         QString(), QStringLiteral("7654321"));
    struct Case {
        int n;
        size_t pages;
        int closingRow;   // of the last page
        bool subtotal;    // on page 1
    };
    for (const Case& c : {Case{10, 1, 27, false}, Case{32, 2, 17, false}, Case{34, 2, 17, false}, Case{35, 2, 18, true}}) {
        SCOPED_TRACE(c.n);
        db.exec(QStringLiteral("DELETE FROM Deal"));
        db.exec(QStringLiteral("DELETE FROM TtoD"));
        accounts(c.n, 9900);
        out.jobs.clear();
        disk->sheets.PrintYubinMeisai(boxes(2026, 12, QStringLiteral("2026/12/25")), QDate(2026, 12, 19));
        ASSERT_EQ(out.jobs.size(), 1u);
        ASSERT_EQ(out.jobs[0].pages.size(), c.pages);
        Workbook& first = page(0, 0);
        Workbook& last = page(0, c.pages - 1);
        EXPECT_EQ(first.cellText(QStringLiteral("AC2")), QStringLiteral("2026年12月19日"));
        EXPECT_EQ(last.cellText(QStringLiteral("L9")), QStringLiteral("00000123"));
        EXPECT_EQ(first.cellText(QStringLiteral("L10")), QStringLiteral("ｶﾞｽ") + QString(37, u' '));
        EXPECT_EQ(first.cellText(QStringLiteral("L11")), QStringLiteral("2026/12/25"));
        EXPECT_EQ(first.cellText(QStringLiteral("L12")), QStringLiteral("7654321"));
        EXPECT_EQ(first.cellText(QStringLiteral("L7")), QStringLiteral("ｹｲﾔｸ1"));
        EXPECT_EQ(first.cellText(QStringLiteral("A17")), QStringLiteral("1"));
        EXPECT_EQ(first.cellText(QStringLiteral("J17")), QStringLiteral("ｶﾅ1"));
        EXPECT_EQ(first.cellText(QStringLiteral("AG17")), QStringLiteral("00012-00000010"));
        EXPECT_EQ(first.cellText(QStringLiteral("J51")),
                  c.subtotal ? QStringLiteral("この頁の小計件数金額   34件") : QString());
        if (c.subtotal) EXPECT_EQ(first.cellText(QStringLiteral("Y51")), QString::number(sumOwed(34)) + QStringLiteral("円"));
        if (c.n == 35) EXPECT_EQ(last.cellText(QStringLiteral("A17")), QStringLiteral("35"));
        const int r = c.closingRow;
        const auto at = [&](const char* col, int row) { return last.cellText(QString::fromLatin1(col) + QString::number(row)); };
        EXPECT_EQ(at("A", r), QStringLiteral("◎ 合計件数金額情報(ﾄﾚｰﾗﾚｺｰﾄﾞ)"));
        EXPECT_EQ(at("A", r + 1), QStringLiteral("合計件数"));
        EXPECT_EQ(at("J", r + 1), QString::number(c.n) + QStringLiteral("件"));
        EXPECT_EQ(at("A", r + 2), QStringLiteral("合計金額"));
        EXPECT_EQ(at("J", r + 2), QString::number(sumOwed(c.n)) + QStringLiteral("円"));
        EXPECT_EQ(last.cellText(QStringLiteral("J51")), QString());  // the last page has no subtotal
        const QStringList merged = last.mergedRanges();
        for (const QString& m : {QStringLiteral("A%1:O%1").arg(r), QStringLiteral("A%1:I%1").arg(r + 1),
                                 QStringLiteral("J%1:O%1").arg(r + 1), QStringLiteral("J%1:O%1").arg(r + 2)})
            EXPECT_TRUE(merged.contains(m)) << qPrintable(m);
    }
}

TEST_F(Sheets, PostStatementAmountsAreTheFilesAmounts)
{
    bank(9900, 1, QStringLiteral("ﾕｳﾁﾖ"), QString(), QStringLiteral("1"), QStringLiteral("ｶﾞｽ"), QStringLiteral("Y.TXT"),
         QString(), QStringLiteral("1"));
    disk->sheets.PrintYubinMeisai(boxes(2026, 12, QString()), QDate(2026, 12, 19));
    EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("該当データが有りません。")});
    EXPECT_TRUE(out.jobs.empty());

    deal(1, 1, 1, QStringLiteral("ｱ"), 9900, 1, 1, QStringLiteral("10"), 3000);
    deal(2, 1, 2, QStringLiteral("ｲ"), 9900, 1, 1, QStringLiteral("20"), 6000);
    owes(1, 2026, 12, 5000);
    owes(2, 2026, 12, 5000);
    disk->sheets.PrintYubinMeisai(boxes(2026, 12, QString()), QDate(2026, 12, 19));
    ASSERT_EQ(out.jobs.size(), 1u);
    EXPECT_EQ(page(0, 0).cellText(QStringLiteral("Y17")), QStringLiteral("3000"));  // shown "3,000" by the cell's format
    EXPECT_EQ(page(0, 0).cellText(QStringLiteral("Y18")), QStringLiteral("5000"));
    EXPECT_EQ(page(0, 0).cellText(QStringLiteral("J21")), QStringLiteral("8000円"));
}

TEST_F(Sheets, FailuresAreSaidAndCancelIsSilent)
{
    standardBank();
    accounts(2);
    // Cancel in the printer dialog: nothing, not a word. The dialog is
    // asked for each sheet by its name (a PDF file without a printer is
    // named after it).
    QStringList asked;
    disk->sheets.choosePrinter = [&] { return asked << disk->sheets.reportTitle(), false; };
    disk->sheets.PrintBankMeisai(boxes(2026, 12, QString()));
    disk->sheets.PrintYubinMeisai(boxes(2026, 12, QString()), QDate());
    disk->sheets.PrintBankFDGokei(QStringLiteral("1"), QStringLiteral("2"), 1, Yen(1));
    disk->sheets.PrintYubinFDGokei(QStringLiteral("1"), QStringLiteral("2"), 1, Yen(1), QString());
    EXPECT_TRUE(out.jobs.empty());
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(asked, (QStringList{QStringLiteral("口座振替明細表"), QStringLiteral("郵便局口座振替明細表"),
                                  QStringLiteral("自払ＦＤ合計表"), QStringLiteral("ゆうちょ銀行ＦＤ合計表")}));
    // A missing template is said, with the reason.
    disk->sheets.choosePrinter = [] { return true; };
    for (const char* t : {"口座振替明細表", "口座振替合計表"}) QFile::remove(folder.prt(QString::fromUtf8(t)));
    disk->sheets.PrintBankMeisai(boxes(2026, 12, QString()));
    disk->sheets.PrintBankFDGokei(QStringLiteral("1"), QStringLiteral("2"), 1, Yen(1));
    ASSERT_EQ(dialogs.alerts().size(), 2);
    for (const QString& a : dialogs.alerts()) {
        EXPECT_TRUE(a.startsWith(QStringLiteral("印刷できませんでした。\n帳票のひな形がありません: "))) << qPrintable(a);
    }
    EXPECT_FALSE(XlsIsOpen());
}

// The three sheets through LibreOffice, read back as text. With
// KAVRO_SHOT_DIR set the PDFs are kept there to be looked at.
TEST_F(Sheets, PrintedAndReadBack)
{
    if (!LibreOfficeAvailable()) GTEST_SKIP() << "soffice is not installed";
    PdfOutput pdf;
    standardBank();
    bank(9900, 1, QStringLiteral("ﾕｳﾁﾖ"), QString(), QStringLiteral("1234567"), QStringLiteral("ｶﾞｽｼｮｳｶｲ"),
         QStringLiteral("Y.TXT"), QString(), QStringLiteral("7654321"));
    for (int c = 1; c <= 50; ++c) {
        const bool post = c > 45;
        deal(c, 1, c, QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ%1").arg(c), post ? 9900 : 1, 12, 1, QString::number(post ? 10 * (1000 + c) : 1000 + c));
        owes(c, 2026, 12, 1000 * c);
    }
    disk->sheets.PrintBankFDGokei(QStringLiteral("0001234567"), QStringLiteral("ｶﾌﾞｼｷｶﾞｲｼﾔ"), 45, Yen(1035000));
    disk->sheets.PrintBankMeisai(boxes(2026, 12, QString()));
    disk->sheets.PrintYubinMeisai(boxes(2026, 12, QStringLiteral("2026/12/25")), QDate(2026, 12, 19));
    ASSERT_EQ(pdf.pdfs.size(), 3);
    const QString shots = qEnvironmentVariable("KAVRO_SHOT_DIR");
    const char* names[] = {"debit_totals.pdf", "bank_statement.pdf", "post_statement.pdf"};
    for (int i = 0; i < 3 && !shots.isEmpty(); ++i) {
        QDir().mkpath(shots);
        QFile::remove(QDir(shots).filePath(QString::fromLatin1(names[i])));
        QFile::copy(pdf.pdfs[i], QDir(shots).filePath(QString::fromLatin1(names[i])));
    }
    const auto squeezed = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); };
    const QString totals = squeezed(PdfText(pdf.pdfs[0]));
    for (const char* t : {"自払ＦＤ合計表", "委託者コード：0001234567", "45件", "1,035,000円"})
        EXPECT_TRUE(totals.contains(QString::fromUtf8(t))) << t << "\n" << qPrintable(totals);
    const QString b1 = squeezed(PdfText(pdf.pdfs[1], 1)), b2 = squeezed(PdfText(pdf.pdfs[1], 2));
    for (const char* t : {"ｱｵｲ", "令和8年12月分", "1ﾍﾟｰｼﾞ", "0001-012-1-0001001", "ﾔﾏﾀﾞﾀﾛｳ1", "得意先1", "42,000"})
        EXPECT_TRUE(b1.contains(QString::fromUtf8(t))) << t << "\n" << qPrintable(b1);
    for (const char* t : {"2ﾍﾟｰｼﾞ", "得意先45", "45件", "1,035,000"})
        EXPECT_TRUE(b2.contains(QString::fromUtf8(t))) << t << "\n" << qPrintable(b2);
    EXPECT_TRUE(PdfText(pdf.pdfs[1], 3).trimmed().isEmpty());
    const QString post = squeezed(PdfText(pdf.pdfs[2]));
    for (const char* t : {"郵便局口座振替明細表", "2026年12月19日", "00012-00010460", "46,000", "◎合計件数金額情報(ﾄﾚｰﾗﾚｺｰﾄﾞ)",
                          "合計件数5件", "240000円"})
        EXPECT_TRUE(post.contains(QString::fromUtf8(t))) << t << "\n" << qPrintable(post);
}

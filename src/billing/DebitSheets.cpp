#include "billing/DebitSheets.h"

#include "billing/DebitAccounts.h"
#include "billing/SeikyuRules.h"
#include "output/OutputError.h"
#include "output/Recordset.h"
#include "shell/Consignor.h"
#include "shell/Dates.h"
#include "shell/Dialogs.h"
#include "shell/Lookups.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

namespace kavro {

namespace {

QString cell(const char* column, int row)
{
    return QString::fromLatin1(column) + QString::number(row);
}

}  // namespace

DebitSheets::DebitSheets(Database& db) : db_(db) {}

bool DebitSheets::printerChosen(const QString& title)
{
    reportTitle_ = title;
    return !choosePrinter || choosePrinter();
}

void DebitSheets::guarded(const std::function<void()>& sheet)
{
    try {
        sheet();
    } catch (const OutputError& e) {
        XlsDiscard();
        Alert(QStringLiteral("印刷できませんでした。\n") + e.message());
    }
}

void DebitSheets::printFDGokei(const QString& title, const QString& code, const QString& name, int n, Currency sum,
                               const QString* saihi)
{
    if (!printerChosen(title)) return;
    guarded([&] {
        XlsOpen(QStringLiteral("口座振替合計表"));
        XlsSetCell(QStringLiteral("A2"), title);
        XlsSetCell(QStringLiteral("I5"), code);
        XlsSetCell(QStringLiteral("I6"), name);
        XlsSetCell(QStringLiteral("I7"), QString::number(n) + QStringLiteral("件"));
        XlsSetCell(QStringLiteral("I8"), FormatNumber(sum, QStringLiteral("##,###,##0")) + QStringLiteral("円"));
        if (saihi) {
            XlsSetCell(QStringLiteral("I9"), *saihi);
        } else {
            // Row 9 carries the re-transfer date of the post-office file.
            XlsSetCell(QStringLiteral("C9"), QString());
            XlsSetCell(QStringLiteral("H9"), QString());
            XlsSetCell(QStringLiteral("I9"), QString());
        }
        XlsPrint();
        XlsClose();
    });
}

void DebitSheets::PrintBankFDGokei(const QString& code, const QString& name, int n, Currency sum)
{
    printFDGokei(QStringLiteral("自払ＦＤ合計表"), code, name, n, sum, nullptr);
}

void DebitSheets::PrintYubinFDGokei(const QString& code, const QString& name, int n, Currency sum, const QString& saihi)
{
    printFDGokei(QStringLiteral("ゆうちょ銀行ＦＤ合計表"), code, name, n, sum, &saihi);
}

void DebitSheets::PrintBankMeisai(const SeikyuBoxes& boxes)
{
    if (!printerChosen(QStringLiteral("口座振替明細表"))) return;
    PrintBankMeisaiList(boxes);
}

bool DebitSheets::PrintBankMeisaiList(const SeikyuBoxes& boxes)
{
    boxes_ = boxes;
    // The accounts the bank file holds a record for, each with its balance
    // due (no fixed debit here) in whole yen as the file rounds it, so the
    // lines add up to the total and count as the file does.
    const auto records = SelectDebitRecords(db_, DebitKind::Bank, ToInt(boxes.bankCode),
                                            SeikyuRules::BoxNumber(boxes.year), SeikyuRules::BoxNumber(boxes.month));
    if (records.empty()) return false;
    MemoryRecordset rs({QStringLiteral("Deal"), QStringLiteral("Kana"), QStringLiteral("Bnk"), QStringLiteral("Stn"),
                        QStringLiteral("Kind"), QStringLiteral("Koza"), QStringLiteral("tGaku")});
    for (const DebitRecordAccount& r : records) {
        const DebitAccount& a = r.account;
        rs.addRow({Value(a.deal), Value(a.kana), Value(static_cast<long long>(a.bnk)),
                   Value(static_cast<long long>(a.stn)), Value(static_cast<long long>(a.kind)), Value(a.koza),
                   Value(Currency::fromYen(FileYen(a.tGaku)))});
    }
    count = 0;
    total = Currency();
    bool printed = false;
    guarded([&] { printed = RunPagedReport(QStringLiteral("口座振替明細表"), BankPageRows, BankHeadRows, *this, rs); });
    return printed;
}

void DebitSheets::ClrDetail()
{
    XlsSetCell(QStringLiteral("A5:AH46"), QString());
    XlsSetCell(QStringLiteral("T47"), QString());
    XlsSetCell(QStringLiteral("AA47"), QString());
}

void DebitSheets::PrintOutHead(std::int16_t page)
{
    const std::int16_t code = ToInt(boxes_.bankCode);
    const QString name = GetBnk(db_, code).bkName;
    XlsSetCell(QStringLiteral("A1"), name.isEmpty() ? QStringLiteral("銀行コード : ") + FormatNumber(double(code), QStringLiteral("0000"))
                                                    : name);
    // The era of the billing month, not always 平成.
    XlsSetCell(QStringLiteral("AC2"),
               EraMonthText(SeikyuRules::BoxNumber(boxes_.year), SeikyuRules::BoxNumber(boxes_.month)) + QStringLiteral("分"));
    XlsSetCell(QStringLiteral("AM2"), QString::number(page) + QStringLiteral("ﾍﾟｰｼﾞ"));
}

void DebitSheets::PrintOutDetail(Recordset& rs, std::int16_t row)
{
    const auto number = [&rs](const char* f) { return NullToZero(rs.value(QString::fromLatin1(f))).toInt64(); };
    const auto deal = static_cast<std::int32_t>(number("Deal"));
    const Currency gaku = rs.value(QStringLiteral("tGaku")).toCurrency();
    XlsSetCell(cell("A", row), QString::number(deal));
    XlsSetCell(cell("E", row), FormatNumber(double(number("Bnk")), QStringLiteral("0000")) + u'-'
                                   + FormatNumber(double(number("Stn")), QStringLiteral("000")) + u'-'
                                   + QString::number(number("Kind")) + u'-'
                                   + FormatNumberText(rs.value(QStringLiteral("Koza")).toString(), QStringLiteral("0000000")));
    XlsSetCell(cell("M", row), rs.value(QStringLiteral("Kana")).toString());
    XlsSetCell(cell("T", row), GetName(db_, QStringLiteral("Deal"), deal));
    XlsSetCell(cell("AA", row), TrimStr(gaku));
    ++count;
    total += gaku;
}

void DebitSheets::PrintOutDetailGokei(std::int16_t, std::int16_t, std::int16_t)
{
    XlsSetCell(QStringLiteral("T47"), QString::number(count) + QStringLiteral("件"));
    XlsSetCell(QStringLiteral("AA47"), TrimStr(total));
}

void DebitSheets::PrintYubinMeisaiHead(std::int16_t)
{
    const ConsignorRecord c = GetYubin(db_);
    const QDate d = screenDate_;
    XlsSetCell(QStringLiteral("AC2"), d.isValid() ? QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day())
                                                  : QString());
    XlsSetCell(QStringLiteral("L7"), c.keiyaku);
    XlsSetCell(QStringLiteral("L8"), c.jimusyo);
    XlsSetCell(QStringLiteral("L9"), (QStringLiteral("00000000") + c.itakuCode).right(8));
    XlsSetCell(QStringLiteral("L10"), PadRight(c.itakusya, 40));
    XlsSetCell(QStringLiteral("L11"), boxes_.sakuseibi);
    XlsSetCell(QStringLiteral("L12"), c.kozaNo);
    XlsSetCell(QStringLiteral("A17:AG51"), QString());
}

void DebitSheets::PrintYubinMeisai(const SeikyuBoxes& boxes, const QDate& screenDate)
{
    if (!printerChosen(QStringLiteral("郵便局口座振替明細表"))) return;
    boxes_ = boxes;
    screenDate_ = screenDate;
    // The lines are the data records of the post-office file, with its amounts.
    const auto lines = SelectDebitRecords(db_, DebitKind::Post, PostOfficeCode, SeikyuRules::BoxNumber(boxes.year),
                                          SeikyuRules::BoxNumber(boxes.month));
    if (lines.empty()) {
        Alert(QStringLiteral("該当データが有りません。"));
        return;
    }
    guarded([&] {
        count = 0;
        total = Currency();
        int pageCount = 0;
        Currency pageSum;
        std::int16_t page = 0;
        int line = 0;
        XlsOpen(QStringLiteral("郵便局口座振替明細表"));
        for (size_t i = 0; i < lines.size(); ++i) {
            const DebitAccount& a = lines[i].account;
            const Currency amount = Currency::fromYen(lines[i].yen);
            if (i == 0) {
                page = 1;
                PrintYubinMeisaiHead(page);
                line = 0;
            }
            if (line == PostPageLines) {
                XlsSetCell(QStringLiteral("J51"), QStringLiteral("この頁の小計件数金額   ") + QString::number(pageCount) + QStringLiteral("件"));
                XlsSetCell(QStringLiteral("Y51"), TrimStr(pageSum) + QStringLiteral("円"));
                XlsPrint();
                ++page;
                PrintYubinMeisaiHead(page);
                pageCount = 0;
                pageSum = Currency();
                line = 0;
            }
            const int row = 17 + line;
            XlsSetCell(cell("A", row), QString::number(i + 1));
            XlsSetCell(cell("E", row), QString::number(a.deal));
            XlsSetCell(cell("J", row), a.kana);
            XlsSetCell(cell("Y", row), FormatNumber(amount, QStringLiteral("##,###,##0")));
            XlsSetCell(cell("AG", row), FormatNumber(double(a.stn), QStringLiteral("00000")) + u'-' + FormatNumberText(a.koza, QStringLiteral("00000000")));
            ++pageCount;
            pageSum += amount;
            ++count;
            total += amount;
            ++line;
        }
        // The closing block needs three rows above the subtotal row.
        if (line >= 32) {
            XlsPrint();
            ++page;
            PrintYubinMeisaiHead(page);
            line = 0;
        }
        const int r = 17 + line;
        const auto row = [](const char* from, const char* to, int n) {
            return QString::fromLatin1(from) + QString::number(n) + u':' + QString::fromLatin1(to) + QString::number(n);
        };
        XlsMergeCells(row("A", "AG", r), QStringLiteral("0"));
        XlsMergeCells(row("A", "O", r), QStringLiteral("1"));
        for (int k = 1; k <= 2; ++k) {
            XlsMergeCells(row("A", "AG", r + k), QStringLiteral("0"));
            XlsMergeCells(row("A", "I", r + k), QStringLiteral("1"));
            XlsMergeCells(row("J", "O", r + k), QStringLiteral("1"));
        }
        XlsSetCell(cell("A", r), QStringLiteral("◎ 合計件数金額情報(ﾄﾚｰﾗﾚｺｰﾄﾞ)"));
        XlsSetCell(cell("A", r + 1), QStringLiteral("合計件数"));
        XlsSetCell(cell("J", r + 1), QString::number(count) + QStringLiteral("件"));
        XlsSetCell(cell("A", r + 2), QStringLiteral("合計金額"));
        XlsSetCell(cell("J", r + 2), TrimStr(total) + QStringLiteral("円"));
        XlsPrint();
        XlsClose();
    });
}

}  // namespace kavro

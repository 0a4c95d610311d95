/*
 * Gathers one customer's gas charges, sales lines and receipts in the work table TempD and turns
 * them into ledger rows with a running balance. MakeTempD must run before ShowList with the same
 * customer and start month, because ShowList reads whatever the table holds and takes only the
 * opening balance from its own arguments. ShowList also remembers the customer and puts a kind
 * code into each line. A later click uses both to decide which record to open.
 */
#include "reports/RepoDaichouRules.h"

#include "billing/Tto.h"
#include "shell/Lookups.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

#include <QDate>

namespace kavro {

namespace {

// These numbers do three jobs: they are stored as Kubun, they order the kinds within a month when
// the ledger is sorted, and they return as text in the LedKind cell for List_Click. Changing one
// changes the order of the lines.
constexpr int kGas = 1;
constexpr int kSales = 2;
constexpr int kReceipt = 3;

// The start key Nendo*100+Getudo of the boxes, wide enough for any text.
long long startKey(const QString& year, const QString& month)
{
    // 2011 and 3 give 201103. Since the year weighs 100, December 2010 (201012) comes before
    // January 2011 (201101), and one comparison covers year and month.
    return static_cast<long long>(ToLng(year)) * 100 + ToLng(month);
}

const QString kMoney = QStringLiteral("###,##0");

// A quantity with its decimals (1.5, not 2); a whole one as "#,###".
QString suuText(double suu)
{
    // The round trip through a whole number finds out whether there are decimals: 2.0 comes back
    // equal, 1.5 comes back as 1.
    if (suu == static_cast<double>(static_cast<long long>(suu))) return FormatNumber(suu, QStringLiteral("#,###"));
    return FormatNumber(suu, QStringLiteral("#,##0.####"));
}

// The amount a cell shows, as the balance takes it.
Currency asShown(const QString& cell) { return ToCur(cell); }

}  // namespace

const std::vector<ReportColumn>& RepoDaichouRules::Columns()
{
    // The entries must stand in the order of LedgerColumn, since rows are filled and clicks are
    // read by those indexes. The nameless last entry is the kind column.
    static const std::vector<ReportColumn> columns{
        {QStringLiteral("伝No"), 1400, 'R'}, {QStringLiteral("日付"), 1400, 'C'}, {QStringLiteral("品名"), 3000, 'L'},
        {QStringLiteral("指針"), 1000, 'R'}, {QStringLiteral("数量"), 900, 'R'},  {QStringLiteral("単価"), 1000, 'R'},
        {QStringLiteral("金額"), 1400, 'R'}, {QStringLiteral("入金"), 1400, 'R'}, {QStringLiteral("残高"), 1400, 'R'},
        {QString(), 1, 'L'},
    };
    return columns;
}

QString RepoDaichouRules::DealName(const QString& deal) { return GetDealName(db_, ToLng(deal)); }

void RepoDaichouRules::MakeTempD(const QString& deal, const QString& year, const QString& month)
{
    const long long key = startKey(year, month);
    const std::int32_t code = ToLng(deal);
    Transaction t(db_);
    // The whole table is emptied, whichever customer it held. ShowList selects without a customer
    // condition and relies on this.
    db_.exec(QStringLiteral("DELETE FROM TempD"));
    db_.exec(QStringLiteral("INSERT INTO TempD (Nendo, Getudo, Kubun, KonkaiMeter, HinNamae, Gaku) "
                            "SELECT Nendo, Getudo, ?, KonkaiMeter, ?, Gaku FROM Dgd WHERE Nendo*100+Getudo>=? AND Deal=?"),
             {kGas, QStringLiteral("LPガス"), key, code});
    // In slip and line order, so that the lines of one slip keep their order.
    db_.exec(QStringLiteral("INSERT INTO TempD (Dno, Nendo, Getudo, Kubun, Hizuke, HinNamae, Suu, Tanka, Gaku) "
                            "SELECT Dno, Nendo, Getudo, ?, Hizuke, HinNamae, Suu, Tanka, Gaku FROM Dud "
                            "WHERE Nendo*100+Getudo>=? AND Deal=? ORDER BY Dno, Eda"),
             {kSales, key, code});
    // One row per receipt slip, with the total of its lines.
    db_.exec(QStringLiteral("INSERT INTO TempD (Dno, Nendo, Getudo, Kubun, HinNamae, Gaku, NFLG) "
                            "SELECT Dno, Nendo, Getudo, ?, ?, SUM(Gaku), 1 FROM Dny "
                            "WHERE Nendo*100+Getudo>=? AND Deal=? GROUP BY Dno, Nendo, Getudo ORDER BY Dno"),
             {kReceipt, QStringLiteral("入金"), key, code});
    t.commit();
}

std::vector<QStringList> RepoDaichouRules::ShowList(const QString& deal, const QString& year, const QString& month)
{
    // Set even when no row follows, so the remembered customer is the one asked for last.
    shownDeal_ = ToLng(deal);
    std::vector<QStringList> rows;
    // Lines of the same month, kind and date come by slip number, and the
    // lines of one slip in the order they were written.
    Statement st = db_.prepare(QStringLiteral(
        "SELECT Dno, Nendo, Getudo, Kubun, Hizuke, KonkaiMeter, HinNamae, Suu, Tanka, Gaku, NFLG FROM TempD "
        "ORDER BY Nendo*100+Getudo, Kubun, Hizuke, Dno, rowid"));
    Currency balance;
    while (st.step()) {
        // The opening line is made when the first row arrives, which is why an empty TempD yields
        // no lines at all.
        if (rows.empty()) {
            const QString opening =
                FormatNumber(OpeningBalance(db_, shownDeal_, ToLng(year), ToLng(month)), QStringLiteral("#,##0"));
            QStringList first;
            for (int c = 0; c < LedgerColumns; ++c) first << QString();
            first[LedZan] = opening;
            rows.push_back(first);
            // The balance starts from the formatted text and moves by the formatted amounts, so
            // the printed column adds up: 1,000 brought in, 3,500 of gas and 4,000 received leave
            // 500.
            balance = asShown(opening);
        }
        QStringList r;
        // All cells exist before any is set by index, and List_Click refuses a row with fewer.
        for (int c = 0; c < LedgerColumns; ++c) r << QString();
        // The month is padded to two digits, as in "2011/03". On gas lines List_Click splits this
        // text again to find the readings.
        const QString monthText =
            QStringLiteral("%1/%2").arg(st.value(1).toInt64()).arg(st.value(2).toInt64(), 2, 10, QLatin1Char('0'));
        r[LedHinNamae] = NullToStr(st.value(6));
        const Currency gaku = st.value(9).toCurrency();
        // Only the receipt insert of MakeTempD fills NFLG, so this test picks out the receipts
        // before the kind is looked at.
        if (st.value(10).toInt64() == 1) {
            r[LedDno] = QString::number(st.value(0).toInt64());
            r[LedHizuke] = monthText;
            r[LedNyukin] = FormatNumber(gaku, kMoney);
            balance -= asShown(r[LedNyukin]);
            r[LedKind] = QString::number(kReceipt);
        } else if (st.value(3).toInt64() == kGas) {
            r[LedHizuke] = monthText;
            r[LedMeter] = FormatNumber(st.value(5).toCurrency(), QStringLiteral("##,##0.0"));
            r[LedGaku] = FormatNumber(gaku, kMoney);
            balance += asShown(r[LedGaku]);
            r[LedKind] = QString::number(kGas);
        } else {
            r[LedDno] = QString::number(st.value(0).toInt64());
            const QDate d = st.value(4).toDate();
            r[LedHizuke] = d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
            r[LedSuu] = suuText(st.value(7).toDouble());
            r[LedTanka] = FormatNumber(st.value(8).toCurrency(), QStringLiteral("###,###"));
            r[LedGaku] = FormatNumber(gaku, kMoney);
            balance += asShown(r[LedGaku]);
            r[LedKind] = QString::number(kSales);
        }
        r[LedZan] = FormatNumber(balance, QStringLiteral("##,###,##0"));
        rows.push_back(r);
    }
    return rows;
}

LedgerTarget RepoDaichouRules::List_Click(const QStringList& row, int column) const
{
    LedgerTarget t;
    // The column alone decides, not the cell's text: a gas line has an empty 伝No cell and still
    // opens its readings. The opening line has no kind and falls through to the default.
    if (column != LedDno || row.size() < LedgerColumns) return t;
    switch (static_cast<int>(NumVal(row[LedKind]))) {
    case kGas: {
        // The month of the line, "2011/03", as the first of that month.
        const QStringList parts = row[LedHizuke].split(u'/');
        if (parts.size() != 2) return t;
        bool yOk = false, mOk = false;
        const int y = parts[0].toInt(&yOk);
        const int m = parts[1].toInt(&mOk);
        // Guards the narrowing below: the year must fit 16 bits, and the date check limits the
        // month to 1 to 12. "2011/13" opens nothing.
        if (!yOk || !mOk || y < 1 || y > 32767 || !QDate(y, m, 1).isValid()) return t;
        t.screen = LedgerTarget::Screen::Readings;
        t.year = static_cast<std::int16_t>(y);
        t.month = static_cast<std::int16_t>(m);
        t.deal = shownDeal_;
        return t;
    }
    case kSales:
    case kReceipt: {
        const std::int32_t dno = ToLng(row[LedDno]);
        if (dno < 1) return t;
        t.screen = NumVal(row[LedKind]) == kSales ? LedgerTarget::Screen::Sales : LedgerTarget::Screen::Receipts;
        t.dno = dno;
        return t;
    }
    default:
        return t;
    }
}

}  // namespace kavro

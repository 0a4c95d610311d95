#include "entry/SlipN2Rules.h"

#include "billing/Tto.h"
#include "entry/SlipRules.h"
#include "entry/TypedAmount.h"
#include "shell/Dates.h"
#include "shell/Dialogs.h"
#include "shell/Lookups.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

#include <set>
#include <tuple>

namespace kavro {

namespace {

using CustomerMonth = std::tuple<std::int32_t, std::int32_t, std::int32_t>;

// The customers and billing months the receipt's stored lines count for.
std::set<CustomerMonth> monthsOfReceipt(Database& db, std::int32_t dno)
{
    std::set<CustomerMonth> out;
    Statement st = db.prepare(QStringLiteral("SELECT DISTINCT Deal, Nendo, Getudo FROM Dny WHERE Dno=?"));
    st.bindAll({dno});
    while (st.step()) out.emplace(st.value(0).toInt(), st.value(1).toInt(), st.value(2).toInt());
    return out;
}

}  // namespace

std::int32_t SlipN2Rules::NewDno()
{
    return kavro::NewDno(db_);
}

void SlipN2Rules::init(const QDate& today)
{
    working = today;
    ClrSlip();
}

void SlipN2Rules::ClrFields()
{
    for (int i : {Customer, Date, Year, Month}) ebox[i].clear();
    for (int i = 0; i < Lines; ++i) {
        dKubun[i].reset();
        eGaku[i].clear();
        eNaiyo[i].clear();
    }
    const auto [y, m] = ReceivablesView::DefaultStart(working);
    ebox[Year] = QString::number(y);
    ebox[Month] = QString::number(m);
    ebox[Date] = DateToText(working);
    sNamae.clear();
    sTotal.clear();
    List.clear();
}

void SlipN2Rules::ClrSlip()
{
    ClrFields();
    ebox[Number] = QString::number(NewDno());
    loaded_.forget();
    refocus(Focus::Number);
}

void SlipN2Rules::ShowSlip()
{
    ClrFields();
    loaded_.forget();
    refocus(Focus::Keep);
    const std::int32_t dno = ToLng(ebox[Number]);
    Statement st = db_.prepare(QStringLiteral("SELECT Hizuke, Deal, Kubun, Gaku, Naiyo FROM Dny WHERE Dno=? ORDER BY Eda"));
    st.bindAll({dno});
    if (!st.step()) return ClrSlip();
    ebox[Date] = SetDateText(st.value(0));
    if (const QDate d = TextToDate(ebox[Date]); !IsNoDate(d)) working = d;
    const std::int32_t deal = static_cast<std::int32_t>(NullToZero(st.value(1)).toInt64());
    ebox[Customer] = QString::number(deal);
    sNamae = GetName(db_, QStringLiteral("Deal"), deal);
    int stored = 0;
    do {
        const int i = stored++;
        if (i >= Lines) continue;
        dKubun[i] = static_cast<std::int32_t>(NullToZero(st.value(2)).toInt64());
        eGaku[i] = FormatNumber(st.value(3).toCurrency(), QStringLiteral("###,###,###"));
        eNaiyo[i] = NullToStr(st.value(4));
    } while (st.step());
    loaded_.remember(db_, dno);
    if (stored > Lines) Alert(TooManyLinesMessage(stored, Lines));
}

void SlipN2Rules::step(bool next)
{
    const QString sql = next ? QStringLiteral("SELECT MIN(Dno) FROM Dny WHERE Dno>?")
                             : QStringLiteral("SELECT MAX(Dno) FROM Dny WHERE Dno<?");
    const Value v = db_.scalar(sql, {ToLng(ebox[Number])});
    if (v.isNull()) return ClrSlip();
    ebox[Number] = QString::number(v.toInt64());
    ShowSlip();
    ShowUrikake();
}

void SlipN2Rules::cmdLeft_Click() { step(false); }

void SlipN2Rules::cmdRight_Click() { step(true); }

bool SlipN2Rules::refuse(const QString& msg, Focus f, int line)
{
    Alert(msg);
    refocus(f, line);
    return false;
}

bool SlipN2Rules::SaveSlip()
{
    // Each number is read once, as NumVal reads it, and that same value is
    // checked and stored; a number beyond its column is refused, never cut
    // down to another one.
    const std::optional<std::int32_t> dnoRead = ToLngChecked(ebox[Number]);
    if (!dnoRead) return refuse(TooLargeMessage(QStringLiteral("伝票番号"), ebox[Number]), Focus::Number);
    const std::int32_t dno = *dnoRead;
    if (dno == 0) return refuse(QStringLiteral("伝票番号を入れてください。"), Focus::Number);
    const std::optional<std::int32_t> dealRead = ToLngChecked(ebox[Customer]);
    if (dealRead == 0) return refuse(QStringLiteral("得意先を入れてください。"), Focus::Customer);
    if (!dealRead || !DealExists(db_, *dealRead))
        return refuse(QStringLiteral("この得意先は登録されていません。"), Focus::Customer);
    const std::int32_t deal = *dealRead;
    const QDate date = TextToDate(ebox[Date]);
    if (IsNoDate(date)) return refuse(QStringLiteral("入金日を入れてください。"), Focus::Date);
    if (const int stored = loaded_.storedLines(db_, dno); stored > Lines)
        return refuse(TooManyLinesMessage(stored, Lines), Focus::Keep);
    std::array<Currency, Lines> amounts;
    for (int i = 0; i < Lines; ++i) {
        const TypedAmount a = ReadTypedAmount(QStringLiteral("%1行目の金額").arg(i + 1), eGaku[i]);
        if (!a.refusal.isEmpty()) return refuse(a.refusal, Focus::Gaku, i);
        amounts[i] = a.value;
        // The transfer files and every total carry whole yen.
        if (amounts[i].raw() % Currency::Scale != 0)
            return refuse(QStringLiteral("%1行目の金額は円単位で入れてください。").arg(i + 1), Focus::Gaku, i);
    }
    if (!loaded_.savesOverOwnLines(db_, dno)
        && GyakuConfirm(QStringLiteral("伝票番号%1には別の入金伝票が保存されています。上書きしますか？").arg(dno),
                        QStringLiteral("いいえ"), QStringLiteral("上書き"))) {
        refocus(Focus::Keep);
        return false;
    }

    std::int16_t nendo = 0, getudo = 0;
    GetSimeMonth(db_, deal, date, nendo, getudo);
    Transaction t(db_);
    std::set<CustomerMonth> former = monthsOfReceipt(db_, dno);
    db_.exec(QStringLiteral("DELETE FROM Dny WHERE Dno=?"), {dno});
    Statement ins = db_.prepare(QStringLiteral(
        "INSERT INTO Dny (Dno, Eda, Hizuke, Deal, Nendo, Getudo, Gaku, Naiyo, Kubun) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    int eda = 0;
    for (int i = 0; i < Lines; ++i) {
        if (amounts[i].isZero()) continue;
        ins.bindAll({dno, ++eda, date, deal, nendo, getudo, amounts[i], FieldValue(FieldType::Text, 50, eNaiyo[i]),
                     dKubun[i].value_or(0)});
        ins.exec();
        ins.reset();
    }
    SetNGakuOfMonth(db_, deal, nendo, getudo, true);
    // Lines moved to another customer or month no longer count where they were.
    former.erase({deal, nendo, getudo});
    for (const auto& [d, y, m] : former) SetNGakuOfMonth(db_, d, y, m, false);
    t.commit();

    ClrSlip();
    refocus(Focus::Customer);
    return true;
}

bool SlipN2Rules::DelSlip()
{
    const std::int32_t dno = loadedDno();
    if (dno == 0) {
        ClrSlip();
        return false;
    }
    if (GyakuConfirm(QStringLiteral("伝票番号%1の入金伝票を削除します。").arg(dno), QStringLiteral("いいえ"),
                     QStringLiteral("削除"))) {
        refocus(Focus::Keep);
        return false;
    }
    Transaction t(db_);
    // The months are read from the lines themselves, not from the boxes.
    const std::set<CustomerMonth> months = monthsOfReceipt(db_, dno);
    db_.exec(QStringLiteral("DELETE FROM Dny WHERE Dno=?"), {dno});
    for (const auto& [d, y, m] : months) SetNGakuOfMonth(db_, d, y, m, false);
    t.commit();
    ClrSlip();
    return true;
}

void SlipN2Rules::CalcTotal()
{
    Currency total;
    for (const QString& g : eGaku) total += ToCur(g);
    sTotal = FormatNumber(total, QStringLiteral("###,###,###"));
}

void SlipN2Rules::DealEnter()
{
    sNamae = GetDealName(db_, ToLng(ebox[Customer]));
}

bool SlipN2Rules::DateEnter()
{
    const QDate d = TextToDate(ebox[Date]);
    if (IsNoDate(d)) return refuse(QStringLiteral("日付が不正です。"), Focus::Date);
    ebox[Date] = DateToText(d);
    working = d;
    refocus(Focus::Keep);
    return true;
}

void SlipN2Rules::MonthEnter()
{
    if (const auto d = ReceivablesView::StartDate(ebox[Year], ebox[Month])) working = *d;
}

void SlipN2Rules::ShowUrikake()
{
    List = view_.ShowUrikake(ebox[Customer], ebox[Year], ebox[Month]);
}

}  // namespace kavro

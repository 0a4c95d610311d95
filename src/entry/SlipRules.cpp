#include "entry/SlipRules.h"

#include "billing/Tto.h"
#include "entry/TypedAmount.h"
#include "platform/Text.h"
#include "shell/Dates.h"
#include "shell/Dialogs.h"
#include "shell/Lookups.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

namespace kavro {

namespace {

const QString kMoney = QStringLiteral("###,###");

}  // namespace

QString TooManyLinesMessage(int stored, int shown)
{
    return QStringLiteral("この伝票番号には%1行が保存されています。画面には%2行までしか表示できないため、この画面では保存できません。")
        .arg(stored)
        .arg(shown);
}

void SlipRules::init(const QDate& today)
{
    today_ = today;
    ClrSlip();
}

std::int32_t SlipRules::NewDno()
{
    return GetNextDno(db_);
}

void SlipRules::clearLines()
{
    for (int n = 1; n <= Lines; ++n)
        for (int b : {CodeBox(n), NameBox(n), SuuBox(n), TankaBox(n), GakuBox(n)}) box[b].clear();
    for (auto& l : loadedLines_) l.reset();
}

std::array<QString, 5> SlipRules::lineTexts(int n) const
{
    return {box[CodeBox(n)], box[NameBox(n)], box[SuuBox(n)], box[TankaBox(n)], box[GakuBox(n)]};
}

std::optional<SlipRules::LineValues> SlipRules::readLine(int n, QString& refusal, int& refusedBox) const
{
    const std::optional<std::int32_t> code = ToLngChecked(box[CodeBox(n)]);
    if (!code) {
        refusal = TooLargeMessage(QStringLiteral("%1行目のコード").arg(n), box[CodeBox(n)]);
        refusedBox = CodeBox(n);
        return std::nullopt;
    }
    // Each number box is read once, as NumVal reads it, and that same value
    // is checked and stored.
    const struct { int box; const char* name; } numbers[] = {{SuuBox(n), "数量"}, {TankaBox(n), "単価"}, {GakuBox(n), "金額"}};
    Currency read[3];
    for (int i = 0; i < 3; ++i) {
        const TypedAmount a = ReadTypedAmount(QStringLiteral("%1行目の%2").arg(n).arg(QString::fromUtf8(numbers[i].name)),
                                              box[numbers[i].box]);
        if (!a.refusal.isEmpty()) {
            refusal = a.refusal;
            refusedBox = numbers[i].box;
            return std::nullopt;
        }
        read[i] = a.value;
    }
    return LineValues{*code, FieldValue(FieldType::Text, 50, box[NameBox(n)]), NumVal(box[SuuBox(n)]), read[1], read[2]};
}

void SlipRules::ClrSlip()
{
    for (QString& t : box) t.clear();
    sNamae.clear();
    box[Date] = DateToText(today_);
    box[Dno] = QString::number(NewDno());
    loaded_.forget();
    for (auto& l : loadedLines_) l.reset();
    focusBox = Dno;
}

void SlipRules::ShowSlip()
{
    const std::int32_t dno = ToLng(box[Dno]);
    Statement st = db_.prepare(QStringLiteral(
        "SELECT Hizuke, Deal, HinCode, HinNamae, Suu, Tanka, Gaku FROM Dud WHERE Dno=? ORDER BY Eda"));
    st.bindAll({dno});
    if (!st.step()) {
        // A new slip may be typed under the number given.
        const QString typed = box[Dno];
        ClrSlip();
        box[Dno] = typed;
        return;
    }
    box[Date] = SetDateText(st.value(0));
    const std::int32_t deal = static_cast<std::int32_t>(NullToZero(st.value(1)).toInt64());
    box[Deal] = QString::number(deal);
    sNamae = GetName(db_, QStringLiteral("Deal"), deal);
    clearLines();
    int n = 0;
    int stored = 0;
    do {
        ++stored;
        if (++n > Lines) continue;
        box[CodeBox(n)] = QString::number(NullToZero(st.value(2)).toInt64());
        box[NameBox(n)] = NullToStr(st.value(3));
        const double suu = st.value(4).toDouble();
        box[SuuBox(n)] = suu != 0 ? FormatNumber(suu, QStringLiteral("#,###.0")) : QString();
        box[TankaBox(n)] = FormatNumber(st.value(5).toCurrency(), kMoney);
        box[GakuBox(n)] = FormatNumber(st.value(6).toCurrency(), kMoney);
        loadedLines_[n - 1] = LoadedLine{lineTexts(n), NullToZero(st.value(2)), EmptyToSpace(NullToStr(st.value(3))),
                                         NullToZero(st.value(4)), NullToZero(st.value(5)), NullToZero(st.value(6))};
    } while (st.step());
    loaded_.remember(db_, dno);
    focusBox = -1;
    if (stored > Lines) Alert(TooManyLinesMessage(stored, Lines));
}

void SlipRules::step(bool next)
{
    const QString sql = next ? QStringLiteral("SELECT MIN(Dno) FROM Dud WHERE Dno>?")
                             : QStringLiteral("SELECT MAX(Dno) FROM Dud WHERE Dno<?");
    const Value v = db_.scalar(sql, {ToLng(box[Dno])});
    if (v.isNull()) return ClrSlip();
    box[Dno] = QString::number(v.toInt64());
    ShowSlip();
}

void SlipRules::cmdLeft_Click() { step(false); }

void SlipRules::cmdRight_Click() { step(true); }

bool SlipRules::SaveSlip()
{
    auto refuse = [this](const QString& msg, int focus) {
        Alert(msg);
        focusBox = focus;
        return false;
    };
    // Each number is read once, as NumVal reads it, and that same value is
    // checked and stored; a number beyond its column is refused, never cut
    // down to another one.
    const std::optional<std::int32_t> dnoRead = ToLngChecked(box[Dno]);
    if (!dnoRead || *dnoRead == 0) return refuse(QStringLiteral("伝票番号は不正です。"), Dno);
    const std::int32_t dno = *dnoRead;
    const QDate date = TextToDate(box[Date]);
    if (IsNoDate(date)) return refuse(QStringLiteral("日付が不正です。"), Date);
    const std::optional<std::int32_t> dealRead = ToLngChecked(box[Deal]);
    if (dealRead == 0) return refuse(QStringLiteral("得意先が選択されていません。"), Deal);
    // A slip of a customer who does not exist would be on no list or invoice.
    if (!dealRead || !DealExists(db_, *dealRead)) return refuse(QStringLiteral("この得意先は登録されていません。"), Deal);
    const std::int32_t deal = *dealRead;

    const Value firstAuto = db_.scalar(QStringLiteral("SELECT CreateAuto FROM Dud WHERE Dno=? ORDER BY Eda LIMIT 1"), {dno});
    if (firstAuto.toInt() == 1) return refuse(QStringLiteral("自動で作成された伝票は修正できません。"), -1);
    // The lines the screen cannot show would be lost with the rest.
    if (const int stored = loaded_.storedLines(db_, dno); stored > Lines)
        return refuse(TooManyLinesMessage(stored, Lines), -1);
    // An asterisk not turned into a tax: NumVal would store "*5" as 5 yen.
    for (int n = 1; n <= Lines; ++n)
        if (TrimBlanks(box[GakuBox(n)]).startsWith(u'*'))
            return refuse(QStringLiteral("%1行目の金額が「*」のままです。消費税は金額欄で Enter を押して計算してください。").arg(n),
                          GakuBox(n));
    std::array<LineValues, Lines> lines;
    for (int n = 1; n <= Lines; ++n) {
        const std::optional<LoadedLine>& loaded = loadedLines_[n - 1];
        if (loaded && loaded->shown == lineTexts(n)) {
            lines[n - 1] = {loaded->code, loaded->name, loaded->suu, loaded->tanka, loaded->gaku.toCurrency()};
            continue;
        }
        QString refusal;
        int refusedBox = -1;
        const std::optional<LineValues> read = readLine(n, refusal, refusedBox);
        if (!read) return refuse(refusal, refusedBox);
        lines[n - 1] = *read;
    }
    if (!loaded_.savesOverOwnLines(db_, dno)
        && GyakuConfirm(QStringLiteral("伝票番号%1には別の売上伝票が保存されています。上書きしますか？").arg(dno),
                        QStringLiteral("いいえ"), QStringLiteral("上書き"))) {
        focusBox = -1;
        return false;
    }

    std::int16_t nendo = 0, getudo = 0;
    GetSimeMonth(db_, deal, date, nendo, getudo);
    Transaction t(db_);
    db_.exec(QStringLiteral("DELETE FROM Dud WHERE Dno=?"), {dno});
    Statement ins = db_.prepare(QStringLiteral(
        "INSERT INTO Dud (Dno, Eda, Hizuke, Deal, HinCode, HinNamae, Suu, Tanka, Gaku, Nendo, Getudo, CreateAuto) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"));
    for (int n = 1; n <= Lines; ++n) {
        const LineValues& l = lines[n - 1];
        // A line with an amount is kept even without code or name: a tax
        // line shown on screen is billed too.
        if (l.code.toInt64() == 0 && !HasValue(l.name) && l.gaku.isZero()) continue;
        ins.bindAll({dno, n, date, deal, l.code, l.name, l.suu, l.tanka, l.gaku, nendo, getudo});
        ins.exec();
        ins.reset();
    }
    t.commit();
    ClrSlip();
    return true;
}

bool SlipRules::DelSlip()
{
    if (!Confirm(QStringLiteral("この売上伝票を削除します。"), QStringLiteral("はい"), QStringLiteral("いいえ"))) return false;
    {
        Transaction t(db_);
        db_.exec(QStringLiteral("DELETE FROM Dud WHERE Dno=?"), {ToLng(box[Dno])});
        t.commit();
    }
    ClrSlip();
    return true;
}

bool SlipRules::DateEnter()
{
    const QDate d = TextToDate(box[Date]);
    if (IsNoDate(d)) {
        Alert(QStringLiteral("日付が不正です。"));
        focusBox = Date;
        return false;
    }
    box[Date] = DateToText(d);
    focusBox = -1;
    return true;
}

void SlipRules::DealEnter()
{
    sNamae = GetName(db_, QStringLiteral("Deal"), ToLng(box[Deal]));
}

void SlipRules::CodeEnter(int n)
{
    const std::int32_t code = ToLng(box[CodeBox(n)]);
    box[NameBox(n)] = GetName(db_, QStringLiteral("Hin"), code);
    box[TankaBox(n)] = FormatNumber(GetHinTanka(db_, code), kMoney);
}

void SlipRules::TankaEnter(int n)
{
    box[GakuBox(n)] = LineAmount(box[SuuBox(n)], box[TankaBox(n)]);
}

void SlipRules::GakuEnter(int n)
{
    if (n < 2) return;  // line 1 has no line above
    if (auto tax = TaxLine(box[GakuBox(n)], box[GakuBox(n - 1)])) box[GakuBox(n)] = *tax;
}

QString SlipRules::LineAmount(const QString& suu, const QString& tanka)
{
    const Currency amount = ToCur(suu).times(ToCur(tanka), Rounding::HalfEven).rounded(0, Rounding::Truncate);
    return FormatNumber(amount, kMoney);
}

std::optional<QString> SlipRules::TaxLine(const QString& amount, const QString& above)
{
    const QString t = TrimBlanks(amount);
    if (!t.startsWith(u'*')) return std::nullopt;
    const Currency rate = ToCur(t.mid(1));
    // The rate in percent as a factor held to four decimals.
    const Currency factor = Currency::fromRaw(divideRounded(rate.raw(), 100, Rounding::HalfEven));
    const Currency tax = ToCur(above).times(factor, Rounding::HalfEven).rounded(0, Rounding::Truncate);
    return FormatNumber(tax, kMoney);
}

}  // namespace kavro

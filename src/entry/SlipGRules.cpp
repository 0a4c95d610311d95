#include "entry/SlipGRules.h"

#include "entry/GasMeter.h"
#include "entry/TypedAmount.h"
#include "shell/Dialogs.h"
#include "shell/CellTexts.h"
#include "shell/Lookups.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kavro {

namespace {

// The whole number a box reads as (NumVal) within [min, max]; nullopt for
// a fraction or a number outside.
std::optional<std::int64_t> wholeIn(const QString& text, std::int64_t min, std::int64_t max)
{
    const double v = NumVal(text);
    if (v != std::floor(v) || v < static_cast<double>(min) || v > static_cast<double>(max)) return std::nullopt;
    return static_cast<std::int64_t>(v);
}

std::optional<std::int16_t> yearOf(const QString& text)
{
    const auto y = wholeIn(text, 2000, 9999);
    return y ? std::optional<std::int16_t>(static_cast<std::int16_t>(*y)) : std::nullopt;
}

std::optional<std::int16_t> monthOf(const QString& text)
{
    const auto m = wholeIn(text, 1, 12);
    return m ? std::optional<std::int16_t>(static_cast<std::int16_t>(*m)) : std::nullopt;
}

// A day of that month, or nullopt.
std::optional<std::int16_t> dayOf(std::int16_t year, std::int16_t month, const QString& text)
{
    const auto d = wholeIn(text, 1, 31);
    if (!d || !QDate(year, month, static_cast<int>(*d)).isValid()) return std::nullopt;
    return static_cast<std::int16_t>(*d);
}

// The cells that are stored, as SaveList binds them, with their headings.
struct StoredCell {
    SlipGColumn col;
    const char* heading;
};
constexpr StoredCell kStoredCells[] = {
    {ColZenkai, "前回検針値"}, {ColKoukan, "交換検針値"}, {ColKoukanGo, "交換後の値"},
    {ColKonkai, "今回検針値"}, {ColSuu, "使用量"},       {ColGaku, "料金"},
};

// A stored cell read as its number, with the refusal when it cannot be.
TypedAmount cellAmount(int line, const QString& code, int col, const QString& text)
{
    const auto cell = std::find_if(std::begin(kStoredCells), std::end(kStoredCells),
                                   [col](const StoredCell& c) { return c.col == col; });
    if (cell == std::end(kStoredCells)) return {ToCur(text), QString()};
    // The exchange columns show 0 as a lone point.
    if ((col == ColKoukan || col == ColKoukanGo) && text == SlipGRules::ExchangeText(Currency())) return {};
    return ReadTypedAmount(QStringLiteral("%1行目（コード %2）の%3").arg(line).arg(code, QString::fromUtf8(cell->heading)),
                           text);
}

const QString kSaveMonthMessage = QStringLiteral("年・月が表示中の検針と違います。表示し直してから保存して下さい。");
const QString kDeleteMonthMessage = QStringLiteral("年・月が表示中の検針と違います。表示し直してから削除して下さい。");

// At most this many customers are named in the message of missing rows.
constexpr int kNamedMissing = 10;

}  // namespace

void SlipGRules::init()
{
    defaultDay_ = ToInt(TrimStr(NumVal(GetContents(db_, QStringLiteral("SELECT Contents FROM zSysFunc WHERE Code=3")))));
}

SlipGHeader SlipGRules::ClrList(const QDate& today)
{
    shown_.reset();
    codes_.clear();
    SlipGHeader h;
    h.year = QString::number(today.year());
    h.month = QString::number(today.month());
    if (defaultDay_ >= 1) h.day = QString::number(defaultDay_);
    return h;
}

bool SlipGRules::YearOk(const QString& text) { return NumVal(text) >= 2000; }

bool SlipGRules::MonthOk(const QString& text)
{
    const double m = NumVal(text);
    return m >= 1 && m <= 12;
}

bool SlipGRules::DayOk(const QString& text)
{
    const double d = NumVal(text);
    return d >= 1 && d <= 31;
}

// As 表示 reads the box: a fraction names no area (it is not rounded to one).
QString SlipGRules::AreaName(const QString& areaText)
{
    const auto area = wholeIn(areaText, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    return area ? GetName(db_, QStringLiteral("Rte"), static_cast<std::int32_t>(*area)) : QStringLiteral(" ");
}

std::optional<QString> SlipGRules::AreaDay(const QString& areaText)
{
    // Deal.Rte is 16-bit: a larger code names no area here.
    const auto area = wholeIn(areaText, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
    if (!area) return std::nullopt;
    const std::int32_t day = GetRteKensin(db_, static_cast<std::int16_t>(*area));
    if (day <= 0) return std::nullopt;
    return QString::number(day);
}

SlipGRules::Shown SlipGRules::DispList(const QString& year, const QString& month, const QString& day, const QString& area,
                                       const QString& customer)
{
    Shown out;
    const auto y = yearOf(year);
    if (!y) {
        out.outcome = Outcome::BadYear;
        return out;
    }
    const auto m = monthOf(month);
    if (!m) {
        out.outcome = Outcome::BadMonth;
        return out;
    }
    // The boxes as NumVal reads them: a fraction names no area or customer
    // (rounded, "0.5" would drop the filter and create every customer's month).
    const double rte = NumVal(area);
    const double deal = NumVal(customer);
    QString filter;
    std::vector<Value> params;
    if (rte > 0) {
        filter += QStringLiteral(" AND Deal.Rte=?");
        params.emplace_back(rte);
    }
    if (deal > 0) {
        filter += QStringLiteral(" AND Deal.Code=?");
        params.emplace_back(deal);
    }
    const auto bindFrom = [&](Statement& st, int first) {
        int i = first;
        for (const Value& p : params) st.bind(i++, p);
    };

    const QString selection = QStringLiteral(" FROM Dgd INNER JOIN Deal ON Dgd.Deal = Deal.Code"
                                             " WHERE Dgd.Nendo=? AND Dgd.Getudo=?") + filter;
    {
        Statement count = db_.prepare(QStringLiteral("SELECT count(*)") + selection);
        count.bindAll({*y, *m});
        bindFrom(count, 3);
        count.step();
        if (count.value(0).toInt64() == 0) {
            MakeMonth(*y, *m, ToInt(day), filter, params);
            out.created = true;
        }
    }

    // An area read before some of its customers were added: those have no
    // row, and showing the area alone creates none.
    if (!out.created && rte > 0 && deal <= 0) {
        Statement st = db_.prepare(QStringLiteral(
            "SELECT Code, Namae FROM Deal WHERE Code>0 AND Rte=? AND NOT EXISTS "
            "(SELECT 1 FROM Dgd WHERE Dgd.Deal = Deal.Code AND Dgd.Nendo=? AND Dgd.Getudo=?) ORDER BY Haisou, Code"));
        st.bindAll({rte, *y, *m});
        QStringList named;
        int missing = 0;
        while (st.step()) {
            if (++missing <= kNamedMissing)
                named << QStringLiteral("%1 %2").arg(st.value(0).toInt64()).arg(NullToStr(st.value(1)));
        }
        if (missing > 0) {
            out.notice = QStringLiteral("次の得意先にはこの月の検針がありません。コードを入れて表示すると作成します。\n")
                         + named.join(u'\n');
            if (missing > kNamedMissing) out.notice += QStringLiteral("\nほか %1 件").arg(missing - kNamedMissing);
        }
    }

    Statement st = db_.prepare(QStringLiteral(
        "SELECT Dgd.Deal, Deal.Namae, Dgd.ZenkaiMeter, Dgd.KoukanMeter, Dgd.KoukanGoMeter, Dgd.KonkaiMeter, Dgd.Suu, "
        "Dgd.Gaku, Dgd.Hi") + selection + QStringLiteral(" ORDER BY Deal.Rte, Deal.Haisou, Deal.Code"));
    st.bindAll({*y, *m});
    bindFrom(st, 3);
    codes_.clear();
    CellTexts<Currency> meter(&MeterText), exchange(&ExchangeText), gaku(&GakuText);
    CellTexts<std::int64_t> dayText(&DayText);
    while (st.step()) {
        SlipGRow r;
        const std::int32_t code = static_cast<std::int32_t>(st.value(0).toInt64());
        codes_.push_back(code);
        r.cells[ColCode] = QString::number(code);
        r.cells[ColName] = NullToStr(st.value(1));
        r.cells[ColZenkai] = meter(st.value(2).toCurrency());
        r.cells[ColKoukan] = exchange(st.value(3).toCurrency());
        r.cells[ColKoukanGo] = exchange(st.value(4).toCurrency());
        r.cells[ColKonkai] = meter(st.value(5).toCurrency());
        r.cells[ColSuu] = meter(st.value(6).toCurrency());
        r.cells[ColGaku] = gaku(st.value(7).toCurrency());
        r.cells[ColHi] = dayText(st.value(8).toInt64());
        out.rows.push_back(std::move(r));
    }
    shown_ = std::make_pair(*y, *m);
    return out;
}

void SlipGRules::MakeMonth(std::int16_t year, std::int16_t month, std::int16_t day, const QString& filter,
                           const std::vector<Value>& params)
{
    struct Opened {
        std::int32_t code;
        Currency zenkai;
    };
    std::vector<Opened> customers;
    {
        // Each customer's previous reading comes with the customer: the row
        // of the month before, met in its key's order (months are 1 to 12,
        // so it is the latest earlier one when there is one); a seek into
        // the customer's months (GetPrevMeter) only for the others.
        const bool january = month == 1;
        Statement st = db_.prepare(QStringLiteral("SELECT Deal.Code, p.Deal, p.KonkaiMeter FROM Deal LEFT JOIN Dgd p "
                                                  "ON p.Nendo=? AND p.Getudo=? AND p.Deal=Deal.Code WHERE Deal.Code>0") +
                                   filter);
        st.bindAll({january ? year - 1 : year, january ? 12 : month - 1});
        int i = 3;
        for (const Value& p : params) st.bind(i++, p);
        std::vector<size_t> without;
        while (st.step()) {
            const bool before = !st.value(1).isNull();
            customers.push_back({static_cast<std::int32_t>(st.value(0).toInt64()), st.value(2).toCurrency()});
            if (!before) without.push_back(customers.size() - 1);
        }
        for (const size_t k : without) customers[k].zenkai = GetPrevMeter(db_, year, month, customers[k].code);
    }
    Transaction t(db_);
    Statement ins = db_.prepare(QStringLiteral(
        "INSERT INTO Dgd (Nendo, Getudo, Deal, ZenkaiMeter, KoukanMeter, KoukanGoMeter, KonkaiMeter, Suu, Gaku, Hi) "
        "VALUES (?, ?, ?, ?, 0, 0, 0, 0, 0, ?)"));
    for (const Opened& c : customers) {
        ins.bindAll({year, month, c.code, c.zenkai, day});
        ins.exec();
        ins.reset();
    }
    t.commit();
}

SlipGRules::Priced SlipGRules::Compute(const SlipGRow& row)
{
    const std::int32_t code = ToLng(row.cells[ColCode]);
    const Currency p = ToCur(row.cells[ColZenkai]);
    const Currency x = ToCur(row.cells[ColKoukan]);
    const Currency a = ToCur(row.cells[ColKoukanGo]);
    const Currency c = ToCur(row.cells[ColKonkai]);
    Priced out;
    // Readings whose usage lies beyond the currency's range throw
    // CurrencyOverflow: the one handler shows it, and nothing is priced.
    out.usage = !x.isZero() ? (x - p) + c - a : c - p;
    const GasRyokin price = PriceGasUsage(db_, code, out.usage);
    out.suu = MeterText(out.usage);
    out.gaku = GakuText(price.charge);
    if (!price.priced && out.usage > Currency())
        out.message = QStringLiteral("コード %1 の使用量 %2 を料金表で計算できません。料金を入れて下さい。")
                          .arg(code)
                          .arg(out.suu);
    return out;
}

bool SlipGRules::DayFits(const QString& dayText) const
{
    return shown_ && dayOf(shown_->first, shown_->second, dayText).has_value();
}

QString SlipGRules::CellRefusal(int line, const QString& code, int col, const QString& text)
{
    return cellAmount(line, code, col, text).refusal;
}

bool SlipGRules::SaveList(const QString& year, const QString& month, const QString& day,
                          const std::vector<SlipGRow>& rows)
{
    const auto y = yearOf(year);
    const auto m = monthOf(month);
    const auto d = y && m ? dayOf(*y, *m, day) : std::nullopt;
    if (!d) {
        Alert(QStringLiteral("検針日を正しく入れて下さい。"));
        return false;
    }
    if (rows.empty()) return true;
    // Saved under any other month the grid would overwrite that month's readings.
    if (!shown_ || shown_->first != *y || shown_->second != *m) {
        Alert(kSaveMonthMessage);
        return false;
    }
    // Every cell is read before anything is written, so a refused cell writes nothing.
    std::vector<std::array<Currency, SlipGColumns>> values(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (ToLng(rows[i].cells[ColCode]) == 0) continue;
        for (const StoredCell& cell : kStoredCells) {
            const TypedAmount v = cellAmount(static_cast<int>(i) + 1, rows[i].cells[ColCode], cell.col, rows[i].cells[cell.col]);
            if (!v.refusal.isEmpty()) {
                Alert(v.refusal);
                return false;
            }
            values[i][cell.col] = v.value;
        }
    }
    std::vector<std::int16_t> days;
    days.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].dayEdited) {
            days.push_back(*d);
            continue;
        }
        const auto own = dayOf(*y, *m, rows[i].cells[ColHi]);
        if (!own) {
            Alert(QStringLiteral("%1行目（コード %2）の検針日を正しく入れて下さい。").arg(i + 1).arg(rows[i].cells[ColCode]));
            return false;
        }
        days.push_back(*own);
    }

    Transaction t(db_);
    // The customer's row of the month replaced whole: rewritten where it is
    // (its key, and so every index entry of it, stays as it was), inserted
    // where there is none.
    Statement upd = db_.prepare(QStringLiteral(
        "UPDATE Dgd SET ZenkaiMeter=?4, KoukanMeter=?5, KoukanGoMeter=?6, KonkaiMeter=?7, Suu=?8, Gaku=?9, Hi=?10 "
        "WHERE Nendo=?1 AND Getudo=?2 AND Deal=?3"));
    Statement ins = db_.prepare(QStringLiteral(
        "INSERT INTO Dgd (Nendo, Getudo, Deal, ZenkaiMeter, KoukanMeter, KoukanGoMeter, KonkaiMeter, Suu, Gaku, Hi) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (size_t i = 0; i < rows.size(); ++i) {
        const SlipGRow& r = rows[i];
        const std::int32_t code = ToLng(r.cells[ColCode]);
        if (code == 0) continue;
        const auto& v = values[i];
        for (Statement* st : {&upd, &ins}) {
            st->bindAll({*y, *m, code, v[ColZenkai], v[ColKoukan], v[ColKoukanGo], v[ColKonkai], v[ColSuu], v[ColGaku], days[i]});
            const bool written = st->exec() > 0;
            st->reset();
            if (written) break;
        }
    }
    t.commit();
    return true;
}

bool SlipGRules::DeleteList(const QString& year, const QString& month)
{
    if (!shown_ || codes_.empty()) return false;
    const auto y = yearOf(year);
    const auto m = monthOf(month);
    if (!y || !m || shown_->first != *y || shown_->second != *m) {
        Alert(kDeleteMonthMessage);
        return false;
    }
    if (GyakuConfirm(QStringLiteral("この月度の検針を削除します。"), QStringLiteral("いいえ"), QStringLiteral("削除")))
        return false;
    Transaction t(db_);
    Statement del = db_.prepare(QStringLiteral("DELETE FROM Dgd WHERE Nendo=? AND Getudo=? AND Deal=?"));
    for (const std::int32_t code : codes_) {
        del.bindAll({shown_->first, shown_->second, code});
        del.exec();
        del.reset();
    }
    t.commit();
    return true;
}

std::optional<SlipGRules::ExcelTexts> SlipGRules::ExcelList(int rows, const QString& year, const QString& month,
                                                            const QString& day, const QString& area,
                                                            const QString& areaName)
{
    if (rows < 1) return std::nullopt;
    return ExcelTexts{QStringLiteral("検針入力一覧"), QStringLiteral("ルート : ") + area + QStringLiteral(" : ") + areaName,
                      year + u'/' + month + u'/' + day};
}

QString SlipGRules::MeterText(Currency v) { return FormatNumber(v, QStringLiteral("#,##0.0")); }
QString SlipGRules::ExchangeText(Currency v) { return FormatNumber(v, QStringLiteral("#,###.#")); }
QString SlipGRules::GakuText(Currency v) { return FormatNumber(v, QStringLiteral("###,##0")); }
QString SlipGRules::DayText(std::int64_t hi) { return FormatNumber(static_cast<double>(hi), QStringLiteral("##")); }

}  // namespace kavro

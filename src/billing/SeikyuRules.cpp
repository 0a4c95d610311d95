#include "billing/SeikyuRules.h"

#include "billing/BillingRun.h"
#include "billing/Tto.h"
#include "platform/Clock.h"
#include "shell/Dates.h"
#include "shell/Dialogs.h"
#include "shell/Utility.h"

#include <cmath>

namespace kavro {

SeikyuRules::SeikyuRules(Database& db) : db_(db) {}

std::int32_t SeikyuRules::BoxNumber(const QString& text)
{
    const double v = NumVal(text);
    if (!std::isfinite(v) || std::fabs(v) > 2e9) return 0;
    return static_cast<std::int32_t>(v);
}

SeikyuRules::Start SeikyuRules::Init() const
{
    Start s;
    s.today = Clock::today();
    s.year = QString::number(s.today.year());
    s.month = QString::number(s.today.month());
    s.sakuseibi = DateToText(s.today);
    s.youbi = YoubiOf(s.sakuseibi);
    s.syukei = SyukeiLabel(s.year, s.month);
    return s;
}

QString SeikyuRules::SyukeiLabel(const QString& yearText, const QString& monthText) const
{
    return GetSyukeiHizuke(db_, BoxNumber(yearText), BoxNumber(monthText));
}

QString SeikyuRules::YoubiOf(const QString& dateText)
{
    const QDate d = TextToDate(dateText);
    return IsNoDate(d) ? QString() : GetYoubi(d);
}

std::optional<QString> SeikyuRules::RunRefusal(const QString& yearText, const QString& monthText, const QString& dateText)
{
    const QDate d = TextToDate(dateText);
    if (IsNoDate(d)) return BadDateMessage();
    // The year is not compared: a month of an earlier year may be billed late.
    if (NumVal(monthText) != d.month()) return MonthMismatchMessage();
    // A year box without a four-digit year would bill a month nobody means
    // (year 0 for an empty box) and carry balances into it.
    if (!CheckedWhole(yearText, 1900, 9999)) return BadYearMessage();
    return std::nullopt;
}

bool SeikyuRules::MakeSeikyu(const QString& yearText, const QString& monthText, const QString& dateText)
{
    if (const auto refusal = RunRefusal(yearText, monthText, dateText)) {
        Alert(*refusal);
        return false;
    }
    RunBilling(db_, BoxNumber(yearText), BoxNumber(monthText), TextToDate(dateText));
    Alert(DoneMessage());
    return true;
}

}  // namespace kavro

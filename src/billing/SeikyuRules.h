#pragma once
// The rules of the billing screen "請求処理" without its widgets: what init
// shows, the tally-date label, and the checks and start of the billing run.
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace kavro {

class SeikyuRules {
public:
    explicit SeikyuRules(Database& db);

    Database& db() const { return db_; }

    // What init puts on the screen: today's year and month, 作成日 today
    // (DateToText), its weekday and the month's tally date.
    struct Start {
        QDate today;
        QString year, month, sakuseibi, youbi, syukei;
    };
    Start Init() const;

    // The 集計日 label for the year and month boxes: the month's tally date,
    // empty for a month never billed.
    QString SyukeiLabel(const QString& yearText, const QString& monthText) const;
    // The weekday label of a date box's text; empty when it is no date.
    static QString YoubiOf(const QString& dateText);

    // 請求データの作成: the checks, then the billing run with its
    // carry-forward, then "集計しました。". A refused check shows its message
    // and bills nothing. True when the month was billed.
    bool MakeSeikyu(const QString& yearText, const QString& monthText, const QString& dateText);

    // The refusal of a run, or nullopt when it may start.
    static std::optional<QString> RunRefusal(const QString& yearText, const QString& monthText, const QString& dateText);

    static QString BadDateMessage() { return QStringLiteral("作成日を正しく入れて下さい。"); }
    static QString MonthMismatchMessage() { return QStringLiteral("月度と作成日の月が違います。"); }
    static QString BadYearMessage() { return QStringLiteral("対象年を正しく入れて下さい。"); }
    static QString DoneMessage() { return QStringLiteral("集計しました。"); }

    // The number a year or month box reads as (NumVal), as the run takes it.
    static std::int32_t BoxNumber(const QString& text);

private:
    Database& db_;
};

}  // namespace kavro

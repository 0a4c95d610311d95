#pragma once
// "取引先一覧", the customer list of the customer screen: the customers in
// delivery order, optionally within a range of codes and of one bank, on
// the template of that name through the paged report driver. Without a bank
// it shows telephone and fax, with one the debit account.
#include "output/EX.h"
#include "platform/Database.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace kavro {

struct DealListQuery {
    QString sql;
    std::vector<Value> params;
};

class DealList : public ReportScreen {
public:
    // The texts of the boxes "コード自", "コード至" and "銀行コード".
    DealList(QString from, QString to, QString bank);

    // Checks the three boxes: each must be a whole number of its column's
    // range (an empty box is 0). Shows the message and returns false
    // otherwise, before anything is printed.
    bool CheckSelection() const;

    // The query of the selection; nullopt when CheckSelection refuses it.
    std::optional<DealListQuery> Query() const;

    // Runs the report; false when no customer matches (nothing opened).
    // Errors of the run pass to the caller.
    bool MakeList(Database& db);

    void ClrDetail() override;
    void PrintOutHead(std::int16_t page) override;
    void PrintOutDetail(Recordset& rs, std::int16_t row) override;
    void PrintOutDetailGokei(std::int16_t, std::int16_t, std::int16_t) override {}

    static constexpr std::int16_t PageRows = 58;
    static constexpr std::int16_t HeadRows = 3;

private:
    std::int16_t bank() const;

    QString from_, to_, bank_;
};

// The account number as the list shows it: seven digits with leading
// zeros when it is a number, otherwise the text unchanged.
QString KozaText(const QString& koza);

}  // namespace kavro

#pragma once
// The products (Hin) kept one at a time: kana, name and unit price.
#include "master/MasterRules.h"

namespace kavro {

class HinRules : public MasterRules {
public:
    explicit HinRules(Database& db);

protected:
    void showRecord(const Statement& row) override;
    bool checkRecord() override;
    Columns recordColumns() const override;
};

}  // namespace kavro

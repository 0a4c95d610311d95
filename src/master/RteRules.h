#pragma once
// The areas (Rte) kept one at a time: kana, name and meter-reading day.
#include "master/MasterRules.h"

namespace kavro {

class RteRules : public MasterRules {
public:
    explicit RteRules(Database& db);

protected:
    void showRecord(const Statement& row) override;
    Columns recordColumns() const override;
};

}  // namespace kavro

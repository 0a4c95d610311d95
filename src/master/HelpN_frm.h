#pragma once
// The receipt lines of one customer, latest date first.
#include "master/LookupForm.h"

#include <cstdint>

namespace kavro {

class HelpN_frm : public LookupForm {
    Q_OBJECT
public:
    explicit HelpN_frm(Database& db);
    static HelpN_frm& Get(Database& db);
    static HelpN_frm& Get();
    // Selected false and the grid refilled with the customer's receipts;
    // with none the grid keeps what it showed.
    void init(std::int32_t deal);
};

}  // namespace kavro

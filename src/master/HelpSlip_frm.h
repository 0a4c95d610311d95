#pragma once
// The list of every sales slip, newest number first.
#include "master/LookupForm.h"

namespace kavro {

class HelpSlip_frm : public LookupForm {
    Q_OBJECT
public:
    explicit HelpSlip_frm(Database& db);
    static HelpSlip_frm& Get(Database& db);
    static HelpSlip_frm& Get();
    // Selected false and the grid refilled; with no slip at all the grid
    // keeps what it showed.
    void init();
};

}  // namespace kavro

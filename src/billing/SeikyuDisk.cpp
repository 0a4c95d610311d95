// The direct-debit operations of the billing screen: the transfer files,
// their result files and the transfer statements. Until they are built the
// buttons stay disabled and the operations do nothing.
#include "billing/Seikyu_frm.h"

namespace kavro {

bool Seikyu_frm::DiskButtonsBuilt() { return false; }

void Seikyu_frm::MakeBankDisk() {}
void Seikyu_frm::YubinDisk_Click() {}
void Seikyu_frm::ReadBank_Click() {}
void Seikyu_frm::ReadYubin_Click() {}
void Seikyu_frm::PrintBankMeisai() {}
void Seikyu_frm::PrintYubinMeisai() {}
void Seikyu_frm::MakeYubinDisk() {}

}  // namespace kavro

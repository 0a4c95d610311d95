// The direct-debit operations of the billing screen: the transfer files,
// their result files and the transfer statements. Each hands the screen's
// boxes to DebitDisk; the screen only shows the re-transfer date it proposes.
#include "billing/Seikyu_frm.h"

#include "shell/Focus.h"
#include "shell/TextBox.h"

#include <QLabel>

namespace kavro {

SeikyuBoxes Seikyu_frm::boxes() const
{
    return {ebox(0)->text(), ebox(1)->text(), ebox(2)->text(), ebox(5)->text(), eSaihi_->text()};
}

void Seikyu_frm::MakeBankDisk() { debit_.MakeBankDisk(boxes()); }

void Seikyu_frm::YubinDisk_Click()
{
    // Without a re-transfer day setting the file is written at once.
    const DebitDisk::SaihiProposal p = debit_.YubinDiskButton(boxes());
    if (!p.shown) return;
    eSaihi_->setText(p.text);
    lyobi2_->setText(p.weekday);
    showRetransfer(true);
    SelectText(eSaihi_);
}

void Seikyu_frm::MakeYubinDisk()
{
    lyobi2_->setText(SeikyuRules::YoubiOf(eSaihi_->text()));
    debit_.MakeYubinDisk(boxes());
}

void Seikyu_frm::ReadBank_Click() { debit_.ReadBankButton(boxes()); }

void Seikyu_frm::ReadYubin_Click() { debit_.ReadYubinButton(); }

void Seikyu_frm::PrintBankMeisai() { debit_.sheets.PrintBankMeisai(boxes()); }

void Seikyu_frm::PrintYubinMeisai() { debit_.sheets.PrintYubinMeisai(boxes(), today_); }

}  // namespace kavro

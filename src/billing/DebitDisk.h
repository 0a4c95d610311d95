#pragma once
// The direct-debit files of the billing screen: the request files for the
// consignor bank and the post office (MakeBankDisk, MakeYubinDisk), their
// result files booked as receipts (ReadBankDisk, ReadYubinDisk, each paid
// record as WriteNyukin books one, with FDLog), and the buttons that start
// them. Widget-free: the screen hands in its boxes and shows the progress
// text it is given.
//
// A request file is written whole or not at all, after every record has
// been checked; the progress text counts the records as they are written.
// Beside it the database keeps what each record is made of
// (DebitShare: the customers of a shared account and their parts) and a
// fingerprint of the file (DebitFile), so that a result file books each
// customer's own part and a request file is never read back as a result.
// A result file is booked in one transaction with its FDLog row.
#include "billing/DebitRecords.h"
#include "billing/DebitSheets.h"
#include "platform/Currency.h"
#include "platform/Database.h"
#include "platform/InstallSettings.h"
#include "shell/Consignor.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>

namespace kavro {

// The receipt kind (NyukinKubun) of the receipts booked from result files.
constexpr std::int16_t DirectDebitKind = 2;

// Books one paid debit as a receipt of kind 2 dated with the debit date,
// in the customer's billing month of that date, and brings the month's
// receipts total up to date when the month has a totals row.
void WriteNyukin(Database& db, std::int32_t deal, const QDate& date, Currency amount);

class DebitDisk {
public:
    // With a fixed drive table.
    DebitDisk(Database& db, InstallSettings settings);
    // With the drive table of the Kavro.conf beside the database, read anew
    // by every operation: a drive mapped while the program runs is used by
    // the next button.
    explicit DebitDisk(Database& db);

    // The label Progress of the screen; repainted by the screen.
    std::function<void(const QString&)> progress;
    // The totals sheets and the statements.
    DebitSheets sheets;

    // Screen-level values, kept while the screen is loaded.
    ConsignorRecord consignor;  // as last read (and given its file forms by a writer)
    QString saiMonth, saiDay;   // the re-transfer month and day, two characters each

    // 銀行ディスクの作成 and the post office's writer (the button below, or
    // Enter in the re-transfer date box when it holds a date).
    void MakeBankDisk(const SeikyuBoxes& boxes);
    void MakeYubinDisk(const SeikyuBoxes& boxes);

    // The readers, given the typed path of the result file; `bank` is the
    // consignor bank of the bank code box.
    void ReadBankDisk(const QString& path, std::int16_t bank);
    void ReadYubinDisk(const QString& path);

    // 郵便局ディスクの作成: without a re-transfer day setting the file is
    // written at once; with one a re-transfer date is proposed, which the
    // screen shows in its box for the user to confirm with Enter.
    struct SaihiProposal {
        bool shown = false;
        QString text;     // "2004/01/27", western year
        QString weekday;  // of that date; empty when it is none
    };
    SaihiProposal YubinDiskButton(const SeikyuBoxes& boxes);
    // 銀行ディスクの読込 / 郵便局ディスクの読込: the path from the consignor's setting.
    void ReadBankButton(const SeikyuBoxes& boxes);
    void ReadYubinButton();

private:
    void makeDisk(DebitKind kind, const SeikyuBoxes& boxes);
    void readDisk(DebitKind kind, const QString& path, std::int64_t bank, const InstallSettings& settings);
    void readButton(DebitKind kind, std::int64_t bank);
    void show(const QString& text);

    Database& db_;
    // The drive table, as it is when an operation starts.
    std::function<InstallSettings()> settings_;
};

}  // namespace kavro

// The direct-debit files at 10,000 accounts: writing the bank's request
// file (selection, checks, records, the kept parts and the fingerprint, the
// file written through a temporary name and flushed to the disk), beside
// the same bytes written straight to a file; and reading back a result of
// 10,000 paid records, booked in one transaction, beside plain SQLite
// inserts of the same receipts.
#include "BenchFixture.h"
#include "BenchSupport.h"

#include "billing/DebitDisk.h"
#include "platform/Clock.h"
#include "shell/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <unistd.h>

using namespace kavro;
using namespace kavro::bench;

namespace {

// Says yes to every question and keeps the messages to itself.
class Yes : public DialogProvider {
public:
    // Only the newest message is kept; the checks in main append it to their errors to tell why a
    // file or booking is missing.
    void alert(const QString& msg) override { last = msg; }
    bool confirm(const QString&, const QString&, const QString&) override { return true; }
    // The result file below carries its counts, so no reverse question comes.
    bool gyakuConfirm(const QString&, const QString&, const QString&) override { return false; }
    QString request(const QString&, const QString& d, bool) override { return d; }
    QString last;
};

// Writes the bytes in one call and flushes them with fsync, because the request file it is
// compared with is flushed as well. A short write counts as a failure, and the descriptor is
// closed before the error is thrown.
void rawWrite(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) throw DbError(1, QStringLiteral("cannot write ") + path);
    if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fsync(fd) != 0) {
        ::close(fd);
        throw DbError(1, QStringLiteral("cannot write ") + path);
    }
    ::close(fd);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kAccounts = 10000;
    BenchFolder folder;
    Database& db = folder.db();
    FixtureSpec spec;
    spec.customers = kAccounts;
    // No readings are needed here, since the amount to debit comes from the totals row that
    // balanceDue creates.
    spec.readingMonth = 0;
    spec.bankAccounts = true;
    // One customer per account gives exactly one record for each customer, which the size check
    // and the trailer offset below rely on.
    spec.customersPerAccount = 1;
    spec.balanceDue = 5400;
    BuildFixture(db, spec);

    const QString floppy = QDir(folder.dir()).filePath(QStringLiteral("A"));
    QDir().mkpath(floppy);
    InstallSettings settings;
    // The fixture's bank row names A:\\FURIKAE.TXT, and this setting leads drive A to the scratch
    // folder.
    settings.setValue(QStringLiteral("Drive.A"), floppy);
    Yes yes;
    // The provider is a local object, so the previous one is put back before main returns.
    DialogProvider* before = SetDialogProvider(&yes);
    DebitDisk disk(db, settings);
    // Nobody is there to pick a printer, so the choice comes back as false at once.
    disk.sheets.choosePrinter = [] { return false; };
    const SeikyuBoxes boxes{QString::number(spec.year), QString::number(spec.month), QStringLiteral("2026/11/27"),
                            QStringLiteral("1"), QString()};

    const double write = Seconds([&] { disk.MakeBankDisk(boxes); }, 3);
    const QString request = QDir(floppy).filePath(QStringLiteral("FURIKAE.TXT"));
    QFile f(request);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    f.close();
    // Each record takes 122 bytes, and three records come on top of the accounts: 10,003 * 122 =
    // 1,220,366. A file that could not be opened reads as empty and is caught here too.
    if (bytes.size() != (kAccounts + 3) * 122) throw DbError(1, QStringLiteral("the request file is not complete: ") + yes.last);
    const QString rawFile = QDir(floppy).filePath(QStringLiteral("RAW.TXT"));
    const double rawWriteSeconds = Seconds([&] { rawWrite(rawFile, bytes); }, 3);
    Report(QStringLiteral("debit_write_bank_file_10000_accounts"), write, QStringLiteral("s"));
    Report(QStringLiteral("debit_write_raw_file_same_bytes"), rawWriteSeconds, QStringLiteral("s"));
    Report(QStringLiteral("debit_write_ratio_to_raw_file"), write / rawWriteSeconds, QStringLiteral("x"));

    // The bank's answer: every debit done, the trailer counting them.
    QByteArray result = bytes;
    // One record precedes the 10,000 debits, so the trailer has index 10,001 and starts at byte
    // 1,220,122.
    const qsizetype trailer = qsizetype(kAccounts + 1) * 122;
    // Fills in the count and amount of the debits done: six digits for the count, then the twelve
    // characters of the requested total copied from offset 7. Exactly 18 bytes replace 18, so the
    // later offsets hold. The literal count has to follow kAccounts.
    result.replace(trailer + 19, 18, QByteArray("010000") + result.mid(trailer + 7, 12));
    rawWrite(QDir(floppy).filePath(QStringLiteral("KEKKA.TXT")), result);
    FixedToday today(QDate(spec.year, spec.month, 30));
    // Takes the database back to its state before any result was booked. It runs untimed ahead of
    // every repeat, so each one books all the receipts anew and the count afterwards sees those of
    // the last run only.
    const auto unbook = [&] {
        Transaction t(db);
        db.exec(QStringLiteral("DELETE FROM Dny WHERE Kubun=2"));
        db.exec(QStringLiteral("DELETE FROM FDLog"));
        db.exec(QStringLiteral("UPDATE TtoD SET NGaku=0"));
        t.commit();
    };
    const double read = Seconds([&] { disk.ReadBankDisk(QStringLiteral("A:\\KEKKA.TXT"), 1); }, 3, unbook);
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Dny WHERE Kubun=2")).toInt64() != kAccounts)
        throw DbError(1, QStringLiteral("the result was not booked: ") + yes.last);

    Database& raw = folder.raw();
    const double inserts = Seconds(
        [&] {
            Transaction t(raw);
            Statement st = raw.prepare(QStringLiteral(
                "INSERT INTO Dny (Dno, Hizuke, Deal, Nendo, Getudo, Gaku, Kubun) VALUES (?, ?, ?, ?, ?, ?, 2)"));
            for (int c = 1; c <= kAccounts; ++c) {
                // The same date, amount and Kubun as the receipts booked from the result file, one
                // for each customer.
                st.bindAll({c, QStringLiteral("2026-11-27"), c, spec.year, spec.month, Currency::fromYen(5400)});
                st.exec();
                st.reset();
            }
            t.commit();
        },
        3, [&] { raw.exec(QStringLiteral("DELETE FROM Dny")); });
    Report(QStringLiteral("debit_read_result_10000_records"), read, QStringLiteral("s"));
    Report(QStringLiteral("debit_read_raw_sqlite_inserts_same_receipts"), inserts, QStringLiteral("s"));
    Report(QStringLiteral("debit_read_ratio_to_raw_inserts"), read / inserts, QStringLiteral("x"));
    SetDialogProvider(before);
    return 0;
}

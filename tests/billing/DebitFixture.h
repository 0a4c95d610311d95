#pragma once
// A small direct-debit world for the tests: a database with consignor rows
// and customers made by code, drives A and C mapped onto temporary folders,
// scripted dialogs, and the billing screen's debit rules on top.
#include "DebitWorld.h"

#include "billing/DebitDisk.h"
#include "output/SheetFixture.h"
#include "platform/InstallSettings.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace kavro::test {

struct DebitFixture : ::testing::Test {
    TempDatabase tmp;
    Database& db = tmp.db();
    QTemporaryDir drives;
    InstallSettings settings;
    FakeDialogs dialogs;
    std::unique_ptr<ScopedDialogProvider> use;
    std::unique_ptr<DebitDisk> disk;
    QStringList progress;
    int printerAsked = 0;

    void SetUp() override
    {
        for (const char* d : {"A", "C"}) {
            QDir(drives.path()).mkpath(QString::fromLatin1(d));
            settings.setValue(QStringLiteral("Drive.") + QString::fromLatin1(d), drive(d));
        }
        use = std::make_unique<ScopedDialogProvider>(dialogs);
        remake();
    }

    // A fresh set of rules, as after reopening the screen.
    void remake()
    {
        disk = std::make_unique<DebitDisk>(db, settings);
        disk->progress = [this](const QString& t) { progress << t; };
        // The totals sheets are not printed here: Cancel in the printer dialog.
        disk->sheets.choosePrinter = [this] {
            ++printerAsked;
            return false;
        };
    }

    QString drive(const char* letter) const { return drives.filePath(QString::fromLatin1(letter)); }
    // The message of a drive whose folder is missing: it names the folder.
    QString noDisk(const char* letter) const
    {
        return QStringLiteral("フロッピーが入っていません。\n%1:\\ のフォルダー「%2」が有りません。")
            .arg(QString::fromLatin1(letter), drive(letter));
    }

    void bank(int code, int stn, const QString& bkName, const QString& stnName, const QString& itaku,
              const QString& itakusya, const QString& fName, const QString& syurui, const QString& koza,
              const QString& saifurikae = QStringLiteral(" "))
    {
        PutConsignor(db, code, stn, bkName, stnName, itaku, itakusya, fName, syurui, koza, saifurikae);
    }
    // Bank 1 with the file FURIKAE.TXT on the floppy disk.
    void standardBank(const QString& fName = QStringLiteral("FURIKAE.TXT"))
    {
        bank(1, 1, QStringLiteral("ｱｵｲ"), QStringLiteral("ﾎﾝﾃﾝ"), QStringLiteral("1234567"), QStringLiteral("ｶﾌﾞｼｷｶﾞｲｼｬ"),
             fName, QString(), QStringLiteral("7654321"));
    }

    void deal(int code, int rte, int haisou, const QString& kana, int bnk, int stn, int kind, const QString& koza,
              std::int64_t disc = 0, int sime = 31)
    {
        PutDeal(db, code, rte, haisou, kana, bnk, stn, kind, koza, disc, sime);
    }
    void owes(int dealCode, int y, int m, Currency balance) { PutOwed(db, dealCode, y, m, balance); }
    void owes(int dealCode, int y, int m, std::int64_t yen) { owes(dealCode, y, m, Yen(yen)); }

    static SeikyuBoxes boxes(int y, int m, const QString& sakuseibi, const QString& bankCode = QStringLiteral("1"),
                             const QString& saihi = {})
    {
        return {QString::number(y), QString::number(m), sakuseibi, bankCode, saihi};
    }

    QByteArray read(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString& path, const QByteArray& bytes) const
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QString floppy(const char* name) const { return QDir(drive("A")).filePath(QString::fromLatin1(name)); }

    // Writes the bank file after answering its question.
    void makeBank(const SeikyuBoxes& b)
    {
        dialogs.answer(true);
        disk->MakeBankDisk(b);
    }

    long long count(const char* sql) { return db.scalar(QString::fromUtf8(sql)).toInt64(); }
};

// The same with the real templates: the sheets' pages are kept in `out`,
// and the printer dialog answers OK.
struct DebitSheetsFixture : DebitFixture {
    TemplateFolder folder;
    KeepingOutput out;

    void SetUp() override
    {
        DebitFixture::SetUp();
        ASSERT_TRUE(MakeTemplates(folder));
        disk->sheets.choosePrinter = [this] {
            ++printerAsked;
            return true;
        };
    }
    Workbook& page(size_t job, size_t p) { return *out.jobs.at(job).pages.at(p); }
};

}  // namespace kavro::test

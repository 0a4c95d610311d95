/*
 * Checks how a file-name setting is split into a drive folder, a file name and a path on the local
 * disk, and which settings are refused. The fixture maps drives A and C to temporary folders and D
 * to the installation itself, then keeps the resulting places for the tests. Most tests hand those
 * places to TransferFilePlace; the last one goes through the open database instead and compares
 * whole messages.
 */
#include "billing/TransferPath.h"

#include "platform/InstallSettings.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kavro;

namespace {

// Reduces a refusal to one short word by a phrase found in its text, the first match deciding. An
// accepted place gives an empty string, and an unknown message comes back whole so that a failed
// comparison shows it.
QString refusalOf(const TransferPlace& p)
{
    if (p.refusal.isEmpty()) return {};
    if (p.refusal.contains(QStringLiteral(".."))) return QStringLiteral("parent");
    if (p.refusal.contains(QStringLiteral("データベース"))) return QStringLiteral("reserved");
    if (p.refusal.contains(QStringLiteral("ドライブの中"))) return QStringLiteral("outside");
    if (p.refusal.contains(QStringLiteral("ドライブから"))) return QStringLiteral("no drive");
    if (p.refusal.contains(QStringLiteral("文字"))) return QStringLiteral("char");
    return p.refusal;
}

}  // namespace

// An installation whose drive D is its own folder, so that the database,
// its settings file and Prt/ can be named through a drive.
struct TransferPlaces : ::testing::Test {
    test::TempDatabase tmp;
    QTemporaryDir drives;
    InstallPlaces places;

    void SetUp() override
    {
        InstallSettings s;
        ASSERT_TRUE(s.load(tmp.dir()));
        s.setValue(QStringLiteral("Drive.A"), drives.filePath(QStringLiteral("fd")));
        s.setValue(QStringLiteral("Drive.C"), drives.filePath(QStringLiteral("c")));
        s.setValue(QStringLiteral("Drive.D"), tmp.dir());
        // The settings must be on disk before InstallPlacesOf is called, since it is given only
        // the database and not this local object.
        ASSERT_TRUE(s.save(tmp.dir()));
        QDir().mkpath(QDir(tmp.dir()).filePath(QStringLiteral("Prt")));
        // The folder of drive A is not made, so the cases on A: also show that a place is worked
        // out without its folder existing.
        QDir().mkpath(drives.filePath(QStringLiteral("c")));
        places = InstallPlacesOf(tmp.db());
    }
    QString a(const QString& rest) { return drives.filePath(QStringLiteral("fd/") + rest); }
    QString c(const QString& rest) { return drives.filePath(QStringLiteral("c/") + rest); }
};

TEST_F(TransferPlaces, FolderFileAndLocalPath)
{
    const struct { QString setting, folder, file, local; } cases[] = {
        {"FD.TXT", "A:\\", "FD.TXT", a("FD.TXT")},
        {"C:\\DATA\\FD.TXT", "C:\\DATA\\", "FD.TXT", c("DATA/FD.TXT")},
        {"C:¥DATA¥FD.TXT", "C:\\DATA\\", "FD.TXT", c("DATA/FD.TXT")},
        {"C:￥DATA￥FD.TXT", "C:\\DATA\\", "FD.TXT", c("DATA/FD.TXT")},
        {"  c:\\data\\fd.txt ", "c:\\data\\", "fd.txt", c("data/fd.txt")},
        {"C:\\A\\B\\F.TXT", "C:\\A\\", "B\\F.TXT", c("A/B/F.TXT")},
        {"C:\\FD.TXT", "C:\\", "FD.TXT", c("FD.TXT")},  // a file in the drive's root
        {"  FD.TXT  ", "A:\\", "FD.TXT", a("FD.TXT")},
        {"C:\\DATA\\", "C:\\DATA\\", "", c("DATA")},     // no file name: the writers say so
        {"  ", "A:\\", "", drives.filePath(QStringLiteral("fd"))},
    };
    for (const auto& k : cases) {
        const TransferPlace p = TransferFilePlace(places, k.setting);
        EXPECT_TRUE(p.ok()) << qPrintable(k.setting) << qPrintable(p.refusal);
        EXPECT_EQ(p.folder, k.folder) << qPrintable(k.setting);
        EXPECT_EQ(p.fileName, k.file) << qPrintable(k.setting);
        EXPECT_EQ(p.localPath, k.local) << qPrintable(k.setting);
    }
    // The installation folder is not closed as a whole: a new file in a subfolder of it is
    // accepted, and localFolder is the folder holding that file.
    const TransferPlace d = TransferFilePlace(places, QStringLiteral("D:\\OUT\\FD.TXT"));
    EXPECT_TRUE(d.ok());
    EXPECT_EQ(d.localPath, QDir(tmp.dir()).filePath(QStringLiteral("OUT/FD.TXT")));
    EXPECT_EQ(d.localFolder, QDir(tmp.dir()).filePath(QStringLiteral("OUT")));
}

TEST_F(TransferPlaces, RefusedSettings)
{
    // A parent step is refused wherever it stands and with either slash. A folder path needs a
    // drive letter in front, so 1: does not count. Reserved names match in any case, and Prt
    // covers everything below it, even folders that do not exist yet. The zero character is joined
    // in separately because a plain char literal would end there.
    const struct { QString setting; const char* refusal; } cases[] = {
        {"..\\FD.TXT", "parent"},
        {"C:\\..\\FD.TXT", "parent"},
        {"C:\\DATA\\..\\..\\Kavro.MDB", "parent"},
        {"C:/DATA/../x", "parent"},
        {"ab\\cd\\FD.TXT", "no drive"},
        {"1:\\DATA\\FD.TXT", "no drive"},
        {"D:\\Kavro.MDB", "reserved"},
        {"D:\\kavro.mdb", "reserved"},
        {"D:\\Kavro.MDB-journal", "reserved"},
        {"D:¥Kavro.conf", "reserved"},
        {"D:\\Prt\\請求書.xlsx", "reserved"},
        {"D:\\Prt\\", "reserved"},
        {"D:\\PRT\\NEW\\X.TXT", "reserved"},
        {QStringLiteral("FD") + QChar(0) + QStringLiteral(".TXT"), "char"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(refusalOf(TransferFilePlace(places, k.setting)), QString::fromUtf8(k.refusal)) << qPrintable(k.setting);
}

// A link inside a drive folder is judged by where it leads.
TEST_F(TransferPlaces, LinksAreFollowed)
{
    // Drive C now holds one link to the installation folder and one straight to the database file.
    ASSERT_TRUE(QFile::link(tmp.dir(), c(QStringLiteral("home"))));
    ASSERT_TRUE(QFile::link(tmp.path(), c(QStringLiteral("db.txt"))));
    EXPECT_EQ(refusalOf(TransferFilePlace(places, QStringLiteral("C:\\home\\Kavro.MDB"))), QStringLiteral("reserved"));
    EXPECT_EQ(refusalOf(TransferFilePlace(places, QStringLiteral("C:\\db.txt"))), QStringLiteral("reserved"));
    // This file is not reserved, but the link leads out of the folder of drive C. Kavro.MDB
    // through the same link is reported as reserved, not as outside.
    EXPECT_EQ(refusalOf(TransferFilePlace(places, QStringLiteral("C:\\home\\FD.TXT"))), QStringLiteral("outside"));
    EXPECT_TRUE(TransferFilePlace(places, QStringLiteral("C:\\other\\FD.TXT")).ok());
}

// The screens' check reads the installation of the open database.
TEST_F(TransferPlaces, CheckOfTheOpenDatabase)
{
    EXPECT_EQ(places.databasePath, tmp.path());
    // An empty string means that the setting is accepted.
    EXPECT_EQ(CheckTransferSetting(tmp.db(), QStringLiteral("C:\\DATA\\FD.TXT")), QString());
    EXPECT_EQ(CheckTransferSetting(tmp.db(), QStringLiteral("D:\\Kavro.MDB")),
              QStringLiteral("データベース、設定ファイル、Prtフォルダーはファイル名に指定できません。"));
    EXPECT_EQ(CheckTransferSetting(tmp.db(), QStringLiteral("..\\x")), QStringLiteral("ファイル名に「..」は使えません。"));
}

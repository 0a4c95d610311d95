#include "output/Workbook.h"
#include "shell/ExcelExport.h"
#include "support/FakeDialogs.h"
#include "support/FullFolder.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <iostream>

using namespace kavro;

namespace {

ExportGrid sample()
{
    ExportGrid g;
    // code (text), a hidden column, name, amount (right), date (right)
    g.columns = {{900, false}, {0, true}, {10, false}, {2400, false}, {1200, true}, {1200, true}};
    g.rows = {
        {"コード", "隠し", "狭い", "名前", "金額", "日付"},
        {"0012", "x", "y", "山田太郎", "1,234", "2024/05/06"},
        {"0100", "x", "y", "ｽｽﾞｷ", "-5", "R06/05/06"},
        {"", "x", "y", "", "", "abc"},
    };
    return g;
}

}  // namespace

TEST(GridExport, TheSheetHoldsTheHeadingBlockAndTheVisibleColumns)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("e.xlsx"));
    ASSERT_TRUE(WriteGridWorkbook(path, QStringLiteral("ガス料金表"), QStringLiteral("パターン : 1"), QStringLiteral("条件2"),
                                  sample(), QDate(2024, 5, 6)));
    Workbook wb(path);
    EXPECT_EQ(wb.cellText(QStringLiteral("A1")), QStringLiteral("作成日 : 2024/05/06"));
    EXPECT_EQ(wb.cellText(QStringLiteral("B2")), QStringLiteral("ガス料金表"));  // 4 columns: over the second
    EXPECT_EQ(wb.cellText(QStringLiteral("A4")), QStringLiteral("パターン : 1     条件2"));

    struct Cell { const char* addr; const char* text; bool number; };
    const Cell cells[] = {
        {"A6", "コード", false}, {"B6", "名前", false}, {"C6", "金額", false}, {"D6", "日付", false},
        {"A7", "0012", false},   // a code stays text
        {"B7", "山田太郎", false},
        {"C7", "1234", true},    // the right-aligned amount becomes a number
        {"D7", "45418", true},   // 2024/05/06 as a date value
        {"A8", "0100", false}, {"B8", "ｽｽﾞｷ", false}, {"C8", "-5", true},
        {"D8", "R06/05/06", false},  // era-year dates stay text
        {"A9", "", false}, {"C9", "", false}, {"D9", "abc", false},
        {"E6", "", false},       // no gap columns: the hidden and narrow ones are left out
    };
    for (const Cell& c : cells) {
        EXPECT_EQ(wb.cellText(QString::fromUtf8(c.addr)), QString::fromUtf8(c.text)) << c.addr;
        EXPECT_EQ(wb.cellIsNumber(QString::fromUtf8(c.addr)), c.number) << c.addr;
    }
}

TEST(GridExport, AHeadingStaysTextOverNumberColumns)
{
    // The chart's heading: the tenths of a cubic metre over its columns.
    ExportGrid g;
    g.columns = {{900, true}, {900, true}, {900, true}};
    g.rows = {{"", ".0", ".5"}, {"10", "1,500", "1,550"}};
    g.headed = true;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("h.xlsx"));
    ASSERT_TRUE(WriteGridWorkbook(path, QStringLiteral("料金早見表"), QString(), QString(), g, QDate(2024, 5, 6)));
    Workbook wb(path);
    struct Cell { const char* addr; const char* text; bool number; };
    for (const Cell& c : {Cell{"B6", ".0", false}, Cell{"C6", ".5", false}, Cell{"A7", "10", true}, Cell{"B7", "1500", true}}) {
        EXPECT_EQ(wb.cellText(QString::fromUtf8(c.addr)), QString::fromUtf8(c.text)) << c.addr;
        EXPECT_EQ(wb.cellIsNumber(QString::fromUtf8(c.addr)), c.number) << c.addr;
    }
}

TEST(GridExport, AWorkbookThatCannotBeOpenedIsSaidWhereItIs)
{
    test::FakeDialogs dialogs;
    test::ScopedDialogProvider use(dialogs);
    QUrl asked;
    OpenSavedWorkbook(QStringLiteral("/home/kavro/Documents/料金表.xlsx"), [&](const QUrl& u) { asked = u; return true; });
    EXPECT_EQ(asked, QUrl::fromLocalFile(QStringLiteral("/home/kavro/Documents/料金表.xlsx")));
    EXPECT_TRUE(dialogs.calls.empty());
    OpenSavedWorkbook(QStringLiteral("/home/kavro/Documents/料金表.xlsx"), [](const QUrl&) { return false; });
    ASSERT_EQ(dialogs.alerts().size(), 1);
    EXPECT_TRUE(dialogs.alerts()[0].contains(QStringLiteral("/home/kavro/Documents/料金表.xlsx に保存しました")));
}

namespace {

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QFile::Permissions beyondOwner(const QString& path)
{
    return QFile::permissions(path) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

}  // namespace

// The user chose to overwrite a workbook; the disk fills up while the new one
// is written: the earlier file is still there, whole, and the message says
// why. Once there is room the same export replaces it, readable by its owner
// only. A tmpfs filled to its last byte where the test may mount one, else a
// file size limit.
TEST(GridExport, AFullFolderKeepsTheEarlierWorkbookAndSaysWhy)
{
    test::FullFolder full;
    test::FileSizeLimit limit;
    QTemporaryDir plain;
    const QString dir = full.mounted() ? full.path() : plain.path();
    std::cout << "full folder: " << (full.mounted() ? "a 2 MB tmpfs filled to its last byte" : "a file size limit") << "\n";
    const QString target = QDir(dir).filePath(QStringLiteral("料金表.xlsx"));
    const QByteArray earlier = "the workbook saved last month";
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(earlier);
    }
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));

    test::FakeDialogs dialogs;
    test::ScopedDialogProvider use(dialogs);
    if (full.mounted()) full.fill();
    else limit.apply();
    EXPECT_FALSE(SaveGridWorkbook(target, QStringLiteral("ガス料金表"), QString(), QString(), sample(), QDate(2024, 5, 6)));
    limit.lift();
    full.release();
    ASSERT_EQ(dialogs.alerts().size(), 1);
    EXPECT_EQ(dialogs.alerts()[0], QStringLiteral("ブックを %1 に保存できませんでした。\nディスクの空き容量が不足しています。")
                                       .arg(QDir::toNativeSeparators(target)));
    EXPECT_EQ(contentOf(target), earlier);
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{QStringLiteral("料金表.xlsx")});

    dialogs.clear();
    EXPECT_TRUE(SaveGridWorkbook(target, QStringLiteral("ガス料金表"), QString(), QString(), sample(), QDate(2024, 5, 6)));
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(Workbook(target).cellText(QStringLiteral("B2")), QStringLiteral("ガス料金表"));
    EXPECT_EQ(beyondOwner(target), QFile::Permissions());
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{QStringLiteral("料金表.xlsx")});
}

// A folder that is not there is said so; a full temporary folder does not
// matter, since nothing is written outside the target's folder.
TEST(GridExport, AWorkbookNeedsOnlyItsOwnFolder)
{
    test::FakeDialogs dialogs;
    test::ScopedDialogProvider use(dialogs);
    QTemporaryDir out;
    const QString nowhere = out.filePath(QStringLiteral("なし/一覧.xlsx"));
    EXPECT_FALSE(SaveGridWorkbook(nowhere, QStringLiteral("一覧"), QString(), QString(), sample(), QDate(2024, 5, 6)));
    EXPECT_EQ(dialogs.alerts(), QStringList{QStringLiteral("ブックを %1 に保存できませんでした。\nパスが見つかりません。")
                                                 .arg(QDir::toNativeSeparators(nowhere))});

    test::FullFolder fullTemp;
    if (!fullTemp.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here for a full temporary folder";
    fullTemp.fill();
    test::ScopedEnv tmp("TMPDIR", fullTemp.path());
    dialogs.clear();
    const QString target = out.filePath(QStringLiteral("一覧.xlsx"));
    EXPECT_TRUE(SaveGridWorkbook(target, QStringLiteral("一覧"), QString(), QString(), sample(), QDate(2024, 5, 6)));
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(Workbook(target).cellText(QStringLiteral("A7")), QStringLiteral("0012"));
}

TEST(GridExport, TitlePlacementAndEmptyGrids)
{
    QTemporaryDir dir;
    ExportGrid one;
    one.columns = {{900, false}};
    one.rows = {{"見出し"}, {"1"}};
    const QString p1 = dir.filePath(QStringLiteral("one.xlsx"));
    ASSERT_TRUE(WriteGridWorkbook(p1, QStringLiteral("題"), QString(), QString(), one, QDate(2024, 1, 2)));
    Workbook w1(p1);
    for (const char* a : {"A2", "B2"}) EXPECT_EQ(w1.cellText(QString::fromUtf8(a)), QString()) << a;
    EXPECT_EQ(w1.cellText(QStringLiteral("A7")), QStringLiteral("1"));

    ExportGrid three = one;
    three.columns = {{900, false}, {900, false}, {900, false}};
    const QString p3 = dir.filePath(QStringLiteral("three.xlsx"));
    ASSERT_TRUE(WriteGridWorkbook(p3, QStringLiteral("題"), QString(), QString(), three, QDate(2024, 1, 2)));
    EXPECT_EQ(Workbook(p3).cellText(QStringLiteral("A2")), QStringLiteral("題"));

    ExportGrid none;
    none.columns = one.columns;
    const QString p0 = dir.filePath(QStringLiteral("none.xlsx"));
    EXPECT_FALSE(WriteGridWorkbook(p0, QStringLiteral("題"), QString(), QString(), none, QDate(2024, 1, 2)));
    EXPECT_FALSE(QFile::exists(p0));
}

TEST(GridExport, CellAddressesAndTimeStamp)
{
    EXPECT_EQ(XlsCell(QStringLiteral("C"), 5, 0, 0), QStringLiteral("C5"));
    EXPECT_EQ(XlsCell(QStringLiteral("Z"), 1, 1, 0), QStringLiteral("AA1"));
    EXPECT_EQ(XlsCell(QStringLiteral("AB"), 3, 2, 1), QStringLiteral("AD4"));
    EXPECT_EQ(XlsCell(QStringLiteral("ZY"), 9, 1, 0), QStringLiteral("ZZ9"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^20\\d{12}$")).match(TimeStamp()).hasMatch());
}

#include "SheetFixture.h"

#include "output/EX.h"
#include "output/OutputError.h"
#include "output/Workbook.h"

#include <gtest/gtest.h>
#include <zip.h>

using namespace kavro;
using kavro::test::TemplateFolder;

namespace {

QByteArray zipEntry(const QString& path, const char* name)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z) return {};
    QByteArray out;
    if (zip_file_t* f = zip_fopen(z, name, 0)) {
        char buf[4096];
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0) out.append(buf, qsizetype(n));
        zip_fclose(f);
    }
    zip_discard(z);
    return out;
}

}  // namespace

TEST(CellAddress, ParsesCellsAndBlocksAndRefusesTheRest)
{
    const CellRange r = ParseCellRange(QStringLiteral("A4:G61"));
    EXPECT_EQ((std::array{r.col1, r.row1, r.col2, r.row2}), (std::array{1, 4, 7, 61}));
    EXPECT_EQ(RangeAddress(ParseCellRange(QStringLiteral("$AA$47"))), QStringLiteral("AA47"));
    EXPECT_EQ(RangeAddress(ParseCellRange(QStringLiteral("C9:A2"))), QStringLiteral("A2:C9"));
    EXPECT_EQ(ColumnLetters(702), QStringLiteral("ZZ"));
    EXPECT_EQ(ColumnLetters(703), QStringLiteral("AAA"));
    for (const char* bad : {"", "4A", "A0", "A", "A1:", "XFE1", "A1048577", "A1:B2:C3", "Ａ1"})
        EXPECT_THROW(ParseCellRange(QString::fromUtf8(bad)), OutputError) << bad;
}

TEST(Workbook, ValuesThatReadAsNumbersBecomeNumbersUnlessTheCellIsText)
{
    TemplateFolder folder;
    const QString path = folder.makeSimple(QStringLiteral("t"));
    Workbook wb(path);
    struct Case { const char* cell; const char* value; bool number; const char* stored; };
    const Case cases[] = {
        {"A4", "12", true, "12"},
        {"A5", "0012", true, "12"},          // the spreadsheet drops leading zeros
        {"A6", "1,234", true, "1234"},
        {"A7", "-0.5", true, "-0.5"},
        {"A8", " 7 ", true, "7"},
        {"B4", "1E3", true, "1000"},
        {"B5", "12a", false, "12a"},
        {"B6", "1,23", false, "1,23"},
        {"B7", "9900-001", false, "9900-001"},
        {"B8", "山田 太郎", false, "山田 太郎"},
        {"C4", "0012345", false, "0012345"},  // column C is formatted as text
        {"H20", "0123", false, "0123"},       // a new cell takes its column's text format
        {"J3", "ｱｲｳ<&>", false, "ｱｲｳ<&>"},    // a new cell in a new row
    };
    for (const Case& c : cases) wb.setCell(QString::fromUtf8(c.cell), QString::fromUtf8(c.value));
    const QString out = folder.path() + QStringLiteral("/out.xlsx");
    wb.saveAs(out);
    Workbook back(out);
    for (const Case& c : cases) {
        EXPECT_EQ(back.cellText(QString::fromUtf8(c.cell)), QString::fromUtf8(c.stored)) << c.cell;
        EXPECT_EQ(back.cellIsNumber(QString::fromUtf8(c.cell)), c.number) << c.cell;
    }
    EXPECT_EQ(back.cellText(QStringLiteral("A1")), QStringLiteral("見出し"));  // the template's caption
}

TEST(Workbook, ABlockGetsTheValueInEveryCellAndTheEmptyTextClearsIt)
{
    TemplateFolder folder;
    const QString path = folder.makeSimple(QStringLiteral("t"));
    const QByteArray before = kavro::test::FileSha1(path);
    Workbook wb(path);
    wb.setCell(QStringLiteral("A4:C10"), QStringLiteral("x"));
    EXPECT_EQ(wb.cellText(QStringLiteral("C10")), QStringLiteral("x"));
    EXPECT_EQ(wb.cellText(QStringLiteral("D10")), QString());
    wb.setCell(QStringLiteral("A1"), QStringLiteral("new"));
    wb.setCell(QStringLiteral("B5:C6"), QString());
    const QString out = folder.path() + QStringLiteral("/out.xlsx");
    wb.saveAs(out);

    Workbook back(out);
    EXPECT_EQ(back.cellText(QStringLiteral("B4")), QStringLiteral("x"));
    EXPECT_EQ(back.cellText(QStringLiteral("B5")), QString());
    EXPECT_EQ(back.cellText(QStringLiteral("C6")), QString());
    EXPECT_EQ(back.cellText(QStringLiteral("A6")), QStringLiteral("x"));
    EXPECT_EQ(back.cellText(QStringLiteral("A1")), QStringLiteral("new"));
    EXPECT_EQ(kavro::test::FileSha1(path), before);

    // A cleared cell keeps its border (its style), and the XML declaration stays whole.
    const QByteArray xml = zipEntry(out, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>")) << xml.left(80).constData();
    EXPECT_TRUE(xml.contains("<c r=\"B5\" s=\"")) << xml.constData();
    EXPECT_TRUE(xml.contains("<dimension ref=\"A1:E10\"/>")) << xml.constData();
}

TEST(Workbook, MergeReplacesOverlapsAndUnmergeUndoesThem)
{
    TemplateFolder folder;
    Workbook wb(folder.makeSimple(QStringLiteral("t")));
    EXPECT_EQ(wb.mergedRanges(), QStringList{QStringLiteral("E1:F1")});
    wb.setCell(QStringLiteral("A4"), QStringLiteral("keep"));
    wb.setCell(QStringLiteral("B4"), QStringLiteral("lost"));
    wb.mergeCells(QStringLiteral("A4:B5"), true);
    wb.mergeCells(QStringLiteral("F1:G2"), true);  // overlaps E1:F1, which goes
    EXPECT_EQ(wb.mergedRanges(), (QStringList{QStringLiteral("A4:B5"), QStringLiteral("F1:G2")}));
    EXPECT_EQ(wb.cellText(QStringLiteral("A4")), QStringLiteral("keep"));
    EXPECT_EQ(wb.cellText(QStringLiteral("B4")), QString());
    wb.mergeCells(QStringLiteral("B5"), false);     // any overlap unmerges
    wb.mergeCells(QStringLiteral("G2"), false);
    EXPECT_TRUE(wb.mergedRanges().isEmpty());

    wb.mergeCells(QStringLiteral("C3:D3"), true);
    const QString out = folder.path() + QStringLiteral("/out.xlsx");
    wb.saveAs(out);
    EXPECT_EQ(Workbook(out).mergedRanges(), QStringList{QStringLiteral("C3:D3")});
    const QByteArray xml = zipEntry(out, "xl/worksheets/sheet1.xml");
    // Schema order: mergeCells after sheetData, before the page margins.
    EXPECT_LT(xml.indexOf("</sheetData>"), xml.indexOf("<mergeCells count=\"1\">"));
    EXPECT_LT(xml.indexOf("<mergeCells"), xml.indexOf("<pageMargins"));
}

TEST(Workbook, MissingFilesAndSheetsAreErrors)
{
    TemplateFolder folder;
    EXPECT_THROW(Workbook(folder.prt(QStringLiteral("none"))), OutputError);
    QFile junk(folder.prt(QStringLiteral("junk")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a workbook");
    junk.close();
    EXPECT_THROW(Workbook(folder.prt(QStringLiteral("junk"))), OutputError);

    const QString other = folder.prt(QStringLiteral("other"));
    lxw_workbook* wb = workbook_new(QFile::encodeName(other).constData());
    workbook_add_worksheet(wb, "請求書");
    workbook_close(wb);
    EXPECT_THROW(Workbook{other}, OutputError);
}

TEST(EX, SingleSheetCallsWorkOnTheOpenTemplateAndLeaveItUnchanged)
{
    TemplateFolder folder;
    const QString path = folder.makeSimple(QStringLiteral("価格表"));
    const QByteArray before = kavro::test::FileSha1(path);
    kavro::test::KeepingOutput out;

    EXPECT_THROW(XlsSetCell(QStringLiteral("A1"), QStringLiteral("x")), OutputError);  // nothing open
    EXPECT_THROW(XlsOpen(QStringLiteral("ありません")), OutputError);

    XlsOpen(QStringLiteral("価格表"));
    XlsSetCell(QStringLiteral("A4"), QStringLiteral("一枚目"));
    XlsMergeCells(QStringLiteral("A5:B5"), QString());  // anything but "0" merges
    XlsPrint();
    XlsSetCell(QStringLiteral("A4"), QStringLiteral("二枚目"));
    XlsMergeCells(QStringLiteral("A5:B5"), QStringLiteral("0"));
    XlsPrint();
    XlsClose();
    EXPECT_FALSE(XlsIsOpen());

    ASSERT_EQ(out.jobs.size(), 1u);
    const auto& pages = out.jobs[0].pages;
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(out.jobs[0].title, QStringLiteral("価格表"));
    EXPECT_EQ(pages[0]->cellText(QStringLiteral("A4")), QStringLiteral("一枚目"));
    EXPECT_TRUE(pages[0]->mergedRanges().contains(QStringLiteral("A5:B5")));
    EXPECT_EQ(pages[1]->cellText(QStringLiteral("A4")), QStringLiteral("二枚目"));
    EXPECT_FALSE(pages[1]->mergedRanges().contains(QStringLiteral("A5:B5")));
    EXPECT_EQ(kavro::test::FileSha1(path), before);

    // A report closed without a print sends nothing.
    XlsOpen(QStringLiteral("価格表"));
    XlsClose();
    EXPECT_EQ(out.jobs.size(), 1u);
}

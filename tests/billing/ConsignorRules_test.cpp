/*
 * Drives the rule objects behind the consignor screens against a temporary database and scripted
 * dialogs, then compares what they stored, showed and refused. A test fills the box list by
 * position, calls a load, save, step or delete, and checks the stored rows, the alerts, the
 * focused box and the boxes left behind. The bank and post office rules share the Bnk table and
 * are kept apart by the code PostOfficeCode, while the settings rules work on a range of UserOP
 * codes. The reply to a delete question has to be given with dialogs.answer before Delete is
 * called.
 */
#include "billing/BKItakuRules.h"
#include "billing/MstBnkRules.h"
#include "billing/MstYubinRules.h"

#include "shell/Consignor.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kavro;
using test::FakeDialogs;

namespace {

// The member order matters: db refers into tmp, and use refers to dialogs, so each is declared
// after what it depends on and destroyed before it. GoogleTest builds a new fixture for each test,
// so no rows or alerts carry over.
struct Consignors : ::testing::Test {
    test::TempDatabase tmp;
    Database& db = tmp.db();
    FakeDialogs dialogs;
    test::ScopedDialogProvider use{dialogs};

    // Every column of the Bnk row, "|" between, Null as "null".
    QString row(int code)
    {
        // The expected strings below follow this column order. A missing row reads "none", a Null
        // column "null", and an empty or blank text shows as it is, so the three cases stay
        // distinct.
        Statement st = db.prepare(QStringLiteral("SELECT Code, Stn, BkName, StnName, ItakuCode, Itakusya, fName, Syurui, KozaNo, "
                                                 "Saifurikae, Keiyaku, Jimusyo FROM Bnk WHERE Code=?"));
        st.bind(1, code);
        if (!st.step()) return QStringLiteral("none");
        QStringList cols;
        for (int i = 0; i < st.columnCount(); ++i) cols << (st.value(i).isNull() ? QStringLiteral("null") : st.value(i).toString());
        return cols.join(u'|');
    }
    int count() { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Bnk")).toInt(); }
    // Inserts straight into the table, past the checks of the rules, so a test can also place the
    // post office's row here. Saifurikae, Keiyaku and Jimusyo are not given.
    void bank(int code, int stn, const char* name)
    {
        db.exec(QStringLiteral("INSERT INTO Bnk (Code, Stn, BkName, StnName, ItakuCode, Itakusya, fName, Syurui, KozaNo) "
                               "VALUES (?, ?, ?, 'ｼﾃﾝ', '1234567', 'ｶﾌﾞﾛ', 'FD.TXT', '1', '7654321')"),
                {code, stn, QString::fromUtf8(name)});
    }
};

// Valid input for the bank screen except for the account number, the last box, which is left
// empty. A caller that expects Save to succeed must fill it first.
QStringList filledBank()
{
    return {QStringLiteral("5"),        QStringLiteral("12"),     QStringLiteral(" ﾃｽﾄ"), QStringLiteral("ﾎﾝﾃﾝ"),
            QStringLiteral("1234567"),  QStringLiteral("ｶﾌﾞﾛ"),   QStringLiteral("C:\\FD\\DATA.TXT"),
            QStringLiteral("1"),        QString()};
}

}  // namespace

TEST_F(Consignors, BankSaveAndLoad)
{
    MstBnkRules rules(db);
    rules.ClrScreen();
    EXPECT_EQ(rules.box, QStringList(9, QString()));  // no code proposed
    rules.box = filledBank();
    // The account number is text and keeps its leading zeros, unlike the code and branch, which
    // are stored as 5 and 12.
    rules.box[MstBnkRules::KozaNo] = QStringLiteral("0012345");
    rules.Save();
    EXPECT_TRUE(dialogs.alerts().isEmpty()) << qPrintable(dialogs.alerts().join(u' '));
    // Texts as typed (the leading blank kept); columns the screen has not, Null.
    EXPECT_EQ(row(5), QStringLiteral("5|12| ﾃｽﾄ|ﾎﾝﾃﾝ|1234567|ｶﾌﾞﾛ|C:\\FD\\DATA.TXT|1|0012345|null|null|null"));
    // A successful save empties the boxes and sends the focus back to the code.
    EXPECT_EQ(rules.box, QStringList(9, QString()));
    EXPECT_EQ(rules.focusBox, 0);

    // The code is looked up as a number, so "05" finds row 5. Loading pads the code to four digits
    // and the branch to three, giving "0005" and "012", and trims the bank name. The save that
    // follows therefore stores the name without its leading blank.
    rules.box[0] = QStringLiteral("05");
    EXPECT_TRUE(rules.DispRec());
    EXPECT_EQ(rules.box, (QStringList{"0005", "012", "ﾃｽﾄ", "ﾎﾝﾃﾝ", "1234567", "ｶﾌﾞﾛ", "C:\\FD\\DATA.TXT", "1", "0012345"}));
    // Saved again: the same row, edited in place.
    rules.box[MstBnkRules::StnName] = QStringLiteral("ｼﾃﾝ");
    rules.Save();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(row(5), QStringLiteral("5|12|ﾃｽﾄ|ｼﾃﾝ|1234567|ｶﾌﾞﾛ|C:\\FD\\DATA.TXT|1|0012345|null|null|null"));

    // An unknown code empties the boxes and keeps what was typed.
    rules.box = filledBank();
    rules.box[0] = QStringLiteral("7");
    // The result is true although no row was found. Here the code stays "7", without padding.
    EXPECT_TRUE(rules.DispRec());
    EXPECT_EQ(rules.box, (QStringList{"7", "", "", "", "", "", "", "", ""}));
}

// Each refused check: its message, its box focused, nothing stored, and
// everything typed kept.
TEST_F(Consignors, BankRefusals)
{
    MstBnkRules rules(db);
    // The box in each case is both the one spoiled and the one that must receive the focus. A code
    // of "0" and a branch of "000" count as missing, and full-width digits are refused as not
    // being digits.
    const struct { int box; const char* text; const char* message; } cases[] = {
        {MstBnkRules::Code, "", "銀行コードを入れてください。"},
        {MstBnkRules::Code, "0", "銀行コードを入れてください。"},
        {MstBnkRules::Code, "12a", "銀行コードは数字で入れてください。"},
        {MstBnkRules::Code, "１２", "銀行コードは数字で入れてください。"},
        {MstBnkRules::Code, "-5", "銀行コードは数字で入れてください。"},
        {MstBnkRules::Code, "9900", "9900は郵便局のコードです。郵便委託者設定で入れてください。"},
        {MstBnkRules::Stn, "", "支店を入れてください。"},
        {MstBnkRules::Stn, "000", "支店を入れてください。"},
        {MstBnkRules::Stn, "1-2", "支店は数字で入れてください。"},
        {MstBnkRules::BkName, "  ", "銀行名を入れてください。"},
        {MstBnkRules::StnName, "", "支店名を入れてください。"},
        {MstBnkRules::ItakuCode, "", "委託者コードを入れてください。"},
        {MstBnkRules::Itakusya, "", "委託者名を入れてください。"},
        {MstBnkRules::FName, " ", "ファイル名を入れてください。"},
        {MstBnkRules::FName, "..\\FD.TXT", "ファイル名に「..」は使えません。"},
        {MstBnkRules::FName, "C:\\X\\..\\Kavro.MDB", "ファイル名に「..」は使えません。"},
        {MstBnkRules::Syurui, "", "種別を入れてください。"},
        {MstBnkRules::KozaNo, "", "口座番号を入れてください。"},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        QStringList typed = filledBank();
        // Filled before the case's own text goes in, so that just one box is wrong. In the KozaNo
        // case the next line empties it again; the other order would lose that case.
        typed[MstBnkRules::KozaNo] = QStringLiteral("1");
        typed[c.box] = QString::fromUtf8(c.text);
        rules.box = typed;
        rules.Save();
        EXPECT_EQ(dialogs.alerts(), QStringList{QString::fromUtf8(c.message)}) << c.box << " " << c.text;
        EXPECT_EQ(rules.focusBox, c.box) << c.text;
        EXPECT_EQ(rules.box, typed) << c.text;
        EXPECT_EQ(count(), 0) << c.text;
    }
}

TEST_F(Consignors, BankStepsAndDelete)
{
    bank(3, 1, "ｻﾝ");
    bank(8, 2, "ﾊﾁ");
    // In code order this row lies between 8 and 9901, so stepping in either direction has to pass
    // over it.
    bank(PostOfficeCode, 0, "ﾕｳｾｲ");
    bank(9901, 1, "ｷｭｳ");
    MstBnkRules rules(db);
    const auto name = [&] { return rules.box[MstBnkRules::BkName]; };
    rules.ClrScreen();
    // With the code box empty, a step to the right starts at the lowest code, 3.
    rules.cmdRight_Click();
    EXPECT_EQ(name(), QStringLiteral("ｻﾝ"));
    rules.cmdRight_Click();
    EXPECT_EQ(name(), QStringLiteral("ﾊﾁ"));
    rules.cmdRight_Click();  // over the post office
    EXPECT_EQ(rules.box[0], QStringLiteral("9901"));
    rules.cmdLeft_Click();
    EXPECT_EQ(rules.box[0], QStringLiteral("0008"));
    rules.box[0] = QStringLiteral("9901");
    rules.cmdRight_Click();  // past the last: cleared, the code box too
    EXPECT_EQ(rules.box, QStringList(9, QString()));
    EXPECT_TRUE(dialogs.alerts().isEmpty());

    // The post office's row is not loaded, saved or deleted here.
    rules.box[0] = QStringLiteral("9900");
    EXPECT_FALSE(rules.DispRec());
    // A yes is ready, so a Delete that did ask would remove the row. The two alerts expected below
    // come from DispRec and Delete, one each, and no question may appear.
    dialogs.answer(true);
    rules.Delete();
    EXPECT_EQ(dialogs.alerts(), QStringList(2, MstBnkRules::PostOfficeMessage()));
    EXPECT_TRUE(dialogs.questions().isEmpty());
    EXPECT_NE(row(PostOfficeCode), QStringLiteral("none"));
    dialogs.clear();

    // Deleted by code and branch: another branch deletes nothing.
    rules.box = QStringList{"8", "1", "", "", "", "", "", "", ""};
    dialogs.answer(true);
    rules.Delete();
    EXPECT_EQ(dialogs.questions(), QStringList{MstBnkRules::DeleteQuestion()});
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(rules.box, QStringList(9, QString()));
    rules.box = QStringList{"8", "2", "", "", "", "", "", "", ""};
    dialogs.answer(false);
    rules.Delete();
    EXPECT_EQ(count(), 4);
    dialogs.answer(true);
    rules.Delete();
    EXPECT_EQ(row(8), QStringLiteral("none"));
    // No reply is prepared for this call. The question count stays at the three asked since the
    // dialogs were cleared, which shows that the branch is checked first.
    rules.box = QStringList{"3", "x", "", "", "", "", "", "", ""};
    rules.Delete();  // a branch that is no number: refused before the question
    EXPECT_EQ(dialogs.alerts(), QStringList{MstBnkRules::BranchDigitsMessage()});
    EXPECT_EQ(dialogs.questions().size(), 3);
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(Consignors, PostOffice)
{
    MstYubinRules rules(db);
    rules.ClrScreen();
    // An empty post office screen is not blank: the code, the name and the file name are filled in
    // advance. Later saves and deletes must return to this same list.
    const QStringList presets{"9900", "", "ﾕｳｾｲｼﾖｳﾁﾖｷﾝｷﾖｸ", "", "", "", "jiharai", "", "", "", ""};
    EXPECT_EQ(rules.box, presets);
    EXPECT_EQ(rules.focusBox, -1);  // the focus does not move
    EXPECT_TRUE(rules.DispRec());   // no row yet: the presets
    EXPECT_EQ(rules.box, presets);

    // Boxes 3, 8 and 9 are left empty on purpose: the save below accepts them so.
    const auto filled = [] {
        return QStringList{"9900", "012", "ﾕｳｾｲ", "", "12345678", "ｶﾌﾞﾛ", "jiharai", "123456", "", "", "本局"};
    };
    // The branch must have exactly three characters here, whereas the bank screen takes "12". A
    // wrong length gives the message for a missing branch; "1a2" has the right length and so
    // reaches the digit check.
    const struct { int box; const char* text; const char* message; } refusals[] = {
        {MstYubinRules::Stn, "12", "支店を入れてください。"},
        {MstYubinRules::Stn, "1234", "支店を入れてください。"},
        {MstYubinRules::Stn, "1a2", "支店は数字で入れてください。"},
        {MstYubinRules::BkName, " ", "郵便局を入れてください。"},
        {MstYubinRules::ItakuCode, "", "委託者コードを入れてください。"},
        {MstYubinRules::Itakusya, "", "委託者名を入れてください。"},
        {MstYubinRules::FName, "", "ファイル名を入れてください。"},
        {MstYubinRules::FName, "C:\\..\\jiharai", "ファイル名に「..」は使えません。"},
        {MstYubinRules::KozaNo, "", "口座番号を入れてください。"},
    };
    for (const auto& r : refusals) {
        dialogs.clear();
        QStringList typed = filled();
        typed[r.box] = QString::fromUtf8(r.text);
        rules.box = typed;
        rules.Save();
        EXPECT_EQ(dialogs.alerts(), QStringList{QString::fromUtf8(r.message)}) << r.text;
        EXPECT_EQ(rules.focusBox, r.box);
        EXPECT_EQ(rules.box, typed);
        EXPECT_EQ(count(), 0);
    }

    // The code is fixed: whatever the box holds, the row is 9900.
    dialogs.clear();
    rules.box = filled();
    rules.box[0] = QStringLiteral("1234");
    rules.Save();
    EXPECT_TRUE(dialogs.alerts().isEmpty());
    // Optional boxes left empty are stored as a single blank, while Syurui, which has no box on
    // this screen, stays Null. The branch "012" is stored as the number 12.
    EXPECT_EQ(row(PostOfficeCode), QStringLiteral("9900|12|ﾕｳｾｲ| |12345678|ｶﾌﾞﾛ|jiharai|null|123456| | |本局"));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(rules.box, presets);
    // The code cannot be changed here, so the focus returns to the branch instead of box 0.
    EXPECT_EQ(rules.focusBox, MstYubinRules::Stn);
    // Reading the record back restores the three-digit branch and turns the stored blank into an
    // empty text.
    const ConsignorRecord y = GetYubin(db);
    EXPECT_EQ(y.stnCode, QStringLiteral("012"));
    EXPECT_EQ(y.saifurikae, QString());
    EXPECT_EQ(y.jimusyo, QStringLiteral("本局"));

    rules.ClrScreen();
    EXPECT_TRUE(rules.DispRec());
    EXPECT_EQ(rules.box, (QStringList{"9900", "012", "ﾕｳｾｲ", "", "12345678", "ｶﾌﾞﾛ", "jiharai", "123456", "", "", "本局"}));

    // 削除 asks, and deletes the row 9900 of the branch in the box only; the
    // screen then shows the presets.
    bank(3, 12, "ｻﾝ");
    // Bank 3 shares branch 12 with the post office, so a delete that matched on the branch alone,
    // or on the code typed in the box, would take this row too.
    dialogs.clear();
    rules.box[MstYubinRules::Stn] = QStringLiteral("013");
    dialogs.answer(true);
    rules.Delete();
    EXPECT_NE(row(PostOfficeCode), QStringLiteral("none"));
    EXPECT_EQ(rules.box, presets);
    // The previous delete put the presets back, which emptied the branch, so it has to be typed
    // again.
    rules.box[MstYubinRules::Stn] = QStringLiteral("012");
    rules.box[0] = QStringLiteral("0003");  // the code is fixed: never another bank's row
    dialogs.answer(true);
    rules.Delete();
    EXPECT_EQ(dialogs.questions(), QStringList(2, MstBnkRules::DeleteQuestion()));
    EXPECT_EQ(row(PostOfficeCode), QStringLiteral("none"));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(rules.box, presets);
}

TEST_F(Consignors, SettingsRows)
{
    // Codes 4 to 19 sit four above their box, as in 19 to 15. Code 20 has no box, and the last two
    // are crossed: 21 goes to box 17 and 22 to box 16.
    EXPECT_EQ(BKItakuRules::BoxOfCode(4), 0);
    EXPECT_EQ(BKItakuRules::BoxOfCode(19), 15);
    EXPECT_EQ(BKItakuRules::BoxOfCode(20), -1);
    EXPECT_EQ(BKItakuRules::BoxOfCode(21), 17);
    EXPECT_EQ(BKItakuRules::BoxOfCode(22), 16);
    EXPECT_EQ(BKItakuRules::BoxOfCode(3), -1);

    // With the range emptied, the first Save has to insert its rows. Codes 3 and 23 lie just
    // outside it and must not reach the boxes.
    db.exec(QStringLiteral("DELETE FROM UserOP WHERE Code>=4 AND Code<=22"));
    db.exec(QStringLiteral("INSERT INTO UserOP (Code, contents) VALUES (3, '999'), (23, 'x')"));
    BKItakuRules rules(db);
    // Loading must overwrite old text even when the row for a box is missing.
    rules.box[0] = QStringLiteral("left over");
    rules.LoadItaku();
    EXPECT_EQ(rules.box, QStringList(18, QString()));
    rules.box[1] = QStringLiteral(" ｶﾌﾞﾛ ");
    rules.box[17] = QStringLiteral("1234567");
    rules.box[16] = QStringLiteral("27");
    rules.Save();
    const auto contents = [&](int code) {
        const Value v = db.scalar(QStringLiteral("SELECT contents FROM UserOP WHERE Code=?"), {code});
        return v.isNull() ? QStringLiteral("null") : v.toString();
    };
    // Codes 4 to 22 make 19 rows for 18 boxes: Save also creates row 20, with Null contents. An
    // empty box is stored as one blank, and typed blanks are kept.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM UserOP WHERE Code>=4 AND Code<=22")).toInt(), 19);
    EXPECT_EQ(contents(4), QStringLiteral(" "));
    EXPECT_EQ(contents(5), QStringLiteral(" ｶﾌﾞﾛ "));
    EXPECT_EQ(contents(20), QStringLiteral("null"));
    EXPECT_EQ(contents(21), QStringLiteral("1234567"));
    EXPECT_EQ(contents(22), QStringLiteral("27"));
    EXPECT_EQ(contents(3), QStringLiteral("999"));

    // Row 20 now exists with a text of its own, so the second Save shows that it is created when
    // missing but not overwritten.
    db.exec(QStringLiteral("UPDATE UserOP SET contents='keep' WHERE Code=20"));
    rules.LoadItaku();
    EXPECT_EQ(rules.box[1], QStringLiteral("ｶﾌﾞﾛ"));
    EXPECT_EQ(rules.box[0], QString());  // the stored blank reads empty
    EXPECT_EQ(rules.box[16], QStringLiteral("27"));
    rules.Save();
    EXPECT_EQ(contents(20), QStringLiteral("keep"));  // the row without a box is never written
}

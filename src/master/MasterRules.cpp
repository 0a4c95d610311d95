/*
 * Carries out the operations of a master screen on the texts in box, with focusBox as the answer
 * about the focus. Loading, stepping, deleting and saving all begin with checkedCode, so a refused
 * code stops them before they touch the table. Derived screens supply the columns, the display of
 * a row and further checks through virtual methods. SaveRec leaves in keepScreen_ whether Save may
 * clear the screen afterwards.
 */
#include "master/MasterRules.h"

#include "shell/Dialogs.h"
#include "shell/Lookups.h"
#include "shell/Utility.h"
#include "shell/dbAccess.h"

namespace kavro {

// An empty table name is let through unchecked for screens that choose their table later; setTable
// must then run before any operation that builds SQL. Box 0 is used throughout, so boxCount must
// be at least 1.
MasterRules::MasterRules(Database& db, QString table, int boxCount, QString deleteQuestion)
    : db_(db), table_(table.isEmpty() ? table : CheckedTableName(table)), deleteQuestion_(std::move(deleteQuestion))
{
    for (int i = 0; i < boxCount; ++i) box << QString();
}

QString MasterRules::BadCodeMessage()
{
    return QStringLiteral("コード番号は不正です。コードは整数で入れて下さい。");
}

Value TextColumn(const QString& boxText)
{
    return Value(EmptyToSpace(boxText));
}

std::optional<std::int32_t> MasterRules::readCode(const QString& text)
{
    // "12-3" or "1.2.3" must never reach another record: the whole text has
    // to be one whole number of the column's range.
    const auto code = CheckedLong(text);
    if (!code) {
        Alert(BadCodeMessage());
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*code);
}

std::optional<std::int32_t> MasterRules::checkedCode()
{
    const auto code = readCode(box[0]);
    if (!code) focusBox = 0;
    return code;
}

void MasterRules::ClrScreen()
{
    for (QString& t : box) t.clear();
    // After code 99999 the next one would not fit a five-byte box: cut to
    // it, it would name another record.
    if (proposeCode) {
        const QString next = TrimStr(static_cast<std::int64_t>(GetNextCode(db_, table_)));
        if (codeBytes_ <= 0 || next.size() <= codeBytes_) box[0] = next;
    }
    focusBox = clearFocusesCode ? homeBox : -1;
}

bool MasterRules::DispRec()
{
    const auto code = checkedCode();
    if (!code) return false;
    Statement st = db_.prepare(QStringLiteral("SELECT * FROM %1 WHERE Code=?").arg(table_));
    st.bind(1, *code);
    if (st.step()) {
        showRecord(st);
    } else {
        // ClrScreen puts a proposed code into box 0, so the typed one is saved first and put back.
        const QString typed = box[0];
        ClrScreen();
        box[0] = typed;
    }
    focusBox = -1;
    return true;
}

// The code in the box need not exist: with records 3 and 7, stepping on from 5 loads 7, and
// stepping back loads 3.
void MasterRules::step(bool next)
{
    const auto code = checkedCode();
    if (!code) return;
    // The brackets keep an OR inside the condition from widening the code comparison.
    const QString also = stepCondition().isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(stepCondition());
    Statement st = db_.prepare(next ? QStringLiteral("SELECT Code FROM %1 WHERE Code>?%2 ORDER BY Code").arg(table_, also)
                                    : QStringLiteral("SELECT Code FROM %1 WHERE Code<?%2 ORDER BY Code DESC").arg(table_, also));
    st.bind(1, *code);
    if (!st.step()) {
        ClrScreen();
        return;
    }
    box[0] = TrimStr(NullToZero(st.value(0)).toInt64());
    DispRec();
}

bool MasterRules::exists(std::int32_t code)
{
    return !db_.scalar(QStringLiteral("SELECT Code FROM %1 WHERE Code=?").arg(table_), {code}).isNull();
}

void MasterRules::Delete()
{
    const auto code = checkedCode();
    if (!code) return;
    if (!deleteWanted(*code)) return;
    // The key is read before the question, so the user is not asked to confirm a deletion that a
    // bad key would refuse.
    const std::optional<Columns> key = deleteKey();
    if (!key) return;
    if (!Confirm(deleteQuestion_, QStringLiteral("はい"), QStringLiteral("いいえ"))) return;
    if (!deleteAllowed(*code)) return;
    QString where = QStringLiteral("Code=?");
    for (const auto& c : *key) where += QStringLiteral(" AND ") + c.first + QStringLiteral("=?");
    Statement st = db_.prepare(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table_, where));
    st.bind(1, *code);
    int i = 2;
    for (const auto& c : *key) st.bind(i++, c.second);
    st.exec();
    ClrScreen();
}

bool MasterRules::acceptCode(std::int32_t code)
{
    if (code != 0) return true;
    Alert(QStringLiteral("コード番号は不正です。"));
    return false;
}

bool MasterRules::SaveRec()
{
    // Cleared first, so that an earlier refusal does not decide what this save does with the
    // screen.
    keepScreen_ = false;
    const auto code = checkedCode();
    if (!code) {
        keepScreen_ = true;
        return false;
    }
    if (!acceptCode(*code)) {
        focusBox = 0;
        keepScreen_ = keepAfterRefusal;
        return false;
    }
    if (!checkRecord()) {
        if (keepAfterRefusal) keepScreen_ = true;
        return false;
    }
    const Columns cols = recordColumns();
    QStringList names;
    for (const auto& c : cols) names << c.first;
    // Code comes last in both statements, so one binding order serves both. With columns Namae and
    // Kana, parameters 1 and 2 are their values and 3 is the code. recordColumns must give at
    // least one column, or neither statement is valid SQL.
    Statement st = [&] {
        if (exists(*code)) {
            QStringList sets;
            for (const QString& n : names) sets << n + QStringLiteral("=?");
            return db_.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE Code=?").arg(table_, sets.join(u',')));
        }
        QStringList marks(names.size() + 1, QStringLiteral("?"));
        return db_.prepare(QStringLiteral("INSERT INTO %1 (%2,Code) VALUES (%3)")
                               .arg(table_, names.join(u','), marks.join(u',')));
    }();
    int i = 1;
    for (const auto& c : cols) st.bind(i++, c.second);
    st.bind(i, *code);
    st.exec();
    return true;
}

void MasterRules::Save()
{
    SaveRec();
    // A code that is not a whole number (or a refusal that asks for it)
    // keeps the screen as typed, so the user can mend it; any other refusal
    // clears, as a save always did.
    if (keepScreen_) return;
    ClrScreen();
    // Set again because ClrScreen leaves -1 on screens whose clearing does not move the focus.
    focusBox = homeBox;
}

}  // namespace kavro

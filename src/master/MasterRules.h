#pragma once
// The rules of a master screen that keeps one record at a time by its
// numeric code (areas, products, code tables, customers): load by code,
// previous and next by code, a cleared screen proposing the highest code + 1,
// delete after a question, save by adding or editing. No widgets: the form
// copies its boxes into `box` before an operation and back afterwards, and
// puts the focus where `focusBox` says.
#include "platform/Database.h"
#include "shell/Lookups.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kavro {

class MasterRules {
public:
    // `table` and the column names come from the screen's code, never from
    // typed text. box(0) is the code box; `boxCount` counts it.
    MasterRules(Database& db, QString table, int boxCount, QString deleteQuestion);
    virtual ~MasterRules() = default;

    Database& db() const { return db_; }
    const QString& table() const { return table_; }

    // The texts of ebox(0) .. ebox(n-1).
    QStringList box;
    // The box that gets the focus with its text selected after an
    // operation; -1 when the operation leaves the focus alone.
    int focusBox = -1;

    // Empties every box, proposes GetNextCode in box 0 (unless the screen
    // proposes none) and wants the home box focused. A proposal longer than
    // the code box is not made: the box stays empty for the user to type. A
    // screen with defaults for a new record adds them after the base.
    virtual void ClrScreen();
    // The code box's length in bytes (0: no limit), for the proposal.
    void setCodeBytes(int bytes) { codeBytes_ = bytes; }
    // Loads the record of the code in box 0: the other boxes show it, or the
    // screen is cleared for a new record under the typed code (kept as
    // typed). False when the code was refused (message shown, nothing
    // changed).
    bool DispRec();
    // "←" / "→": the next lower / higher code is loaded; without one the
    // screen is cleared with a proposed code.
    void cmdLeft_Click() { step(false); }
    void cmdRight_Click() { step(true); }
    // "削除": asks first; on yes deletes the record of the code and clears.
    void Delete();
    // "保存": SaveRec, then the screen is cleared, unless the code itself
    // was refused (the screen then keeps what was typed).
    void Save();
    // Checks the screen and writes it into the table (one statement); true
    // when written.
    bool SaveRec();

    // The code in box 0 as the screen reads it (readCode); nullopt after the
    // refusal's message, with the code box to be focused.
    std::optional<std::int32_t> checkedCode();

    // The message for a code that is not a whole number in range.
    static QString BadCodeMessage();

protected:
    // A screen that keeps several tables of one layout names the table it
    // works on now (a name from its own code).
    // Empty until a screen that keeps several tables has chosen one.
    void setTable(const QString& table) { table_ = table.isEmpty() ? table : CheckedTableName(table); }
    // Whether ClrScreen wants the code box focused; a screen whose clear
    // leaves the focus on the pressed button sets it false (saving still
    // ends in the code box).
    bool clearFocusesCode = true;
    // Whether a cleared screen proposes the next free code in box 0.
    bool proposeCode = true;
    // The box focused after a clearing and a save: the code box, unless the
    // screen fixes its code.
    int homeBox = 0;
    // Whether "保存" keeps what was typed after every refused check (the
    // consignor screens), not only after a refused code.
    bool keepAfterRefusal = false;
    // Reads the typed code; the default takes the checked whole number
    // NumVal reads. On a refusal it shows its message and gives nullopt.
    virtual std::optional<std::int32_t> readCode(const QString& text);
    // The save check of a whole-number code; the default refuses 0 only.
    // On a refusal it shows its message and returns false.
    virtual bool acceptCode(std::int32_t code);
    using Columns = std::vector<std::pair<QString, Value>>;
    // Fills box(1) .. from the record's row ("SELECT * FROM table").
    virtual void showRecord(const Statement& row) = 0;
    // The checks of the screen beyond the code (box 0 is checked already);
    // on a refusal it shows its message, sets focusBox and returns false.
    // The screen is cleared after a refusal unless it calls keepScreen().
    virtual bool checkRecord() { return true; }
    // After the current refusal "保存" keeps what was typed, to be mended.
    void keepScreen() { keepScreen_ = true; }
    // The columns other than Code and their values from the boxes.
    virtual Columns recordColumns() const = 0;
    // Whether "削除" asks at all for this code (false: nothing happens).
    virtual bool deleteWanted(std::int32_t /*code*/) const { return true; }
    // The key columns of "削除" beside Code (a screen that deletes by code
    // and branch), checked before the question; nullopt after a refusal's
    // message, and nothing is asked or deleted.
    virtual std::optional<Columns> deleteKey() { return Columns{}; }
    // A condition (SQL from the screen's own code) that "←" and "→" add to
    // leave rows out; empty for none.
    virtual QString stepCondition() const { return {}; }
    // The checks after the question: on a refusal it shows its message and
    // returns false, and the screen stays as it was.
    virtual bool deleteAllowed(std::int32_t /*code*/) { return true; }

private:
    void step(bool next);
    bool exists(std::int32_t code);

    Database& db_;
    QString table_;
    QString deleteQuestion_;
    bool keepScreen_ = false;
    int codeBytes_ = 0;
};

// The code table masters' and the area master's text columns: empty text is
// stored as one blank.
Value TextColumn(const QString& boxText);

}  // namespace kavro

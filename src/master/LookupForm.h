#pragma once
// The protocol of every search list: the caller calls the list's init,
// shows it modally (RunLookup), and reads Selected and SelCode. A click on a
// row chooses it and hides the list; the close box chooses nothing. Each
// list exists once for the run and is kept hidden between uses.
#include "master/LookupLists.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace kavro {

class LookupForm : public QDialog {
    Q_OBJECT
public:
    explicit LookupForm(Database& db);

    bool Selected = false;
    QString SelCode;

    QTableWidget* List() const { return list_; }
    // The click on a grid row (row of the data, from 0).
    virtual void List_Click(int row);
    // Number of document rows the grid shows.
    int rowCount() const;

    void setDatabase(Database& db) { db_ = &db; }

protected:
    Database& db() const { return *db_; }
    // Sets the grid's columns (headings shown when the layout has them) and
    // its rows.
    void setGrid(const std::vector<LookupColumn>& layout, const LookupRows& rows);
    // Empties the grid's rows, keeping its columns.
    void clearRows();
    // The window as designed, for the next use after the close box.
    virtual void resetToDesign();
    void closeEvent(QCloseEvent* e) override;
    // No list leaves by Escape: the close box is the way out.
    void keyPressEvent(QKeyEvent* e) override;
    void choose(const QString& code);
    // Places the grid and the label "クリックで決定" under it.
    void placeGrid(int leftTw, int topTw, int widthTw, int heightTw);

private:
    Database* db_;
    QTableWidget* list_;
    QLabel* hint_;
};

// The caller's side: shows the list modally and, when a row was chosen,
// writes its code into `box` and, unless `enter` is false, presses Enter in
// the box so that the screen handles the code as typed. True when chosen.
bool RunLookup(LookupForm& form, QLineEdit* box, bool enter = true);

// The caller's way of showing a list modally; tests may replace it (a
// function that picks a row, say) and get the old one back.
using LookupShow = void (*)(LookupForm&);
LookupShow SetLookupShow(LookupShow show);

// The one instance of a list for the whole run, on the database given.
template <class Form>
Form& LookupInstance(Database& db)
{
    static QPointer<Form> form;
    if (!form) form = new Form(db);
    form->setDatabase(db);
    return *form;
}

}  // namespace kavro

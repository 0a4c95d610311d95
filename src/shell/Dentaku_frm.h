#pragma once
// The memo calculator "メモ型電卓": expressions typed one per line, Enter
// shows the value of the last line. Opened without blocking by the gas
// rate screen; one window at a time.
#include "platform/Currency.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kavro {

class Dentaku_frm : public QWidget {
    Q_OBJECT
public:
    explicit Dentaku_frm(QWidget* parent = nullptr);

    // Shows the one calculator window, creating it in its load state when
    // none is open.
    static Dentaku_frm* open();

    // Formats the value with the selected decimals into eAns and returns it.
    QString FormatAnswer(Currency value);

    QLineEdit* eAns = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPlainTextEdit* eSiki = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* Label2 = nullptr;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void Form_Load();
    void eSiki_Enter();
    void Command1_Click();
    void Combo1_Click();
};

}  // namespace kavro

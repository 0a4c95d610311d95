// The dialog forms driven as a user would: keys go to the control with the
// focus, options and buttons are clicked, the window is closed by its close
// box (QWidget::close, as the window system does).
#include "support/QtTestMain.h"
#include "shell/Alert_frm.h"
#include "support/TestSupport.h"
#include "shell/Confirm_frm.h"
#include "shell/Dialogs.h"
#include "shell/Message_frm.h"
#include "shell/Progress_frm.h"
#include "shell/Request_frm.h"
#include "shell/gyakuConfirm_frm.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace kavro;

namespace {

// One user step on the modal dialog:
//   "Return", "Tab", "Backtab", "Space", "Down", "Up", "Escape"  a key to the focused control
//   "type:abc"        ASCII characters to the focused control
//   "click:NAME"      a mouse click on the child named NAME
//   "close"           the close box
//   "focus:NAME"      checks that NAME has the focus
//   "checked:NAME"    checks that the option NAME is selected
QString RunStepsOnly(QWidget* dialog, const QStringList& steps)
{
    for (int i = 0; i < steps.size(); ++i) {
        // Each step needs an open form. If an earlier step already closed it, the run ends here
        // and names the step that was never carried out: with "click:Btn(0)" followed by "Tab",
        // the result is "closed before step 1 (Tab)", because the count starts at 0.
        if (!dialog->isVisible())
            return QStringLiteral("closed before step %1 (%2)").arg(i).arg(steps[i]);
        const QString step = steps[i];
        // Everything after the first colon, so "type:pw 1" gives "pw 1" and a later colon would
        // stay in the text. A plain key such as "Return" gives an empty argument.
        const QString arg = step.section(':', 1);
        // Asked again for every step, because the step before may have moved the focus. It can be
        // null, so the branches that need it report that instead of sending the key.
        QWidget* focus = dialog->focusWidget();
        if (step.startsWith("type:")) {
            if (!focus) return QStringLiteral("no focus for %1").arg(step);
            QTest::keyClicks(focus, arg);
        } else if (step.startsWith("click:")) {
            auto* w = dialog->findChild<QWidget*>(arg);
            if (!w) return QStringLiteral("no control %1").arg(arg);
            // The click lands 8 pixels from the left edge, at half height. A radio button reacts
            // only on its indicator and text, so the middle of a wide option with a short text
            // could miss.
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
        } else if (step == "close") {
            dialog->close();
        } else if (step.startsWith("focus:")) {
            if (!focus || focus->objectName() != arg)
                return QStringLiteral("focus on %1, expected %2").arg(focus ? focus->objectName() : "nothing", arg);
        } else if (step.startsWith("checked:")) {
            auto* o = dialog->findChild<QRadioButton*>(arg);
            if (!o || !o->isChecked()) return QStringLiteral("%1 not selected").arg(arg);
        } else {
            static const QHash<QString, Qt::Key> keys{
                {"Return", Qt::Key_Return}, {"Tab", Qt::Key_Tab},   {"Backtab", Qt::Key_Backtab},
                {"Space", Qt::Key_Space},   {"Down", Qt::Key_Down}, {"Up", Qt::Key_Up},
                {"Escape", Qt::Key_Escape}};
            // A misspelt step has to be caught before the lookup below, since a missing entry in
            // the hash would give a default key value instead of an error.
            if (!keys.contains(step)) return QStringLiteral("unknown step %1").arg(step);
            if (!focus) return QStringLiteral("no focus for %1").arg(step);
            const Qt::KeyboardModifiers mods = step == "Backtab" ? Qt::ShiftModifier : Qt::NoModifier;
            QTest::keyClick(focus, keys[step], mods);
        }
    }
    // A step list must end with a step that closes the form. Empty text means success, and a form
    // that is still open counts as a failure even when every step worked.
    return dialog->isVisible() ? QStringLiteral("still open after the last step") : QString();
}

// Returns what went wrong, or the empty text. The dialog is closed in any case.
QString RunSteps(QWidget* dialog, const QStringList& steps)
{
    const QString problem = RunStepsOnly(dialog, steps);
    // The call under test is still blocked in the modal loop, so a form left open after a failed
    // step would hang the whole run. The problem is stored first and is still reported after this
    // forced close.
    if (dialog->isVisible()) dialog->close();
    return problem;
}

}  // namespace

class DialogsTest : public QObject {
    Q_OBJECT

    QString problem_;
    // Class name of the form that really opened, with its namespace, as in "kavro::Alert_frm". It
    // stays empty when no modal dialog was found.
    QString shownClass_;

    // Runs the steps on the modal dialog once the call below has opened it;
    // `inspect` looks at the form before the first step.
    void onDialog(const QStringList& steps, std::function<void(QWidget*)> inspect = {})
    {
        // Both results are cleared because several tests queue steps more than once, and a result
        // left from the previous dialog would otherwise be read as the new one.
        problem_.clear();
        shownClass_.clear();
        // The zero timer fires only once an event loop runs, which is the loop of the dialog
        // opened by the next call. The steps and `inspect` are copied because onDialog has
        // returned by then. Locals that `inspect` itself captures by reference stay alive, since
        // the test function is blocked in that call.
        QTimer::singleShot(0, this, [this, steps, inspect] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) {
                problem_ = "no modal dialog";
                return;
            }
            shownClass_ = QString::fromLatin1(dialog->metaObject()->className());
            // The arrow keys of an option group act only in the active window.
            if (!QTest::qWaitForWindowActive(dialog)) problem_ = "dialog not activated";
            if (inspect) inspect(dialog);
            const QString p = RunSteps(dialog, steps);
            if (problem_.isEmpty()) problem_ = p;
        });
    }

private Q_SLOTS:
    void designs_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("toolWindow");
        QTest::newRow("Alert_frm") << "Alert_frm" << "Kavro" << QSize(398, 102) << true;
        QTest::newRow("Confirm_frm") << "Confirm_frm" << "選択" << QSize(440, 147) << true;
        QTest::newRow("gyakuConfirm_frm") << "gyakuConfirm_frm" << "変更" << QSize(435, 140) << false;
        QTest::newRow("Request_frm") << "Request_frm" << "Kavro" << QSize(405, 76) << true;
        QTest::newRow("Message_frm") << "Message_frm" << "Kavro" << QSize(398, 70) << true;
        QTest::newRow("Progress_frm") << "Progress_frm" << "Kavro" << QSize(398, 102) << true;
    }
    void designs()
    {
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QSize, size);
        QFETCH(bool, toolWindow);
        std::unique_ptr<QDialog> f;
        if (form == "Alert_frm") f = std::make_unique<Alert_frm>();
        if (form == "Confirm_frm") f = std::make_unique<Confirm_frm>();
        if (form == "gyakuConfirm_frm") f = std::make_unique<gyakuConfirm_frm>();
        if (form == "Request_frm") f = std::make_unique<Request_frm>();
        if (form == "Message_frm") f = std::make_unique<Message_frm>();
        if (form == "Progress_frm") f = std::make_unique<Progress_frm>();
        QCOMPARE(f->windowTitle(), caption);
        QCOMPARE(f->size(), size);
        QCOMPARE(f->windowType() == Qt::Tool, toolWindow);
        // The tool windows cannot be resized; the ordinary one can.
        QCOMPARE(f->minimumSize() == f->maximumSize(), toolWindow);
        for (auto* b : f->findChildren<QPushButton*>()) {
            QVERIFY2(!b->autoDefault() && !b->isDefault(), "a default button would answer Enter on an option");
        }
    }

    // The message form has the label Message, room in it for two lines, and
    // a picture; no button.
    void messageForm()
    {
        Message_frm f;
        auto* message = f.findChild<QLabel*>(QStringLiteral("Message"));
        QVERIFY(message);
        message->setText(QStringLiteral("請求データを作成しています。終わるまで他の画面で入力しないでください。"
                                        "終わるとこの画面は閉じます。"));
        QVERIFY(message->heightForWidth(message->width()) > message->fontMetrics().height());  // two lines
        QVERIFY(message->heightForWidth(message->width()) <= message->height());
        auto* picture = f.findChild<QLabel*>(QStringLiteral("Image1"));
        QVERIFY(picture);
        QVERIFY(!picture->pixmap().isNull());
        QVERIFY(!picture->geometry().intersects(message->geometry()));
        QVERIFY(f.findChildren<QPushButton*>().isEmpty());
        test::MaybeScreenshot(&f, QStringLiteral("Message_frm"));
    }

    // The answer is true only when the first option is selected and OK is pressed. The close box
    // gives false whatever is selected.
    void confirm_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("answer");
        QTest::newRow("OK at once") << QStringList{"focus:OptBtn(0)", "click:Btn(0)"} << true;
        QTest::newRow("いいえ then OK") << QStringList{"click:OptBtn(1)", "click:Btn(0)"} << false;
        // The first option is selected again before closing, so the expected false can come only
        // from the close box and not from the option.
        QTest::newRow("close box after はい")
            << QStringList{"click:OptBtn(1)", "click:OptBtn(0)", "close"} << false;
        QTest::newRow("close box at once") << QStringList{"close"} << false;
        QTest::newRow("Enter on the option does nothing")
            << QStringList{"Return", "checked:OptBtn(0)", "click:Btn(0)"} << true;
        // QDialog rejects itself on Escape by default. If the form let that through, the run would
        // stop with "closed before step 1 (click:Btn(0))".
        QTest::newRow("Escape does nothing") << QStringList{"Escape", "click:Btn(0)"} << true;
        QTest::newRow("Tab leads to OK, Enter answers") << QStringList{"Tab", "focus:Btn(0)", "Return"} << true;
        QTest::newRow("Down picks いいえ, Tab, Space")
            << QStringList{"Down", "checked:OptBtn(1)", "focus:OptBtn(1)", "Tab", "focus:Btn(0)", "Space"} << false;
        // Tab goes from the second option to OK, and Backtab has to return to that same option,
        // not to the first in the group. Up then selects the first option, Return does nothing
        // there, Tab reaches OK and the last Return answers true.
        QTest::newRow("Shift+Tab from OK returns to the selected option")
            << QStringList{"click:OptBtn(1)", "Tab", "Backtab", "focus:OptBtn(1)", "Up", "checked:OptBtn(0)",
                           "Return", "Tab", "Return"}
            << true;
    }
    void confirm()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, answer);
        QString frame, opt1, opt2;
        // The texts are copied out and compared after Confirm returns. QCOMPARE leaves only the
        // function it stands in, so a failure inside the lambda would not end the test.
        onDialog(steps, [&](QWidget* d) {
            auto* f = static_cast<Confirm_frm*>(d);
            frame = f->Frame1->title();
            opt1 = f->OptBtn[0]->text();
            opt2 = f->OptBtn[1]->text();
        });
        const bool got = Confirm(QStringLiteral("この商品を削除します。"), QStringLiteral("はい"), QStringLiteral("いいえ"));
        QVERIFY2(problem_.isEmpty(), qPrintable(problem_));
        QCOMPARE(shownClass_, QStringLiteral("kavro::Confirm_frm"));
        QCOMPARE(frame, QStringLiteral("この商品を削除します。"));
        QCOMPARE(opt1, QStringLiteral("はい"));
        QCOMPARE(opt2, QStringLiteral("いいえ"));
        QCOMPARE(got, answer);
    }

    // Here the close box gives true, the same as the first option. Only the second option followed
    // by OK gives false, so 削除 is never the result of merely closing the window. The focus also
    // starts on OK instead of on the option group.
    void gyakuConfirm_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("answer");
        QTest::newRow("Enter at once") << QStringList{"focus:Btn(0)", "Return"} << true;
        QTest::newRow("close box at once") << QStringList{"close"} << true;
        QTest::newRow("close box after 削除") << QStringList{"click:OptBtn(1)", "close"} << true;
        QTest::newRow("削除 then OK") << QStringList{"click:OptBtn(1)", "click:Btn(0)"} << false;
        // Trace: Tab moves from OK to the selected first option, Down selects the second, Return
        // does nothing there, Tab goes back to OK and Return answers false.
        QTest::newRow("Tab enters the group at the selected option")
            << QStringList{"Tab", "focus:OptBtn(0)", "Down", "checked:OptBtn(1)", "Return", "Tab", "focus:Btn(0)",
                           "Return"}
            << false;
    }
    void gyakuConfirm()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, answer);
        onDialog(steps);
        const bool got = GyakuConfirm(QStringLiteral("この対象年月のデータを削除しますか？"), QStringLiteral("いいえ"),
                                      QStringLiteral("削除"));
        QVERIFY2(problem_.isEmpty(), qPrintable(problem_));
        QCOMPARE(shownClass_, QStringLiteral("kavro::gyakuConfirm_frm"));
        QCOMPARE(got, answer);
    }

    // Whatever the first question's answer, the second opens on the first option.
    void secondQuestionStartsFromFirstOption()
    {
        // The first question ends with the second option selected. The second question would start
        // there if the selection were carried over, which its "checked:OptBtn(0)" step would
        // report.
        onDialog({"click:OptBtn(1)", "click:Btn(0)"});
        QCOMPARE(Confirm("一つ目", "はい", "いいえ"), false);
        QVERIFY2(problem_.isEmpty(), qPrintable(problem_));
        onDialog({"checked:OptBtn(0)", "focus:OptBtn(0)", "click:Btn(0)"});
        QCOMPARE(Confirm("二つ目", "はい", "いいえ"), true);
        QVERIFY2(problem_.isEmpty(), qPrintable(problem_));

        // The same check for the reversed question, this time left by the close box with the
        // second option selected. The next one must open on the first option, with the focus on
        // OK.
        onDialog({"click:OptBtn(1)", "close"});
        QCOMPARE(GyakuConfirm("一つ目", "いいえ", "削除"), true);
        QVERIFY2(problem_.isEmpty(), qPrintable(problem_));
        onDialog({"checked:OptBtn(0)", "focus:Btn(0)", "Return"});
        QCOMPARE(GyakuConfirm("二つ目", "いいえ", "削除"), true);
        QVERIFY2(problem_.isEmpty(), qPrintable(problem_));
    }

    // Lines after the first are shown whole inside the frame, above the
    // options, in a window grown to hold them; the first stays the caption.
    void aQuestionOfSeveralLinesIsShownWhole()
    {
        const QString detail = QStringLiteral(
            "口座振替の入金 12 件も削除されます。振替結果のファイルは読込済みのまま残るため、再度読み込むことは"
            "できません。これらの入金は入金入力で入力し直すことになります。");
        onDialog({"click:OptBtn(1)", "click:Btn(0)"}, [this, detail](QWidget* d) {
            auto* frame = d->findChild<QGroupBox*>(QStringLiteral("Frame1"));
            auto* label = d->findChild<QLabel*>(QStringLiteral("Detail"));
            auto* first = d->findChild<QRadioButton*>(QStringLiteral("OptBtn(0)"));
            auto* ok = d->findChild<QPushButton*>(QStringLiteral("Btn(0)"));
            if (!frame || !label || !first || !ok) {
                problem_ = "a control is missing";
                return;
            }
            if (frame->title() != QStringLiteral("この対象年月のデータを削除しますか？")) problem_ = "caption " + frame->title();
            if (label->text() != detail) problem_ = "detail " + label->text();
            if (label->height() < label->heightForWidth(label->width())) problem_ = "the detail is cut";
            if (label->geometry().bottom() >= first->y()) problem_ = "the detail runs into the options";
            if (!frame->geometry().contains(first->geometry().translated(frame->pos()))) problem_ = "option outside the frame";
            if (frame->geometry().bottom() >= ok->y() || ok->geometry().bottom() >= d->height())
                problem_ = "OK outside the window";
            if (d->height() <= 140) problem_ = "the window did not grow";
            test::MaybeScreenshot(d, QStringLiteral("gyakuConfirm_frm_detail"));
        });
        QCOMPARE(GyakuConfirm(QStringLiteral("この対象年月のデータを削除しますか？\n") + detail, QStringLiteral("いいえ"),
                              QStringLiteral("削除")),
                 false);
        QVERIFY2(problem_.isEmpty(), qPrintable(problem_));
    }

    void request_data()
    {
        QTest::addColumn<QString>("defaultAnswer");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("answer");
        const QString folder = QStringLiteral("c:\\Backup");
        QTest::newRow("Enter without typing") << folder << QStringList{"focus:ebox", "Return"} << folder;
        // The default is selected when the form opens, so the first character typed replaces all
        // of it: the answer is "d" and not the folder with a "d" behind it.
        QTest::newRow("typing replaces the default") << folder << QStringList{"type:d", "Return"} << "d";
        QTest::newRow("Tab answers like Enter") << folder << QStringList{"Tab"} << folder;
        // Backtab leaves the form open and the box still takes the typing. The answer "e" shows
        // that the default was replaced as a whole, so it was still selected after the key.
        QTest::newRow("Shift+Tab only edits") << folder << QStringList{"Backtab", "type:e", "Return"} << "e";
        QTest::newRow("close box answers empty") << folder << QStringList{"type:x", "close"} << QString();
        QTest::newRow("Escape does nothing") << folder << QStringList{"Escape", "Return"} << folder;
        QTest::newRow("the answer is not trimmed") << QStringLiteral(" d:\\BK ") << QStringList{"Return"}
                                                   << QStringLiteral(" d:\\BK ");
        QTest::newRow("empty default, typed text") << QString() << QStringList{"type: ab ", "Tab"} << " ab ";
    }
    void request()
    {
        QFETCH(QString, defaultAnswer);
        QFETCH(QStringList, steps);
        QFETCH(QString, answer);
        QString prompt, selected;
        onDialog(steps, [&](QWidget* d) {
            auto* f = static_cast<Request_frm*>(d);
            prompt = f->Message->text();
            // Has to be read before the first step, because typing replaces the selection. It is
            // compared with the whole default, so a partly selected default fails.
            selected = f->ebox->selectedText();
        });
        const QString got = Request(QStringLiteral("バックアップの場所。"), defaultAnswer);
        QVERIFY2(problem_.isEmpty(), qPrintable(problem_));
        QCOMPARE(shownClass_, QStringLiteral("kavro::Request_frm"));
        QCOMPARE(prompt, QStringLiteral("バックアップの場所。"));
        QCOMPARE(selected, defaultAnswer);
        QCOMPARE(got, answer);
    }

    // The password prompt masks what is typed and shows no default; the form
    // kept between calls shows the next plain prompt in clear again.
    void requestPassword()
    {
        // Both variables start with values that differ from what is expected, so the comparisons
        // fail if the lambda never runs.
        QLineEdit::EchoMode mode = QLineEdit::Normal;
        QString shown = "unset";
        onDialog({"type:pw 1", "Return"}, [&](QWidget* d) {
            auto* f = static_cast<Request_frm*>(d);
            mode = f->ebox->echoMode();
            shown = f->ebox->text();
        });
        // The default "old" is passed on purpose: the box must open empty, and the answer holds
        // only what was typed, its space included.
        QCOMPARE(Request(QStringLiteral("パスワードを入力してください。"), QStringLiteral("old"), true), QStringLiteral("pw 1"));
        QVERIFY2(problem_.isEmpty(), qPrintable(problem_));
        QCOMPARE(mode, QLineEdit::Password);
        QCOMPARE(shown, QString());

        // The form stays alive after an answer and is only hidden. The second prompt must show
        // this same object, which is why its echo mode has to be set back to normal for each plain
        // prompt.
        Request_frm* kept = &Request_frm::Instance();
        QVERIFY(!kept->isVisible());
        onDialog({"Return"}, [&](QWidget* d) {
            mode = static_cast<Request_frm*>(d)->ebox->echoMode();
            shown = static_cast<Request_frm*>(d)->Message->text();
            QCOMPARE(d, static_cast<QWidget*>(kept));
        });
        QCOMPARE(Request(QStringLiteral("次"), QStringLiteral("x")), QStringLiteral("x"));
        QVERIFY2(problem_.isEmpty(), qPrintable(problem_));
        QCOMPARE(mode, QLineEdit::Normal);
        QCOMPARE(shown, QStringLiteral("次"));
    }

    // The dialogs belong to the window that asks; the kept prompt form
    // survives that window's end.
    void dialogsBelongToTheAskingWindow()
    {
        // Created on the heap because the test deletes it halfway, between two prompts.
        auto* screen = new QWidget;
        screen->resize(300, 200);
        screen->show();
        screen->activateWindow();
        // The screen must be the active window before each call, as the dialog's parent is then
        // compared with it.
        QVERIFY(QTest::qWaitForWindowActive(screen));
        QWidget* owner = nullptr;
        onDialog({"Return"}, [&](QWidget* d) { owner = d->parentWidget(); });
        Alert("owned");
        QVERIFY2(problem_.isEmpty(), qPrintable(problem_));
        QCOMPARE(owner, screen);

        screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen));
        onDialog({"Return"}, [&](QWidget* d) { owner = d->parentWidget(); });
        QCOMPARE(Request("p", "a"), QStringLiteral("a"));
        QCOMPARE(owner, screen);

        // Deleting a widget deletes its children too. A prompt form still parented to the screen
        // would go with it, so the request that follows shows that the kept form has been released
        // by then and still works without an owner.
        delete screen;
        onDialog({"type:b", "Return"});
        QCOMPARE(Request("p", "a"), QStringLiteral("b"));
        QVERIFY2(problem_.isEmpty(), qPrintable(problem_));
    }

    void alert_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("Enter on OK") << QStringList{"focus:Btn(0)", "Return"};
        QTest::newRow("Space on OK") << QStringList{"Space"};
        QTest::newRow("click OK") << QStringList{"click:Btn(0)"};
        // Escape must leave the form open; otherwise the run reports "closed before step 1
        // (close)".
        QTest::newRow("close box") << QStringList{"Escape", "close"};
    }
    void alert()
    {
        QFETCH(QStringList, steps);
        const QString msg = QStringLiteral("この得意先には今月の売上がありますので削除できません。請求処理の後でもう一度お試しください。");
        int needed = 0, lineHeight = 0, labelHeight = 0;
        QString shown;
        onDialog(steps, [&](QWidget* d) {
            QLabel* m = static_cast<Alert_frm*>(d)->Message;
            shown = m->text();
            const QFontMetrics fm(m->font());
            // Measures the height the text needs when wrapped at the label's own width and font.
            // The height of 10000 only leaves enough room for the wrapped lines to be measured.
            needed = fm.boundingRect(QRect(0, 0, m->width(), 10000), Qt::TextWordWrap, msg).height();
            lineHeight = fm.lineSpacing();
            labelHeight = m->height();
        });
        Alert(msg);
        QVERIFY2(problem_.isEmpty(), qPrintable(problem_));
        QCOMPARE(shownClass_, QStringLiteral("kavro::Alert_frm"));
        QCOMPARE(shown, msg);
        // The message needs a second line, and the label holds it.
        QVERIFY(needed > lineHeight);
        QVERIFY(needed <= labelHeight);
    }

    void aLongMessageIsNeverCut()
    {
        // A database error, and a damaged file's losses with a long path.
        const QString msg = QStringLiteral(
            "データベース Kavro.MDB が壊れています。修復したコピーでは次の行が失われます。\n"
            "Deal: 10000 行のうち 37 行が失われます\nzSysFunc: 読めません（失われる行数は不明）\n作業中のファイルはそのままです。\n"
            "最新の正常なバックアップ: /home/kavro/KavroBackup/a-rather-long-folder-name/Kavro3.MDB（2026/12/15 18:02 に作成）");
        // Filled while the dialog is open and compared after Alert has returned.
        QRect label, form, ok;
        QSize design;
        onDialog({"click:Btn(0)"}, [&](QWidget* d) {
            QLabel* m = static_cast<Alert_frm*>(d)->Message;
            label = m->geometry();
            form = d->rect();
            ok = static_cast<Alert_frm*>(d)->Btn[0]->geometry();
            QVERIFY(m->heightForWidth(m->width()) <= m->height());
            kavro::test::MaybeScreenshot(d, QStringLiteral("Alert_frm_long"));
        });
        Alert(msg);
        QVERIFY2(problem_.isEmpty(), qPrintable(problem_));
        // 102 is the design height of Alert_frm from designs_data, so the form must have grown for
        // this text.
        QVERIFY(form.height() > 102);            // taller than the two-line design
        QVERIFY(form.contains(label));
        QVERIFY(form.contains(ok));
        QVERIFY(ok.top() >= label.bottom());     // the button below the whole message
    }
};

KAVRO_QTEST_MAIN(DialogsTest)
#include "Dialogs_qtest.moc"

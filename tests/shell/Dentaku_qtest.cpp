#include "support/QtTestMain.h"
#include "shell/Dentaku_frm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace kavro;

class DentakuTest : public QObject {
    Q_OBJECT

private:
    static void type(Dentaku_frm& f, const QString& line)
    {
        f.eSiki->moveCursor(QTextCursor::End);
        QTest::keyClicks(f.eSiki, line);
        QTest::keyClick(f.eSiki, Qt::Key_Return);
    }

private Q_SLOTS:
    void loadState()
    {
        Dentaku_frm f;
        QCOMPARE(f.windowTitle(), QStringLiteral("メモ型電卓"));
        QCOMPARE(f.Combo1->currentIndex(), 1);
        QCOMPARE(f.Combo1->count(), 4);
        QVERIFY(f.eAns->text().isEmpty());
        QVERIFY(f.eSiki->toPlainText().isEmpty());
        QCOMPARE(f.eSiki->geometry(), QRect(14, 61, 351, 126));
        QCOMPARE(f.size(), QSize(373, 221));
    }

    void enterEvaluatesTheLastLine()
    {
        Dentaku_frm f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        type(f, QStringLiteral("12*3"));
        QCOMPARE(f.eAns->text(), QStringLiteral("36.0"));
        f.Combo1->setCurrentIndex(0);
        Q_EMIT f.Combo1->activated(0);
        QCOMPARE(f.eAns->text(), QStringLiteral("36"));

        type(f, QStringLiteral("10/3"));
        QCOMPARE(f.eAns->text(), QStringLiteral("3"));
        f.Combo1->setCurrentIndex(2);
        Q_EMIT f.Combo1->activated(2);
        QCOMPARE(f.eAns->text(), QStringLiteral("3.00"));  // the shown value, not the exact one

        type(f, QStringLiteral("2^10+0"));
        QCOMPARE(f.eAns->text(), QStringLiteral("1,024.00"));
        type(f, QStringLiteral("1/0"));
        QCOMPARE(f.eAns->text(), QStringLiteral("0.00"));
        // Every line typed stays in the memo.
        QVERIFY(f.eSiki->toPlainText().startsWith(QStringLiteral("12*3\n10/3\n2^10+0\n1/0")));

        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QVERIFY(f.eAns->text().isEmpty());
        QVERIFY(f.eSiki->toPlainText().isEmpty());
        QCOMPARE(f.Combo1->currentIndex(), 2);
    }

    void oneWindowAtATime()
    {
        Dentaku_frm* a = Dentaku_frm::open();
        Dentaku_frm* b = Dentaku_frm::open();
        QCOMPARE(a, b);
        a->close();  // deletes itself
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Dentaku_frm* c = Dentaku_frm::open();
        QCOMPARE(c->Combo1->currentIndex(), 1);
        c->close();
    }

    // KAVRO_SHOT=<file.png> saves a picture of the form with an answer.
    void screenshot()
    {
        const QString out = qEnvironmentVariable("KAVRO_SHOT");
        if (out.isEmpty()) QSKIP("KAVRO_SHOT not set");
        Dentaku_frm f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        type(f, QStringLiteral("1+2"));
        type(f, QStringLiteral("1234567*1000"));
        QTest::qWait(100);
        QVERIFY(f.grab().save(out));
    }
};

KAVRO_QTEST_MAIN(DentakuTest)
#include "Dentaku_qtest.moc"

// The duration boxes: what is typed is read as people type durations and
// shown in full once the box is left; a box entered with the mouse or the
// keyboard takes what is typed as a whole, and a later click places the
// cursor for a change of one digit.

#include "TimeBoxTyping.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {
const QString kZero = QStringLiteral("00:00:00.00");

// A window with a duration box as the dialogs make it (the designer's mask
// and all) and a second box to leave it for.
struct TTimeBoxWindow {
    QWidget window;
    QLineEdit *box = new QLineEdit(&window);
    QLineEdit *other = new QLineEdit(&window);
    explicit TTimeBoxWindow(const QString &text = kZero)
    {
        box->setInputMask(QStringLiteral("99:99:99.99;_"));
        box->setText(text);
        InstallTimeBoxTyping(box);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(other);
        layout->addWidget(box);
        window.resize(240, 80);
        window.show();
        QApplication::setActiveWindow(&window);
        other->setFocus();
    }
    bool active() { return QTest::qWaitForWindowActive(&window); }
    void leave() { other->setFocus(Qt::TabFocusReason); }
    // A click at the place of the given character position.
    QPoint pointAt(int position) const
    {
        for (int x = 0; x < box->width(); ++x)
            if (box->cursorPositionAt(QPoint(x, box->height() / 2)) == position)
                return QPoint(x, box->height() / 2);
        return QPoint(box->width() - 2, box->height() / 2);
    }
};
} // namespace

class TestTimeBox : public QObject {
    Q_OBJECT
private slots:
    // Typed over the whole entry, then left: the box shows what it read;
    // a text that is no duration stays as typed for the user to see.
    void typedThenLeft_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("carries");
        QTest::newRow("minutes and seconds") << "40:00" << "00:40:00.00" << "00:40:00.00" << true;
        QTest::newRow("a lap of 12:30") << "12:30" << "00:12:30.00" << "00:12:30.00" << true;
        QTest::newRow("hours, minutes, seconds") << "1:45:30" << "01:45:30.00" << "01:45:30.00" << true;
        QTest::newRow("hundredths") << "45:30.5" << "00:45:30.50" << "00:45:30.50" << true;
        QTest::newRow("digits alone") << "4500" << "00:45:00.00" << "00:45:00.00" << true;
        QTest::newRow("letters are not taken") << "4a0:0b0" << "00:40:00.00" << "00:40:00.00" << true;
        QTest::newRow("':' in the seconds") << "1:45:30:50" << "1:45:30:50" << "" << true;
        QTest::newRow("'.' in the hours") << "1.45:30" << "1.45:30" << "" << true;
        // Out of range: the box shows the value carried, as it is stored.
        QTest::newRow("99 minutes") << "99:00" << "01:39:00.00" << "01:39:00.00" << true;
        QTest::newRow("90 seconds as digits alone") << "90" << "00:01:30.00" << "00:01:30.00" << true;
        QTest::newRow("61 seconds") << "2:61" << "00:03:01.00" << "00:03:01.00" << true;
        QTest::newRow("both carried") << "1:99:99.5" << "02:40:39.50" << "02:40:39.50" << true;
        // A box whose value is taken as typed shows it uncarried.
        QTest::newRow("61 seconds, taken as typed") << "2:61" << "00:02:61.00" << "00:02:61.00" << false;
    }

    void typedThenLeft()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, value);
        QFETCH(bool, carries);
        TTimeBoxWindow w;
        if (!carries)
            SetTimeBoxCarries(w.box, false);
        QVERIFY(w.active());
        w.box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(w.box, keys);
        QCOMPARE(TimeBoxValue(w.box), value);
        w.leave();
        QCOMPARE(w.box->text(), shown);
    }

    // A click into the box selects its entry, so that a time typed after it
    // replaces the whole time; Tab does the same.
    void enteringSelectsTheWholeEntry_data()
    {
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("click in the middle") << true;
        QTest::newRow("Tab") << false;
    }

    void enteringSelectsTheWholeEntry()
    {
        QFETCH(bool, byMouse);
        TTimeBoxWindow w(QStringLiteral("01:20:00.00"));
        QVERIFY(w.active());
        if (byMouse)
            QTest::mouseClick(w.box, Qt::LeftButton, {}, w.pointAt(4));
        else
            QTest::keyClick(w.other, Qt::Key_Tab);
        QVERIFY(w.box->hasFocus());
        QCOMPARE(w.box->selectedText(), QStringLiteral("01:20:00.00"));
        QTest::keyClicks(w.box, QStringLiteral("2:05:00"));
        w.leave();
        QCOMPARE(w.box->text(), QStringLiteral("02:05:00.00"));
    }

    // Once the box has the focus, a click places the cursor where it is
    // clicked: one digit is changed, and typing at the end adds to the end.
    void laterClickPlacesTheCursor()
    {
        TTimeBoxWindow w(QStringLiteral("01:20:00.00"));
        QVERIFY(w.active());
        QTest::mouseClick(w.box, Qt::LeftButton, {}, w.pointAt(4));
        QTest::mouseClick(w.box, Qt::LeftButton, {}, w.pointAt(4));
        QVERIFY(!w.box->hasSelectedText());
        QCOMPARE(w.box->cursorPosition(), 4);
        QTest::keyClick(w.box, Qt::Key_Backspace);
        QTest::keyClicks(w.box, QStringLiteral("5"));
        QCOMPARE(w.box->text(), QStringLiteral("01:50:00.00"));

        QTest::mouseClick(w.box, Qt::LeftButton, {}, QPoint(w.box->width() - 3, w.box->height() / 2));
        QCOMPARE(w.box->cursorPosition(), w.box->text().size());
        QTest::keyClick(w.box, Qt::Key_Backspace);
        QTest::keyClicks(w.box, QStringLiteral("5"));
        w.leave();
        QCOMPARE(w.box->text(), QStringLiteral("01:50:00.05"));
    }

    // A read-only box takes nothing.
    void readOnlyBoxIsLeftAlone()
    {
        TTimeBoxWindow w;
        QVERIFY(w.active());
        w.box->setReadOnly(true);
        w.box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(w.box, QStringLiteral("1:45"));
        QCOMPARE(w.box->text(), kZero);
    }
};

QTEST_MAIN(TestTimeBox)
#include "test_timebox.moc"

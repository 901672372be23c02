// Times typed into the masked time boxes as people type them: a separator
// after fewer digits than its section holds right-aligns what was typed, and
// a pasted time is taken the same way.

#include "TimeBoxTyping.h"
#include "UiHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

namespace {
const QString kMask = QStringLiteral("99:99:99.99;_");
const QString kZero = QStringLiteral("00:00:00.00");

// A time box as the dialogs make it, showing zeros, with the cursor at its start.
struct TTimeBox {
    QLineEdit edit;
    explicit TTimeBox(bool selectAll)
    {
        edit.setInputMask(kMask);
        edit.setText(kZero);
        InstallTimeBoxTyping(&edit);
        if (selectAll)
            edit.selectAll();
        else
            edit.setCursorPosition(0);
    }
    QString corrected()
    {
        CorrectMaskTime(&edit);
        return edit.text();
    }
};
} // namespace

class TestTimeBox : public QObject {
    Q_OBJECT
private slots:
    void typedTimes_data()
    {
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored");
        for (const bool all : {false, true}) {
            const char *start = all ? "over a selection: " : "from the start: ";
            auto row = [&](const char *name) -> QTestData & { return QTest::newRow((QByteArray(start) + name).constData()) << all; };
            row("one-digit hour") << QStringLiteral("1:45:30") << QStringLiteral("01:45:30.00");
            row("zero hour") << QStringLiteral("0:52:10") << QStringLiteral("00:52:10.00");
            row("short minutes and seconds") << QStringLiteral("12:3:4.5") << QStringLiteral("12:03:04.50");
            row("one-digit seconds closed") << QStringLiteral("1:2:3.") << QStringLiteral("01:02:03.00");
            row("digits only") << QStringLiteral("01453012") << QStringLiteral("01:45:30.12");
            row("full sections with separators") << QStringLiteral("01:45:30.12") << QStringLiteral("01:45:30.12");
        }
    }

    void typedTimes()
    {
        QFETCH(bool, selectAll);
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        TTimeBox box(selectAll);
        QTest::keyClicks(&box.edit, keys);
        QCOMPARE(box.corrected(), stored);
    }

    // Ctrl+V and a paste through the helper give what typing gives.
    void pastedTimes()
    {
        QApplication::clipboard()->setText(QStringLiteral("1:45:30"));
        TTimeBox keyed(true);
        QTest::keySequence(&keyed.edit, QKeySequence::Paste);
        QCOMPARE(keyed.corrected(), QStringLiteral("01:45:30.00"));

        TTimeBox helped(false);
        TypeIntoTimeBox(&helped.edit, QStringLiteral("0:52:10"));
        QCOMPARE(helped.corrected(), QStringLiteral("00:52:10.00"));
    }

    // A read-only box takes nothing.
    void readOnlyBoxIsLeftAlone()
    {
        TTimeBox box(false);
        box.edit.setReadOnly(true);
        QTest::keyClicks(&box.edit, QStringLiteral("1:45"));
        QCOMPARE(box.edit.text(), kZero);
    }
};

QTEST_MAIN(TestTimeBox)
#include "test_timebox.moc"

// The date search dialog: its kinds, the end date that only a range uses, and
// the set-up for changing a saved search.

#include "DateSearch.h"
#include "Records.h"
#include "TestSupport.h"
#include "ui_DateSearch.h"

#include <QtTest>

class TestDateSearch : public QObject {
    Q_OBJECT
private slots:
    // Pressing OK at once, with no change, gives the specified-date kind, and the day passed to
    // the constructor becomes both the start and the end date.
    void okAtOnceGivesTheStartDay()
    {
        TfrmDateSearch d(nullptr, QDate(2006, 5, 1));
        QCOMPARE(d.windowTitle(), QStringLiteral("Event Date Search"));
        d.form()->btnOK->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.SearchType, SEARCH_SPECIFIED_DATE);
        QCOMPARE(d.StartDate, QDate(2006, 5, 1));
        QCOMPARE(d.EndDate, QDate(2006, 5, 1));
    }

    // Each row names a radio button by its object name, the kind it should store and whether the
    // end-date controls are enabled; only "between" enables them.
    void kinds_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("endEnabled");
        QTest::newRow("specified") << "radSpecifiedDate" << SEARCH_SPECIFIED_DATE << false;
        QTest::newRow("between") << "radBetween" << SEARCH_BETWEEN_DATES << true;
        QTest::newRow("before") << "radBefore" << SEARCH_BEFORE_DATE << false;
        QTest::newRow("after") << "radAfter" << SEARCH_AFTER_DATE << false;
    }
    void kinds()
    {
        QFETCH(QString, radio);
        QFETCH(int, kind);
        QFETCH(bool, endEnabled);
        TfrmDateSearch d(nullptr, QDate(2006, 5, 1));
        // Coming from "between", whose end date was set.
        d.form()->radBetween->click();
        d.form()->dtpEndDate->setDate(QDate(2006, 5, 31));
        // The radio button is found by the name in the data row, so each row's name must match an
        // object name on the form.
        d.findChild<QRadioButton *>(radio)->click();
        QCOMPARE(d.form()->dtpEndDate->isEnabled(), endEnabled);
        QCOMPARE(d.form()->lblEndDate->isEnabled(), endEnabled);
        d.form()->btnOK->click();
        QCOMPARE(d.SearchType, kind);
        // The end date keeps its value whatever the kind.
        QCOMPARE(d.EndDate, QDate(2006, 5, 31));
    }

    void loadSearchForAChange()
    {
        TfrmDateSearch d(nullptr, QDate(2010, 1, 1));
        d.LoadSearch(QDate(2006, 5, 1), QDate(2006, 5, 31), SEARCH_BETWEEN_DATES, QStringLiteral("May"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Modify May"));
        QVERIFY(d.form()->radBetween->isChecked());
        QVERIFY(d.form()->dtpEndDate->isEnabled());
        // Cancel sets the result to Rejected but keeps the dialog, so OK can still be clicked;
        // what it then stores is what LoadSearch set, 2006-05-01 to 2006-05-31.
        d.form()->btnCancel->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        d.form()->btnOK->click();
        QCOMPARE(d.StartDate, QDate(2006, 5, 1));
        QCOMPARE(d.EndDate, QDate(2006, 5, 31));
        QCOMPARE(d.SearchType, SEARCH_BETWEEN_DATES);
    }
};

// QTEST_MAIN supplies main() and runs each private slot; the moc include is needed because this
// Q_OBJECT class is declared in the .cpp.
QTEST_MAIN(TestDateSearch)
#include "test_datesearch.moc"

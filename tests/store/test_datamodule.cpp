/*
 * Checks that a query returning no rows empties a grid that already held a stale value and sets
 * the database's RowCount to zero.
 */
#include "AppState.h"
#include "DataModule.h"
#include "Lookups.h"
#include "TestSupport.h"

#include <QtTest>

class TestDataModule : public QObject {
    Q_OBJECT
private slots:
    void emptyGridAndRowCount()
    {
        TTestDatabase t(false);
        TStringArray grid{{QStringLiteral("stale")}};
        t.db().GetQueryResults(QStringLiteral("select ui_id from user_info"), grid);
        QVERIFY(grid.empty());
        QCOMPARE(t.db().RowCount, 0);
    }
};

QTEST_MAIN(TestDataModule)
#include "test_datamodule.moc"

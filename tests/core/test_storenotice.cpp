// The store's change notice after writes that were undone: what a rolled-back
// group or savepoint wrote is never named by a later notice.

#include "DataModule.h"
#include "StoreChanges.h"
#include "TestSupportCore.h"

#include <QtTest>

#include <stdexcept>

class TestStoreNotice : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { TTestProgramFolder::resetProgramState(); }

    // Each row undoes a course, a weather condition and an event, then
    // writes once more; the notices after the undone writes name only what
    // was kept.
    void undoneWritesAreNotNamedLater_data()
    {
        QTest::addColumn<bool>("nested");      // undone in a savepoint of a group that commits
        QTest::addColumn<bool>("laterEvent");  // the write after it: an event (else a weather condition)
        QTest::newRow("rolled-back group, then a weather condition alone") << false << false;
        QTest::newRow("rolled-back group, then an event alone") << false << true;
        QTest::newRow("undone savepoint, then a weather condition alone") << true << false;
        QTest::newRow("undone savepoint, then an event alone") << true << true;
    }
    void undoneWritesAreNotNamedLater()
    {
        QFETCH(bool, nested);
        QFETCH(bool, laterEvent);
        TTestDatabase t;
        t.addUser();
        TdbModule &db = t.db();
        std::vector<TStoreChangeSet> notices;
        QObject listener;
        QObject::connect(&TStoreChanges::Instance(), &TStoreChanges::Changed, &listener,
                         [&](TdbModule *, const TStoreChangeSet &changes) { notices.push_back(changes); });

        const QDate undoneDay(2025, 5, 6), keptDay(2025, 5, 7), laterDay(2025, 5, 8);
        auto undone = [&] {
            db.Transaction([&] {
                db.Reference().SaveNewWxCondition(QStringLiteral("Volcanic Ash"));
                db.Reference().SaveNewCourse(QStringLiteral("Undone Loop"), QString(), QStringLiteral("3"),
                                             ScaleId("SCALE_DISTANCE_MI"), QStringLiteral("05/06/2025"), QString());
                TEventBuilder().On(undoneDay).Store();
                throw std::runtime_error("given up");
            });
        };
        int kept = 0;
        if (nested) {
            db.Transaction([&] {
                kept = TEventBuilder().On(keptDay).Store();
                QVERIFY_THROWS_EXCEPTION(std::runtime_error, undone());
            });
            QCOMPARE(notices.size(), size_t(1));
            QCOMPARE(notices[0].reference, 0u);
            QVERIFY(notices[0].events == (std::vector<TEventChange>{{kept, keptDay, TEventChangeKind::Stored}}));
        } else {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, undone());
            QVERIFY(notices.empty());
        }
        notices.clear();

        int later = 0;
        if (laterEvent)
            later = TEventBuilder().On(laterDay).Store();
        else
            db.Reference().SaveNewWxCondition(QStringLiteral("Hail"));

        QCOMPARE(notices.size(), size_t(1));
        if (laterEvent) {
            QCOMPARE(notices[0].reference, 0u);
            QVERIFY(notices[0].events == (std::vector<TEventChange>{{later, laterDay, TEventChangeKind::Stored}}));
        } else {
            QCOMPARE(notices[0].reference, unsigned(REF_WEATHER));
            QVERIFY(notices[0].events.empty());
        }
        QCOMPARE(QueryCount(db, QStringLiteral("select count(*) from weather where wx_name = 'Volcanic Ash'")), 0);
        QCOMPARE(QueryCount(db, QStringLiteral("select count(*) from course where crs_name = 'Undone Loop'")), 0);
    }
};

QTEST_GUILESS_MAIN(TestStoreNotice)
#include "test_storenotice.moc"

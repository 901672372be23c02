// Seeding of empty tables, the column upgrade and the system lookup rows.

#include "AppState.h"
#include "DataModule.h"
#include "Lookups.h"
#include "TestSupport.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

// Each private slot runs as one test against a test database; upgradeAddsMissingColumns runs once
// per row that its _data slot adds.
class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void firstStartSeedsEveryTable()
    {
        // The counts are checked without calling LoadStartUpValues first, so the database given
        // here must already have been seeded.
        TTestDatabase t(true);
        QCOMPARE(TableCount(t.db(), QStringLiteral("system_lookup")), 28);
        QCOMPARE(TableCount(t.db(), QStringLiteral("gear_type")), 15);
        QCOMPARE(TableCount(t.db(), QStringLiteral("weather")), 9);
        QCOMPARE(TableCount(t.db(), QStringLiteral("event_type")), 15);
        QCOMPARE(TableCount(t.db(), QStringLiteral("course")), 2);
        QCOMPARE(int(gblSystemLookup.size()), 28);
        QCOMPARE(GetSystemLookupTableID(QStringLiteral("scale_distance_mi")), 10);
        QCOMPARE(GetSystemLookupTableValue(28), QStringLiteral("SCALE_WINDS"));

        // The result is indexed by column and then by row, so types[0] holds et_name, types[1]
        // holds et_class and types[2] holds et_desc; types[0][14] is the fifteenth and last seeded
        // row.
        const TStringArray types = t.db().Query(
            QStringLiteral("select et_name, et_class, et_desc from event_type order by et_id"));
        QCOMPARE(types[0][0], QStringLiteral("Fartlek"));
        QCOMPARE(types[0][8], QStringLiteral("Triathlon"));
        QCOMPARE(types[1][8], QStringLiteral("3"));
        QCOMPARE(types[2][5], QString());   // "Race" has an empty description
        QCOMPARE(types[0][14], QStringLiteral("Hiking"));

        const TStringArray courses = t.db().Query(
            QStringLiteral("select crs_name, crs_length, crs_length_type, crs_date from course order by crs_id"));
        // courses[0] is the crs_name column, with Treadmill and General as its two rows.
        // courses[2][0] is the length type of Treadmill, which is "10", the id that
        // scale_distance_mi maps to above.
        QCOMPARE(courses[0], (std::vector<QString>{QStringLiteral("Treadmill"), QStringLiteral("General")}));
        QCOMPARE(courses[2][0], QStringLiteral("10"));
        // The seeded courses carry the day of the seeding, from the clock given.
        t.db().RunSQL(QStringLiteral("delete from course"));
        t.db().LoadStartUpValues(QDate(2024, 2, 29));
        QCOMPARE(QueryCell(t.db(), QStringLiteral("select group_concat(crs_date) from course")),
                 QStringLiteral("2024-02-29,2024-02-29"));
    }

    void secondStartInsertsNothingAndEmptiedTableIsReseeded()
    {
        TTestDatabase t(true);
        // A second load must leave each full table as it is, so these counts match the first start
        // and no duplicates appear.
        t.db().LoadStartUpValues();
        QCOMPARE(TableCount(t.db(), QStringLiteral("gear_type")), 15);
        QCOMPARE(TableCount(t.db(), QStringLiteral("system_lookup")), 28);
        t.db().RunSQL(QStringLiteral("delete from weather"));
        t.db().LoadStartUpValues();
        // Only the emptied weather table is filled again, and course keeps its 2 rows.
        QCOMPARE(TableCount(t.db(), QStringLiteral("weather")), 9);
        QCOMPARE(TableCount(t.db(), QStringLiteral("course")), 2);
    }

    // "Transition" is created once, with class Other, and found afterwards.
    void transitionTypeIsCreatedOnce()
    {
        TTestDatabase t(true);
        // The first call creates the row and the second call must find it and return the same id.
        const int id = GetTransitionEventTypeID();
        QVERIFY(id > 0);
        QCOMPARE(GetTransitionEventTypeID(), id);
        const TStringArray row = t.db().Query(QStringLiteral("select et_class from event_type where et_name = ?"),
                                              {QStringLiteral("Transition")});
        // A second Transition row would make this count 2.
        QCOMPARE(t.db().RowCount, 1);
        QCOMPARE(row[0][0], QStringLiteral("4"));
    }

    // Every row expects the upgrade, whether the stored version differs from the app version, is
    // absent, or matches it.
    void upgradeAddsMissingColumns_data()
    {
        QTest::addColumn<bool>("versionStored");
        QTest::addColumn<QString>("storedVersion");
        QTest::addColumn<bool>("upgraded");
        QTest::newRow("version changed") << true << QStringLiteral("Version 0.9.0.0") << true;
        // A data file carried over with fresh settings has no stored version.
        QTest::newRow("no version stored") << false << QString() << true;
        // A data file copied from another computer: the settings hold the
        // current version, the file is older.
        QTest::newRow("same version") << true << QStringLiteral("Version 1.0.0.0") << true;
    }

    void upgradeAddsMissingColumns()
    {
        QFETCH(bool, versionStored);
        QFETCH(QString, storedVersion);
        QFETCH(bool, upgraded);
        // The data file must already contain event_type and event_vitals, because the drops below
        // are verified.
        TTestProgramFolder folder(true);
        {
            // An older data file: event_type without et_class, event_vitals without ev_hr_chron.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
            db.setDatabaseName(folder.dataFile());
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("drop table event_type")));
            QVERIFY(q.exec(QStringLiteral("drop table event_vitals")));
            QVERIFY(q.exec(QStringLiteral("create table event_type (et_id integer primary key autoincrement, et_name text, "
                                          "et_desc text, et_deleted integer not null default 0)")));
            QVERIFY(q.exec(QStringLiteral("create table event_vitals (ev_id integer primary key autoincrement, ev_evt_id integer, "
                                          "ev_hr_resting integer, ev_hr_max integer, ev_hr_in_zone integer, ev_hr_scale_id integer, "
                                          "ev_hr_time text, ev_hr_notes text, ev_weight real, ev_weight_scale_id integer, "
                                          "ev_sleep real, ev_body_fat real)")));
            // One existing row shows what the upgrade writes into et_class for rows that were
            // there before it.
            QVERIFY(q.exec(QStringLiteral("insert into event_type (et_name) values ('Old Run')")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old"));

        TdbModule db;
        db.SetConnectPath(folder.dataFile());
        QVERIFY(db.Connect());
        SetDbModule(&db);
        gblAppVersion = QStringLiteral("Version 1.0.0.0");
        // In the rows where no version is stored, the stored version still equals the app version,
        // and only the flag tells the two cases apart.
        gblStoredVersion = versionStored ? storedVersion : gblAppVersion;
        gblVersionStored = versionStored;
        TRecordingUi ui;
        db.LoadStartUpValues();
        const bool hasClass = db.TableColumns(QStringLiteral("event_type")).contains(QStringLiteral("ET_CLASS"), Qt::CaseInsensitive);
        const bool hasChron = db.TableColumns(QStringLiteral("event_vitals")).contains(QStringLiteral("EV_HR_CHRON"), Qt::CaseInsensitive);
        QCOMPARE(hasClass, upgraded);
        QCOMPARE(hasChron, upgraded);
        if (upgraded) {
            // Every event type that existed before gets class 1 (Bike).
            QCOMPARE(db.Query(QStringLiteral("select et_class from event_type where et_name = 'Old Run'")).at(0).at(0),
                     QStringLiteral("1"));
            // Running it again adds nothing and reports nothing.
            db.UpdateTableDefinitions();
            // Five columns: the four created above plus et_class, with nothing added a second
            // time.
            QCOMPARE(db.TableColumns(QStringLiteral("event_type")).size(), 5);
            QCOMPARE(int(ui.messages.size()), 0);
        }
        SetDbModule(nullptr);
    }
};

QTEST_MAIN(TestSchema)
#include "test_schema.moc"

// A change of a stored event that would make it point at a course, event type
// or gear item another running copy of the program has deleted since: the
// change is refused, naming what is gone, and nothing of it is stored.

#include "DataModule.h"
#include "EventChanges.h"
#include "Lookups.h"
#include "TestSupportCore.h"

#include <QtTest>

namespace {
// What a refused change must leave as it was.
QStringList Stored(TdbModule &db, int eventId)
{
    const QVariantList id{eventId};
    // coalesce keeps a null course from turning the whole SQLite || chain into NULL. The last
    // query covers every gear row, because a change of distance can move the totals of any gear
    // the event used.
    return {QueryCell(db, QStringLiteral("select evt_et_id || '|' || coalesce(evt_crs_id, '') || '|' || evt_type "
                                         "|| '|' || evt_distance from event where evt_id = ?"),
                      id),
            QueryCell(db, QStringLiteral("select group_concat(eg_gear_id) from event_gear where eg_evt_id = ?"), id),
            QueryCell(db, QStringLiteral("select count(*) from event_lap where el_evt_id = ?"), id),
            QueryCell(db, QStringLiteral("select group_concat(gear_total_distance) from gear"))};
}
} // namespace

class TestStaleReferences : public QObject {
    Q_OBJECT
private slots:
    // This runs after each data row, so globals set in one row do not carry into the next.
    void cleanup() { TTestProgramFolder::resetProgramState(); }

    void changeToWhatAnotherCopyDeletedIsRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("event");   // "logged", "planned", or "logging" a planned one
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("named");
        QTest::newRow("course of a logged event") << "course" << "logged" << int(TMissingReferenceError::Course)
                                                  << "The course of the event";
        QTest::newRow("event type") << "type" << "logged" << int(TMissingReferenceError::EventType)
                                    << "The event type of the event";
        QTest::newRow("gear item") << "gear" << "logged" << int(TMissingReferenceError::Gear)
                                   << "The gear item of the event";
        // The lap's el_et_id points at the deleted type, so the refusal names the event type
        // rather than the lap.
        QTest::newRow("type of a lap") << "lap" << "logged" << int(TMissingReferenceError::EventType)
                                       << "The event type of the event";
        QTest::newRow("course of a planned event being logged")
            << "course" << "logging" << int(TMissingReferenceError::Course) << "The course of the event";
        QTest::newRow("course of a planned event") << "course" << "planned" << int(TMissingReferenceError::Course)
                                                   << "The course of the event";
    }
    void changeToWhatAnotherCopyDeletedIsRefused()
    {
        QFETCH(QString, change);
        QFETCH(QString, event);
        QFETCH(int, kind);
        QFETCH(QString, named);
        const bool planned = event != QLatin1String("logged");
        const bool logging = event == QLatin1String("logging");
        TTestDatabase t;
        t.addUser();
        TdbModule &db = t.db();
        const int miles = ScaleId("SCALE_DISTANCE_MI");
        const int shoes = InsertGear(QStringLiteral("Shoes"), QStringLiteral("10"), miles);
        QVERIFY(db.Reference().SaveNewEventType(QStringLiteral("Hill reps"), QString(), EVENT_CLASS_RUN));
        db.Reference().SaveNewCourse(QStringLiteral("Ridge"), QString(), QStringLiteral("4"), miles,
                                     QStringLiteral("01/01/2009"), QString());
        // This item is created after the course and is used by no event, so the other connection
        // can delete it.
        const int fresh = InsertGear(QStringLiteral("Spare shoes"), QStringLiteral("0"), miles);
        // Refreshing the cached lists lets the name lookups below find the rows that were just
        // added.
        gblGetEventTypes();
        gblGetCourseInfo();
        gblGetGearInfo();
        const int hillReps = GetEventTypeID(QStringLiteral("Hill reps"));
        const int ridge = GetCourseID(QStringLiteral("Ridge"));
        QVERIFY(hillReps > 0 && ridge > 0);

        TEventInfoStructure e = LoggedEvent(QDate(2009, 5, 1), QStringLiteral("Long Run"), QStringLiteral("General"),
                                            QStringLiteral("6"), QStringLiteral("00:50:00.00"), 600);
        // Only the logged event uses shoes, so the gear totals in Stored can move when the
        // distance changes.
        if (!planned) {
            TGearInfoStructure g;
            g.gear_id = shoes;
            e.gear.push_back(g);
        }
        const int id = planned ? StorePlanned(e) : StoreLogged(e);

        // The other copy deletes what no event uses yet: the rows go.
        {
            // A second module on the same file stands for the other running copy. The stored event
            // uses Long Run and General, not these rows, so all three deletes succeed.
            TdbModule other;
            other.SetConnectPath(db.ConnectPath());
            QVERIFY(other.Connect());
            QVERIFY(other.Reference().DeleteCourse(ridge) && other.Reference().DeleteEventType(hillReps)
                    && other.Reference().DeleteGear(fresh));
        }
        // The row is gone, not just marked, so the ids set below point at nothing.
        QCOMPARE(QueryCount(db, QStringLiteral("select count(*) from course where crs_id = ?"), {ridge}), 0);

        const QStringList before = Stored(db, id);
        TEventChanges c;
        // The gear row pairs the item that still exists with the deleted one, so one missing id is
        // enough to refuse the whole list.
        if (change == QLatin1String("course"))
            c.courseId = std::optional<int>(ridge);
        else if (change == QLatin1String("type"))
            c.eventTypeId = hillReps;
        else if (change == QLatin1String("gear"))
            c.gearIds = std::vector<int>{shoes, fresh};
        else {
            TEventLapStructure lap;
            lap.el_lap_id = 1;
            lap.el_time = QStringLiteral("00:50:00.00");
            lap.el_distance = QStringLiteral("6");
            lap.el_scale_id = miles;
            lap.el_et_id = hillReps;
            c.laps = std::vector<TEventLapStructure>{lap};
        }
        // With the distance also changed, a partial write would show in the event row and the gear
        // totals that Stored compares.
        c.distance = QStringLiteral("7");   // a change that would move the gear totals
        if (logging)
            c.status = EVENT_LOGGED;
        try {
            db.UpdateEvent(id, c);
            // This is reached only if UpdateEvent returned without throwing.
            QFAIL("the change was stored pointing at nothing");
        } catch (const TMissingReferenceError &error) {
            QCOMPARE(int(error.Kind()), kind);
            const QString text = QString::fromUtf8(error.what());
            QVERIFY2(text.startsWith(named) && text.contains(QStringLiteral("Nothing was saved")), qPrintable(text));
        }
        // All four parts are compared, including the totals of the gear, so a write that was
        // partly kept would fail here.
        QCOMPARE(Stored(db, id), before);

        // The same change without the missing row goes through.
        TEventChanges sound;
        // Only the distance is changed here; its success shows that the earlier refusal came from
        // the missing row alone.
        sound.distance = QStringLiteral("7");
        db.UpdateEvent(id, sound);
        QVERIFY(Stored(db, id) != before);
    }
};

// This runs the slots under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestStaleReferences)
#include "test_stalereferences.moc"

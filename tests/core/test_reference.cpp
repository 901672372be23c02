// Reference data against a temporary data file: users, event types, gear types,
// gear, courses with their map copy and race link, races, weather conditions,
// and the opening of course maps and race web sites.

#include "AppState.h"
#include "DataModule.h"
#include "ErrorLog.h"
#include "Lookups.h"
#include "TestSupport.h"
#include "UiHelpers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>

namespace {

// One event of a user, with a detail row in every detail table.
int AddEventWithDetails(TdbModule &db, int userId, int typeId = 1, int courseId = 1)
{
    db.RunSQL(QStringLiteral("insert into event (evt_user_id, evt_et_id, evt_crs_id, evt_distance, evt_scale_id, "
                             "evt_date, evt_type) values (?, ?, ?, '5', 10, '2024-03-01', 1)"),
              {userId, typeId, courseId});
    const int evt = int(db.LastInsertId());
    db.RunSQL(QStringLiteral("insert into event_gear (eg_evt_id, eg_gear_id) values (?, 1)"), {evt});
    db.RunSQL(QStringLiteral("insert into event_lap (el_evt_id, el_et_id, el_lap_id) values (?, ?, 1)"), {evt, typeId});
    db.RunSQL(QStringLiteral("insert into event_race (er_evt_id) values (?)"), {evt});
    db.RunSQL(QStringLiteral("insert into event_vitals (ev_evt_id, ev_hr_max) values (?, 180)"), {evt});
    db.RunSQL(QStringLiteral("insert into event_weather (ew_evt_id, ew_measurement, ew_scale_id) values (?, 20, 1)"), {evt});
    return evt;
}

// Counts the updates of the course table through a trigger of the test's own.
void WatchCourseUpdates(TdbModule &db)
{
    db.RunSQL(QStringLiteral("create table course_updates (n integer)"));
    db.RunSQL(QStringLiteral("create trigger course_updated after update on course "
                             "begin insert into course_updates values (1); end"));
}

QString WriteImage(const QString &path)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    if (!image.save(path))
        qFatal("could not write the test image");
    return path;
}

// A course with a linked race, as the entity dialog loads it before a change.
struct RaceCourse {
    int course = 0;
    int race = 0;
};

RaceCourse AddRaceCourse(TdbModule &db, const QString &courseName, const QString &raceName, const QString &site)
{
    RaceCourse rc;
    rc.course =
        db.Reference()
            .SaveNewCourse(courseName, QString(), QStringLiteral("26.2"), 10, QStringLiteral("04/15/2024"), QString())
            .toInt();
    rc.race = db.Reference().SaveNewRace(raceName, site).toInt();
    db.Reference().SaveNewRaceCourse(QString::number(rc.course), QString::number(rc.race));
    return rc;
}

} // namespace

class TestReference : public QObject {
    Q_OBJECT
private slots:
    // ------------------------------------------------------------ users

    // Storing a user leaves the current user alone: the caller decides.
    void newUserTakesItsOwnIdentifierAndStaysNotCurrent()
    {
        TTestDatabase t;
        TRecordingUi ui;
        const int first = t.db().Reference().SaveNewUser(QStringLiteral("Sam"), QStringLiteral("70.5"),
                                                         QStringLiteral("02/29/1980"), MEASURE_METRIC);
        const int second = t.db().Reference().SaveNewUser(QStringLiteral("Sam"), QStringLiteral("82"),
                                                          QStringLiteral("12/01/1975"), MEASURE_IMPERIAL);
        QVERIFY(first > 0);
        QVERIFY(second != first);   // same name: the insert's own identifier, not a look-up by name
        QCOMPARE(frmMainState().CurrentUser, -1);
        QVERIFY(frmMainState().CurrentUserName.isEmpty());
        QCOMPARE(QueryCell(t.db(), QStringLiteral("select ui_dob from user_info where ui_id = ?"), {first}),
                 QStringLiteral("1980-02-29"));
        QCOMPARE(QueryCell(t.db(), QStringLiteral("select ui_scale_id from user_info where ui_id = ?"), {first}),
                 QString::number(MEASURE_METRIC));
        QCOMPARE(QueryCell(t.db(), QStringLiteral("select ui_scale_id from user_info where ui_id = ?"), {second}),
                 QString::number(MEASURE_IMPERIAL));

        // Reading a user back gives the stored row, each by its own identifier.
        const auto sam = t.db().Reference().GetUser(first);
        QVERIFY(sam.has_value());
        QCOMPARE(sam->ui_id, first);
        QCOMPARE(sam->ui_name, QStringLiteral("Sam"));
        QCOMPARE(sam->ui_default_weight, QStringLiteral("70.5"));
        QCOMPARE(sam->ui_dob, QDate(1980, 2, 29));
        QCOMPARE(t.db().Reference().GetUser(second)->ui_dob, QDate(1975, 12, 1));
        QVERIFY(!t.db().Reference().GetUser(second + 1).has_value());

        // The current user's name, weight and birth date come from its own
        // row; an unknown user changes nothing.
        TMainState state;
        state.CurrentUser = second;
        QVERIFY(t.db().Reference().GetCurrentUserName(state));
        QCOMPARE(state.CurrentUserName, QStringLiteral("Sam"));
        QCOMPARE(state.CurrentUserWeight, QStringLiteral("82"));
        QCOMPARE(state.CurrentUserDOB, QDate(1975, 12, 1));
        const TMainState before = state;
        state.CurrentUser = second + 1;
        QVERIFY(!t.db().Reference().GetCurrentUserName(state));
        QCOMPARE(state.CurrentUserName, before.CurrentUserName);
        QCOMPARE(state.CurrentUserWeight, before.CurrentUserWeight);
        QCOMPARE(state.CurrentUserDOB, before.CurrentUserDOB);
        QCOMPARE(ui.messages.size(), size_t(0));
    }

    void newUserWithInvalidEntriesIsRefused_data()
    {
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("dob");
        QTest::newRow("weight not a number") << QStringLiteral("7o") << QStringLiteral("01/01/1980");
        QTest::newRow("weight empty") << QString() << QStringLiteral("01/01/1980");
        QTest::newRow("weight with SQL") << QStringLiteral("1); drop table user_info; --") << QStringLiteral("01/01/1980");
        QTest::newRow("date invalid") << QStringLiteral("70") << QStringLiteral("02/30/1980");
    }
    void newUserWithInvalidEntriesIsRefused()
    {
        QFETCH(QString, weight);
        QFETCH(QString, dob);
        TTestDatabase t;
        TRecordingUi ui;
        QVERIFY_THROWS_EXCEPTION(TDatabaseError,
                                 t.db().Reference().SaveNewUser(QStringLiteral("Kim"), weight, dob, MEASURE_IMPERIAL));
        QCOMPARE(QueryCount(t.db(), QStringLiteral("select count(*) from user_info")), 0);
        QCOMPARE(frmMainState().CurrentUser, -1);
        QCOMPARE(ui.messages.size(), size_t(0));   // the caller reports
    }

    void userNameExistsIgnoresLetterCaseOfEveryLetter_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("found");
        QTest::newRow("ascii") << QStringLiteral("Pat Smith") << QStringLiteral("PAT SMITH") << true;
        QTest::newRow("accented") << QStringLiteral("Zoë Émile") << QStringLiteral("ZOË émile") << true;
        QTest::newRow("greek") << QStringLiteral("Σοφία") << QStringLiteral("ΣΟΦΊΑ") << true;
        QTest::newRow("other name") << QStringLiteral("Pat") << QStringLiteral("Patrick") << false;
        QTest::newRow("quote in name") << QStringLiteral("O'Neil") << QStringLiteral("o'neil") << true;
    }
    void userNameExistsIgnoresLetterCaseOfEveryLetter()
    {
        QFETCH(QString, stored);
        QFETCH(QString, asked);
        QFETCH(bool, found);
        TTestDatabase t;
        t.addUser(QStringLiteral("Someone Else"));
        const int id = t.addUser(stored);
        int got = -7;
        QCOMPARE(t.db().Reference().UserNameExists(asked, got), found);
        QCOMPARE(got, found ? id : -7);
    }

    void userNameAndInfoUpdates()
    {
        TTestDatabase t;
        const int id = t.addUser(QStringLiteral("Pat"));
        QVERIFY(t.db().Reference().UpdateUserName(QStringLiteral("Patricia"), id));
        QCOMPARE(QueryCell(t.db(), QStringLiteral("select ui_name from user_info where ui_id = ?"), {id}),
                 QStringLiteral("Patricia"));
        QVERIFY(t.db().Reference().UpdateUserInfo(id, QStringLiteral("Pat R"), QStringLiteral("64.5"),
                                                  QStringLiteral("07/04/1990")));
        const TStringArray row = t.db().Query(
            QStringLiteral("select ui_name, ui_default_weight, ui_dob from user_info where ui_id = ?"), {id});
        QCOMPARE(row[0][0], QStringLiteral("Pat R"));
        QCOMPARE(row[1][0], QStringLiteral("64.5"));
        QCOMPARE(row[2][0], QStringLiteral("1990-07-04"));

        TRecordingUi ui;
        QVERIFY_THROWS_EXCEPTION(TDatabaseError,
                                 t.db().Reference().UpdateUserInfo(id, QStringLiteral("X"), QStringLiteral("heavy"),
                                                                   QStringLiteral("07/04/1990")));
        QCOMPARE(QueryCell(t.db(), QStringLiteral("select ui_name from user_info where ui_id = ?"), {id}), QStringLiteral("Pat R"));
    }

    void deleteUserRemovesEventsWithDetailsAndKeepsGearTotals()
    {
        TTestDatabase t;
        t.db().Reference().SaveNewGear(QStringLiteral("Shoes"), 1, QStringLiteral("01/01/2024"), QStringLiteral("12.5"),
                                       10, true);
        const int gone = t.addUser(QStringLiteral("Gone"));
        const int kept = t.addUser(QStringLiteral("Kept"));
        AddEventWithDetails(t.db(), gone);
        AddEventWithDetails(t.db(), gone);
        const int keptEvent = AddEventWithDetails(t.db(), kept);

        QVERIFY(t.db().Reference().DeleteUser(gone));

        QCOMPARE(QueryCount(t.db(), QStringLiteral("select count(*) from user_info where ui_id = ?"), {gone}), 0);
        QCOMPARE(QueryCount(t.db(), QStringLiteral("select count(*) from event")), 1);
        // Only the kept user's row is left in each detail table.
        const std::pair<const char *, const char *> details[] = {{"event_gear", "eg_evt_id"},   {"event_lap", "el_evt_id"},
                                                                 {"event_race", "er_evt_id"},   {"event_vitals", "ev_evt_id"},
                                                                 {"event_weather", "ew_evt_id"}};
        for (const auto &[table, column] : details) {
            const TStringArray grid = t.db().Query(QStringLiteral("select %1 from %2").arg(QLatin1String(column), QLatin1String(table)));
            QCOMPARE(grid.size(), size_t(1));
            QCOMPARE(grid[0], std::vector<QString>{QString::number(keptEvent)});
        }
        QCOMPARE(QueryCell(t.db(), QStringLiteral("select gear_total_distance from gear")), QStringLiteral("12.5"));
    }

    void deleteUserIsAllOrNothing()
    {
        TTestDatabase t;
        TRecordingUi ui;
        const int id = t.addUser(QStringLiteral("Pat"));
        AddEventWithDetails(t.db(), id);
        // A table that cannot be emptied stops the delete half-way.
        t.db().RunSQL(QStringLiteral("create trigger no_vitals_delete before delete on event_vitals "
                                     "begin select raise(abort, 'vitals locked'); end"));
        QVERIFY_THROWS_EXCEPTION(TDatabaseError, t.db().Reference().DeleteUser(id));
        QCOMPARE(ui.messages.size(), size_t(0));
        QCOMPARE(QueryCount(t.db(), QStringLiteral("select count(*) from event_gear")), 1);
        QCOMPARE(QueryCount(t.db(), QStringLiteral("select count(*) from event_lap")), 1);
        QCOMPARE(QueryCount(t.db(), QStringLiteral("select count(*) from event")), 1);
        QCOMPARE(QueryCount(t.db(), QStringLiteral("select count(*) from user_info")), 1);
    }

    // ------------------------------------------------------------ event types

    void eventTypeRoundTrip()
    {
        TTestDatabase t;
        QVERIFY(t.db().Reference().SaveNewEventType(QStringLiteral("Hill Repeats"), QStringLiteral("Up 'n' down"),
                                                    EVENT_CLASS_RUN));
        const int id = int(t.db().LastInsertId());
        TEventTypeStructure info = t.db().Reference().GetEventTypeInfo(id);
        QCOMPARE(info.et_id, id);
        QCOMPARE(info.et_name, QStringLiteral("Hill Repeats"));
        QCOMPARE(info.et_desc, QStringLiteral("Up 'n' down"));
        QCOMPARE(info.et_class, EVENT_CLASS_RUN);

        QVERIFY(t.db().Reference().UpdateEventType(id, QStringLiteral("Hills"), QStringLiteral("d"), EVENT_CLASS_BIKE,
                                                   info));
        info = t.db().Reference().GetEventTypeInfo(id);
        QCOMPARE(info.et_name, QStringLiteral("Hills"));
        QCOMPARE(info.et_class, EVENT_CLASS_BIKE);

        const TEventTypeStructure missing = t.db().Reference().GetEventTypeInfo(99999);
        QCOMPARE(missing.et_id, 0);
        QVERIFY(missing.et_name.isEmpty());
    }

    void deleteEventTypeMarksWhatIsStillUsed_data()
    {
        QTest::addColumn<QString>("use");
        QTest::addColumn<bool>("kept");
        QTest::newRow("unused: removed") << QStringLiteral("none") << false;
        QTest::newRow("event of another user: marked") << QStringLiteral("event") << true;
        QTest::newRow("multisport lap only: marked") << QStringLiteral("lap") << true;
    }
    void deleteEventTypeMarksWhatIsStillUsed()
    {
        QFETCH(QString, use);
        QFETCH(bool, kept);
        TTestDatabase t;
        t.addUser(QStringLiteral("Current"));
        const int other = t.addUser(QStringLiteral("Other"));
        t.db().Reference().SaveNewEventType(QStringLiteral("Kayak"), QString(), EVENT_CLASS_OTHER);
        const int id = int(t.db().LastInsertId());
        if (use == QLatin1String("event"))
            t.db().RunSQL(QStringLiteral("insert into event (evt_user_id, evt_et_id) values (?, ?)"), {other, id});
        else if (use == QLatin1String("lap"))
            t.db().RunSQL(QStringLiteral("insert into event_lap (el_evt_id, el_et_id, el_lap_id) values (1, ?, 1)"), {id});

        QVERIFY(t.db().Reference().DeleteEventType(id));
        const QString deleted = QueryCell(t.db(), QStringLiteral("select et_deleted from event_type where et_id = ?"), {id});
        QCOMPARE(deleted, kept ? QStringLiteral("1") : QStringLiteral("<no row>"));

        // Every type, deleted ones included, is in the full grid.
        TStringArray grid;
        t.db().Reference().GetEventTypes(grid);
        QCOMPARE(grid.size(), size_t(5));
        QCOMPARE(std::count(grid[0].begin(), grid[0].end(), QString::number(id)), kept ? 1 : 0);
    }

    // ------------------------------------------------------------ gear types and gear

    void gearTypesSoftAndHardDelete()
    {
        TTestDatabase t;
        t.db().Reference().SaveNewGearType(QStringLiteral("Paddle"));
        const int used = int(t.db().LastInsertId());
        t.db().Reference().SaveNewGearType(QStringLiteral("Fins"));
        const int unused = int(t.db().LastInsertId());
        t.db().Reference().SaveNewGear(QStringLiteral("Carbon"), used, QStringLiteral("01/01/2024"),
                                       QStringLiteral("0"), 10, true);

        QVERIFY(t.db().Reference().UpdateGearType(unused, QStringLiteral("Long Fins")));
        QCOMPARE(QueryCell(t.db(), QStringLiteral("select gt_name from gear_type where gt_id = ?"), {unused}),
                 QStringLiteral("Long Fins"));
        QVERIFY(t.db().Reference().DeleteGearType(used));
        QVERIFY(t.db().Reference().DeleteGearType(unused));
        QCOMPARE(QueryCell(t.db(), QStringLiteral("select gt_deleted from gear_type where gt_id = ?"), {used}), QStringLiteral("1"));
        QCOMPARE(QueryCount(t.db(), QStringLiteral("select count(*) from gear_type where gt_id = ?"), {unused}), 0);

        TStringArray grid;
        t.db().Reference().GetGearTypes(grid);
        QCOMPARE(grid.size(), size_t(2));
        QVERIFY(!grid[0].empty());
        QVERIFY(std::find(grid[0].begin(), grid[0].end(), QString::number(used)) == grid[0].end());
    }

    void newGearShowsItsInitialDistanceAsTotal()
    {
        TTestDatabase t;
        QVERIFY(t.db().Reference().SaveNewGear(QStringLiteral("Trainers"), 8, QStringLiteral("03/15/2024"),
                                               QStringLiteral("26.2"), 10, false));
        const int id = int(t.db().LastInsertId());
        const TGearInfoStructure gear = t.db().Reference().GetGearInfo(id);
        QCOMPARE(gear.gear_id, id);
        QCOMPARE(gear.gear_name, QStringLiteral("Trainers"));
        QCOMPARE(gear.gear_buy_date, QDate(2024, 3, 15));
        QCOMPARE(gear.gear_initial_distance, QStringLiteral("26.2"));
        QCOMPARE(gear.gear_total_distance, QStringLiteral("26.2"));
        QCOMPARE(gear.gear_scale_id, 10);
        QVERIFY(!gear.gear_active);
        QVERIFY(gear.gear_type);
        QCOMPARE(gear.gear_type->gt_id, 8);
        QCOMPARE(gear.gear_type->gt_name, QStringLiteral("Shoes"));

        // The grid hands the date out in the program's form and lists deleted gear too.
        t.db().RunSQL(QStringLiteral("update gear set gear_deleted = 1 where gear_id = ?"), {id});
        TStringArray grid;
        t.db().Reference().GetGearInfo(grid);
        QCOMPARE(grid.size(), size_t(10));
        QCOMPARE(grid[2][0], QStringLiteral("03/15/2024"));
        QCOMPARE(grid[9][0], QStringLiteral("1"));
        // ... while the single getter does not find deleted gear.
        QVERIFY(!t.db().Reference().GetGearInfo(id).gear_type);
    }

    void gearUpdateKeepsTheTotal()
    {
        TTestDatabase t;
        TRecordingUi ui;
        t.db().Reference().SaveNewGear(QStringLiteral("Bike"), 1, QStringLiteral("01/01/2024"), QStringLiteral("100"),
                                       9, true);
        const int id = int(t.db().LastInsertId());
        t.db().RunSQL(QStringLiteral("update gear set gear_total_distance = 350.75 where gear_id = ?"), {id});
        const TGearInfoStructure before = t.db().Reference().GetGearInfo(id);
        QVERIFY(t.db().Reference().UpdateGearInfo(id, QStringLiteral("Road Bike"), 2, QStringLiteral("02/02/2023"),
                                                  QStringLiteral("120,5"), 10, false, before));
        const TGearInfoStructure after = t.db().Reference().GetGearInfo(id);
        QCOMPARE(after.gear_name, QStringLiteral("Road Bike"));
        QCOMPARE(after.gear_initial_distance, QStringLiteral("120.5"));
        QCOMPARE(after.gear_total_distance, QStringLiteral("350.75"));
        QCOMPARE(after.gear_buy_date, QDate(2023, 2, 2));
        QCOMPARE(after.gear_type->gt_id, 2);

        // An invalid distance is refused and nothing changes.
        QVERIFY_THROWS_EXCEPTION(
            TDatabaseError, t.db().Reference().UpdateGearInfo(id, QStringLiteral("X"), 2, QStringLiteral("02/02/2023"),
                                                              QStringLiteral("12 km"), 10, false, after));
        QCOMPARE(t.db().Reference().GetGearInfo(id).gear_name, QStringLiteral("Road Bike"));
        QVERIFY_THROWS_EXCEPTION(
            TDatabaseError,
            t.db().Reference().SaveNewGear(QStringLiteral("Y"), 1, QStringLiteral("01/01/2024"), QString(), 9, true));
        QCOMPARE(ui.messages.size(), size_t(0));
    }

    void deleteGearByTotalDistance_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<bool>("removed");
        QTest::newRow("0 removed") << 0.0 << true;
        QTest::newRow("0.5 marked") << 0.5 << false;
        QTest::newRow("0.001 marked") << 0.001 << false;
        QTest::newRow("300 marked") << 300.0 << false;
    }
    void deleteGearByTotalDistance()
    {
        QFETCH(double, total);
        QFETCH(bool, removed);
        TTestDatabase t;
        t.db().Reference().SaveNewGear(QStringLiteral("Watch"), 12, QStringLiteral("01/01/2024"), QStringLiteral("0"),
                                       10, true);
        const int id = int(t.db().LastInsertId());
        t.db().RunSQL(QStringLiteral("update gear set gear_total_distance = ? where gear_id = ?"), {total, id});
        QVERIFY(t.db().Reference().DeleteGear(id));
        QCOMPARE(QueryCell(t.db(), QStringLiteral("select gear_deleted from gear where gear_id = ?"), {id}),
                 removed ? QStringLiteral("<no row>") : QStringLiteral("1"));
    }

    // ------------------------------------------------------------ courses

    void newCourseStoresMapPathAndCopiesTheMap()
    {
        TTestDatabase t;
        const QString picked = WriteImage(t.path() + QStringLiteral("Picked Map.PNG"));
        const QString id =
            t.db().Reference().SaveNewCourse(QStringLiteral("River Loop"), QStringLiteral("Flat"),
                                             QStringLiteral("6.2"), 10, QStringLiteral("05/01/2024"), picked);
        QVERIFY(id.toInt() > 0);
        const QString copy = t.path() + QStringLiteral("courses/crs_") + id + QStringLiteral(".PNG");
        QCOMPARE(TReferenceData::CourseMapCopyPath(id.toInt(), picked), copy);
        QVERIFY(QFile::exists(copy));

        const TCourseInfoStructure course = t.db().Reference().GetCourseInfo(id.toInt());
        QCOMPARE(course.crs_name, QStringLiteral("River Loop"));
        QCOMPARE(course.crs_desc, QStringLiteral("Flat"));
        QCOMPARE(course.crs_length, QStringLiteral("6.2"));
        QCOMPARE(course.crs_length_type, 10);
        QCOMPARE(course.crs_date, QDate(2024, 5, 1));
        QCOMPARE(course.ci_filename, picked);
        QVERIFY(!course.race_flag);
        QVERIFY(!course.race);

        // A map that cannot be copied leaves the course and its image row stored.
        const QString id2 =
            t.db().Reference().SaveNewCourse(QStringLiteral("Ghost"), QString(), QStringLiteral("1"), 10,
                                             QStringLiteral("05/01/2024"), t.path() + QStringLiteral("missing.jpg"));
        QVERIFY(id2.toInt() > 0);
        QCOMPARE(t.db().Reference().GetCourseInfo(id2.toInt()).ci_filename, t.path() + QStringLiteral("missing.jpg"));
    }

    void courseMapCopyNameKeepsToTheCoursesFolder_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("expected");   // file name inside the courses folder, or empty
        QTest::newRow("jpg") << QStringLiteral("/maps/route.jpg") << QStringLiteral("crs_12.jpg");
        QTest::newRow("case kept") << QStringLiteral("/maps/route.JPEG") << QStringLiteral("crs_12.JPEG");
        QTest::newRow("no suffix") << QStringLiteral("/maps/route") << QString();
        QTest::newRow("slash in suffix") << QStringLiteral("/maps/route.x/../../etc") << QString();
        QTest::newRow("suffix too long") << QStringLiteral("/maps/route.abcdefghi") << QString();
        QTest::newRow("blank in suffix") << QStringLiteral("/maps/route.p g") << QString();
    }
    void courseMapCopyNameKeepsToTheCoursesFolder()
    {
        QFETCH(QString, picked);
        QFETCH(QString, expected);
        TTestProgramFolder folder;
        const QString path = TReferenceData::CourseMapCopyPath(12, picked);
        QCOMPARE(path, expected.isEmpty() ? QString() : folder.path() + QStringLiteral("courses/") + expected);
    }

    void invalidCourseEntriesAreRefused()
    {
        TTestDatabase t;
        TRecordingUi ui;
        const int before = QueryCount(t.db(), QStringLiteral("select count(*) from course"));
        QVERIFY_THROWS_EXCEPTION(TDatabaseError,
                                 t.db().Reference().SaveNewCourse(QStringLiteral("A"), QString(), QStringLiteral("ten"),
                                                                  10, QStringLiteral("01/01/2024"), QString()));
        QVERIFY_THROWS_EXCEPTION(TDatabaseError,
                                 t.db().Reference().SaveNewCourse(QStringLiteral("B"), QString(), QStringLiteral("10"),
                                                                  10, QStringLiteral("13/01/2024"), QString()));
        QCOMPARE(QueryCount(t.db(), QStringLiteral("select count(*) from course")), before);
        QCOMPARE(ui.messages.size(), size_t(0));
    }

    void courseUpdateWritesOnlyChangedColumns()
    {
        TTestDatabase t;
        const int id = t.db()
                           .Reference()
                           .SaveNewCourse(QStringLiteral("Park"), QStringLiteral("Loop"), QStringLiteral("3.1"), 10,
                                          QStringLiteral("06/01/2024"), QString())
                           .toInt();
        WatchCourseUpdates(t.db());
        const TCourseInfoStructure previous = t.db().Reference().GetCourseInfo(id);

        // Nothing changed (the length typed in another form is the same number).
        QVERIFY(t.db().Reference().UpdateCourseInfo(id, QStringLiteral("Park"), QStringLiteral("Loop"),
                                                    QStringLiteral("3.10"), 10, QStringLiteral("6/1/2024"), QString(),
                                                    false, -1, QString(), QString(), false, previous));
        QCOMPARE(QueryCount(t.db(), QStringLiteral("select count(*) from course_updates")), 0);

        // A name changed only in letter case is a change.
        QVERIFY(t.db().Reference().UpdateCourseInfo(id, QStringLiteral("PARK"), QStringLiteral("Loop"),
                                                    QStringLiteral("3.1"), 10, QStringLiteral("06/01/2024"), QString(),
                                                    false, -1, QString(), QString(), false, previous));
        QCOMPARE(QueryCount(t.db(), QStringLiteral("select count(*) from course_updates")), 1);
        TCourseInfoStructure now = t.db().Reference().GetCourseInfo(id);
        QCOMPARE(now.crs_name, QStringLiteral("PARK"));
        QCOMPARE(now.crs_desc, QStringLiteral("Loop"));

        QVERIFY(t.db().Reference().UpdateCourseInfo(id, QStringLiteral("PARK"), QStringLiteral("Hilly"),
                                                    QStringLiteral("5"), 9, QStringLiteral("07/04/2024"), QString(),
                                                    false, -1, QString(), QString(), false, now));
        now = t.db().Reference().GetCourseInfo(id);
        QCOMPARE(now.crs_desc, QStringLiteral("Hilly"));
        QCOMPARE(now.crs_length, QStringLiteral("5"));
        QCOMPARE(now.crs_length_type, 9);
        QCOMPARE(now.crs_date, QDate(2024, 7, 4));
    }

    void courseMapPathComparesWithLetterCase()
    {
        TTestDatabase t;
        const QString lower = WriteImage(t.path() + QStringLiteral("map.png"));
        const QString upper = WriteImage(t.path() + QStringLiteral("MAP.png"));
        const int id = t.db()
                           .Reference()
                           .SaveNewCourse(QStringLiteral("Track"), QString(), QStringLiteral("0.25"), 10,
                                          QStringLiteral("01/01/2024"), QString())
                           .toInt();
        // A course without an image row gets one.
        TCourseInfoStructure previous = t.db().Reference().GetCourseInfo(id);
        QVERIFY(t.db().Reference().UpdateCourseInfo(id, QStringLiteral("Track"), QString(), QStringLiteral("0.25"), 10,
                                                    QStringLiteral("01/01/2024"), lower, false, -1, QString(),
                                                    QString(), false, previous));
        QCOMPARE(QueryCount(t.db(), QStringLiteral("select count(*) from course_image where ci_crs_id = ?"), {id}), 1);
        QCOMPARE(t.db().Reference().GetCourseInfo(id).ci_filename, lower);

        // On this system "MAP.png" is another file: the path and the copy change.
        QFile::remove(TReferenceData::CourseMapCopyPath(id, lower));
        previous = t.db().Reference().GetCourseInfo(id);
        QVERIFY(t.db().Reference().UpdateCourseInfo(id, QStringLiteral("Track"), QString(), QStringLiteral("0.25"), 10,
                                                    QStringLiteral("01/01/2024"), upper, false, -1, QString(),
                                                    QString(), false, previous));
        QCOMPARE(QueryCount(t.db(), QStringLiteral("select count(*) from course_image where ci_crs_id = ?"), {id}), 1);
        QCOMPARE(t.db().Reference().GetCourseInfo(id).ci_filename, upper);
        QVERIFY(QFile::exists(TReferenceData::CourseMapCopyPath(id, upper)));
    }

    // Re-picking a course's own map copy, by its path or through a link to
    // the courses folder or to the file, keeps the copy as it was.
    void rePickingTheMapCopyKeepsIt_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("the copy itself") << QStringLiteral("copy");
        QTest::newRow("through a link to the courses folder") << QStringLiteral("folder link");
        QTest::newRow("through a link to the file") << QStringLiteral("file link");
    }
    void rePickingTheMapCopyKeepsIt()
    {
        QFETCH(QString, route);
        TTestDatabase t;
        auto contents = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QString picked = WriteImage(t.path() + QStringLiteral("route.png"));
        const int id = t.db()
                           .Reference()
                           .SaveNewCourse(QStringLiteral("Loop"), QString(), QStringLiteral("5"), 10,
                                          QStringLiteral("01/01/2024"), picked)
                           .toInt();
        const QString copy = TReferenceData::CourseMapCopyPath(id, picked);
        const QByteArray map = contents(copy);
        QVERIFY(!map.isEmpty());
        QString repicked = copy;
        if (route == QLatin1String("folder link")) {
            QVERIFY(QFile::link(t.path() + QStringLiteral("courses"), t.path() + QStringLiteral("maps")));
            repicked = t.path() + QStringLiteral("maps/") + QFileInfo(copy).fileName();
        } else if (route == QLatin1String("file link")) {
            QVERIFY(QFile::link(copy, t.path() + QStringLiteral("my map.png")));
            repicked = t.path() + QStringLiteral("my map.png");
        }
        const TCourseInfoStructure previous = t.db().Reference().GetCourseInfo(id);
        QVERIFY(t.db().Reference().UpdateCourseInfo(id, QStringLiteral("Loop"), QString(), QStringLiteral("5"), 10,
                                                    QStringLiteral("01/01/2024"), repicked, false, -1, QString(),
                                                    QString(), false, previous));
        QCOMPARE(t.db().Reference().GetCourseInfo(id).ci_filename, repicked);
        QCOMPARE(contents(copy), map);
    }

    void raceLinkRules()
    {
        TTestDatabase t;
        const RaceCourse rc = AddRaceCourse(t.db(), QStringLiteral("City Marathon"), QStringLiteral("City 26.2"),
                                            QStringLiteral("city.example.org"));
        const int other = t.db()
                              .Reference()
                              .SaveNewRace(QStringLiteral("Harbour Run"), QStringLiteral("harbour.example.org"))
                              .toInt();
        auto links = [&] {
            const TStringArray grid = t.db().Query(
                QStringLiteral("select rc_race_id from race_course where rc_course_id = ? order by rowid"), {rc.course});
            return grid.empty() ? std::vector<QString>() : grid[0];
        };
        auto site = [&](int race) {
            return QueryCell(t.db(), QStringLiteral("select race_website from race_info where race_id = ?"), {race});
        };
        auto update = [&](bool checked, int raceId, const QString &raceName, const QString &webSite, bool newRace) {
            const TCourseInfoStructure previous = t.db().Reference().GetCourseInfo(rc.course);
            return t.db().Reference().UpdateCourseInfo(rc.course, previous.crs_name, previous.crs_desc,
                                                       previous.crs_length, previous.crs_length_type,
                                                       ProgramDateText(previous.crs_date), previous.ci_filename,
                                                       checked, raceId, raceName, webSite, newRace, previous);
        };

        const TCourseInfoStructure loaded = t.db().Reference().GetCourseInfo(rc.course);
        QVERIFY(loaded.race_flag);
        QVERIFY(loaded.race);
        QCOMPARE(loaded.race->race_id, rc.race);
        QCOMPARE(loaded.race->race_website, QStringLiteral("city.example.org"));

        // Another existing race: the link moves, and the web site typed goes to
        // the chosen race, not to the previous one.
        QVERIFY(update(true, other, QStringLiteral("Harbour Run"), QStringLiteral("harbour.example.org/2024"), false));
        QCOMPARE(links(), std::vector<QString>{QString::number(other)});
        QCOMPARE(site(other), QStringLiteral("harbour.example.org/2024"));
        QCOMPARE(site(rc.race), QStringLiteral("city.example.org"));

        // A typed new race replaces the link instead of adding a second one.
        QVERIFY(update(true, -1, QStringLiteral("Night Run"), QStringLiteral("night.example.org"), true));
        const std::vector<QString> now = links();
        QCOMPARE(now.size(), size_t(1));
        const int night = now[0].toInt();
        QCOMPARE(QueryCell(t.db(), QStringLiteral("select race_name from race_info where race_id = ?"), {night}),
                 QStringLiteral("Night Run"));
        QCOMPARE(site(night), QStringLiteral("night.example.org"));

        // Ticked with no race chosen or typed: the link stays.
        QVERIFY(update(true, -1, QString(), QString(), false));
        QCOMPARE(links(), now);

        // Clearing the box removes the course's link and marks the race deleted.
        QVERIFY(update(false, -1, QString(), QString(), false));
        QVERIFY(links().empty());
        QCOMPARE(QueryCell(t.db(), QStringLiteral("select race_deleted from race_info where race_id = ?"), {night}),
                 QStringLiteral("1"));
        QCOMPARE(QueryCell(t.db(), QStringLiteral("select race_deleted from race_info where race_id = ?"), {other}),
                 QStringLiteral("0"));
        QVERIFY(!t.db().Reference().GetCourseInfo(rc.course).race_flag);

        // A course without a race whose box the user ticked (the dialog sets the
        // previous record's flag): the chosen race is linked.
        TCourseInfoStructure previous = t.db().Reference().GetCourseInfo(rc.course);
        previous.race_flag = true;
        QVERIFY(t.db().Reference().UpdateCourseInfo(
            rc.course, previous.crs_name, previous.crs_desc, previous.crs_length, previous.crs_length_type,
            ProgramDateText(previous.crs_date), QString(), true, other, QStringLiteral("Harbour Run"),
            QStringLiteral("harbour.example.org/2024"), false, previous));
        QCOMPARE(links(), std::vector<QString>{QString::number(other)});
    }

    void courseUpdateIsAllOrNothing()
    {
        TTestDatabase t;
        TRecordingUi ui;
        const RaceCourse rc = AddRaceCourse(t.db(), QStringLiteral("Lake"), QStringLiteral("Lake Race"), QString());
        const TCourseInfoStructure previous = t.db().Reference().GetCourseInfo(rc.course);
        t.db().RunSQL(QStringLiteral("create trigger no_race_insert before insert on race_info "
                                     "begin select raise(abort, 'races locked'); end"));
        QVERIFY_THROWS_EXCEPTION(TDatabaseError, t.db().Reference().UpdateCourseInfo(
                                                     rc.course, QStringLiteral("Lake Shore"), QStringLiteral("new"),
                                                     QStringLiteral("7"), 10, QStringLiteral("01/01/2025"), QString(),
                                                     true, -1, QStringLiteral("New Race"), QString(), true, previous));
        QCOMPARE(ui.messages.size(), size_t(0));
        const TCourseInfoStructure after = t.db().Reference().GetCourseInfo(rc.course);
        QCOMPARE(after.crs_name, QStringLiteral("Lake"));
        QCOMPARE(after.crs_length, QStringLiteral("26.2"));
        QVERIFY(after.race);
        QCOMPARE(after.race->race_id, rc.race);
    }

    void deleteCourse()
    {
        TTestDatabase t;
        const int user = t.addUser();
        const RaceCourse used = AddRaceCourse(t.db(), QStringLiteral("Used"), QStringLiteral("R1"), QString());
        const RaceCourse unused = AddRaceCourse(t.db(), QStringLiteral("Unused"), QStringLiteral("R2"), QString());
        t.db().RunSQL(QStringLiteral("insert into course_image (ci_crs_id, ci_filename) values (?, '/x.png')"), {unused.course});
        t.db().RunSQL(QStringLiteral("insert into event (evt_user_id, evt_crs_id) values (?, ?)"), {user + 1, used.course});

        QVERIFY(t.db().Reference().DeleteCourse(used.course));
        QVERIFY(t.db().Reference().DeleteCourse(unused.course));
        QCOMPARE(QueryCell(t.db(), QStringLiteral("select crs_deleted from course where crs_id = ?"), {used.course}),
                 QStringLiteral("1"));
        QCOMPARE(QueryCount(t.db(), QStringLiteral("select count(*) from race_course where rc_course_id = ?"), {used.course}), 1);
        QCOMPARE(QueryCount(t.db(), QStringLiteral("select count(*) from course where crs_id = ?"), {unused.course}), 0);
        QCOMPARE(QueryCount(t.db(), QStringLiteral("select count(*) from course_image where ci_crs_id = ?"), {unused.course}), 0);
        QCOMPARE(QueryCount(t.db(), QStringLiteral("select count(*) from race_course where rc_course_id = ?"), {unused.course}),
                 0);

        // The full grid lists deleted courses, with dates in the program's form.
        TStringArray grid;
        t.db().Reference().GetCourseInfo(grid);
        QCOMPARE(grid.size(), size_t(8));
        const auto row = std::find(grid[0].begin(), grid[0].end(), QString::number(used.course)) - grid[0].begin();
        QCOMPARE(grid[7][row], QStringLiteral("1"));
        QCOMPARE(grid[5][row], QStringLiteral("04/15/2024"));
    }

    // ------------------------------------------------------------ races

    void racesRoundTrip()
    {
        TTestDatabase t;
        TRecordingUi ui;
        const RaceCourse rc = AddRaceCourse(t.db(), QStringLiteral("Coast"), QStringLiteral("Coast Classic"),
                                            QStringLiteral("coast.example.org"));
        t.db().Reference().SaveNewRaceCourse(QStringLiteral("1"),
                                             QString::number(rc.race));   // the same race on a second course
        const int lone = t.db().Reference().SaveNewRace(QStringLiteral("Lone"), QString()).toInt();

        TStringArray grid;
        t.db().Reference().GetRaceInfo(grid);
        QCOMPARE(grid.size(), size_t(5));
        QCOMPARE(grid[0].size(), size_t(3));   // linked twice, plus the unlinked race once
        const auto loneRow = std::find(grid[0].begin(), grid[0].end(), QString::number(lone)) - grid[0].begin();
        QCOMPARE(grid[4][loneRow], QString());

        QVERIFY(t.db().Reference().UpdateRaceInfo(rc.race, QStringLiteral("Coast Classic 10K"),
                                                  QStringLiteral("https://coast.example.org")));
        TRaceInfoStructure race = t.db().Reference().GetRaceInfo(rc.race);
        QCOMPARE(race.race_name, QStringLiteral("Coast Classic 10K"));
        QCOMPARE(race.race_website, QStringLiteral("https://coast.example.org"));
        QCOMPARE(race.rc_course_id, 0);
        QVERIFY(!race.race_deleted);
        QVERIFY(t.db().Reference().DeleteRaceInfo(rc.race));
        QVERIFY(t.db().Reference().GetRaceInfo(rc.race).race_deleted);

        QVERIFY_THROWS_EXCEPTION(
            TDatabaseError, t.db().Reference().SaveNewRaceCourse(QStringLiteral("1 or 1=1"), QString::number(lone)));
        QCOMPARE(ui.messages.size(), size_t(0));
    }

    // ------------------------------------------------------------ weather conditions

    void weatherConditions()
    {
        TTestDatabase t;
        TStringArray grid;
        t.db().Reference().GetWxConditions(grid);
        QCOMPARE(grid[1].front(), QStringLiteral("Clear"));
        const int rows = int(grid[0].size());
        QVERIFY(t.db().Reference().SaveNewWxCondition(QStringLiteral("Fog")));
        const int fog = int(t.db().LastInsertId());
        QVERIFY(t.db().Reference().UpdateWxCondition(fog, QStringLiteral("Dense Fog")));
        t.db().Reference().GetWxConditions(grid);
        QCOMPARE(grid[1].back(), QStringLiteral("Dense Fog"));
        QVERIFY(t.db().Reference().DeleteWeatherType(fog));
        t.db().Reference().GetWxConditions(grid);
        QCOMPARE(int(grid[0].size()), rows);
        QCOMPARE(QueryCell(t.db(), QStringLiteral("select wx_deleted from weather where wx_id = ?"), {fog}), QStringLiteral("1"));
    }

    void failedGridGetterRaisesAndKeepsThePreviousGrid()
    {
        TTestDatabase t;
        TRecordingUi ui;
        TStringArray grid{{QStringLiteral("kept")}};
        t.db().RunSQL(QStringLiteral("drop table weather"));
        QVERIFY_THROWS_EXCEPTION(TDatabaseError, t.db().Reference().GetWxConditions(grid));
        QCOMPARE(grid, (TStringArray{{QStringLiteral("kept")}}));
        // The store shows and logs nothing: the place where the user acted does.
        QCOMPARE(ui.messages.size(), size_t(0));
        QVERIFY(ErrorLogText(t.path()).isEmpty());
    }

    // ------------------------------------------------------------ opening maps and web sites

    void webAddresses_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("opened");   // empty = refused
        QTest::newRow("no scheme") << QStringLiteral("www.example.org/race") << QStringLiteral("http://www.example.org/race");
        QTest::newRow("http") << QStringLiteral("http://example.org") << QStringLiteral("http://example.org");
        QTest::newRow("https upper case") << QStringLiteral("HTTPS://Example.org/a?b=1")
                                          << QStringLiteral("https://example.org/a?b=1");
        QTest::newRow("blanks around") << QStringLiteral("  example.org  ") << QStringLiteral("http://example.org");
        QTest::newRow("ftp") << QStringLiteral("ftp://example.org/file") << QString();
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << QString();
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << QString();
        QTest::newRow("mailto") << QStringLiteral("mailto:a@example.org") << QString();
        QTest::newRow("no host") << QStringLiteral("http://") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void webAddresses()
    {
        QFETCH(QString, target);
        QFETCH(QString, opened);
        TTestProgramFolder folder;
        TRecordingUi ui;
        ViewCourseInfo(target);
        if (opened.isEmpty()) {
            QVERIFY(ui.openedUrls.empty());
            QCOMPARE(ui.messages.size(), size_t(1));
            QCOMPARE(ui.messages[0].kind, TUiService::Warning);
        } else {
            QCOMPARE(ui.openedUrls.size(), size_t(1));
            QCOMPARE(ui.openedUrls[0].toString(), opened);
            QVERIFY(ui.messages.empty());
        }
    }

    void courseMapFiles()
    {
        TTestProgramFolder folder;
        TRecordingUi ui;
        QDir(folder.path()).mkpath(QStringLiteral("courses"));
        QDir(folder.path()).mkpath(QStringLiteral("elsewhere"));
        const QString inside = WriteImage(folder.path() + QStringLiteral("courses/crs_3.png"));
        const QString outside = WriteImage(folder.path() + QStringLiteral("elsewhere/crs_4.png"));
        QFile script(folder.path() + QStringLiteral("courses/run.sh"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.close();
        QFile::link(outside, folder.path() + QStringLiteral("courses/link.png"));

        ViewCourseInfo(inside);
        QCOMPARE(ui.openedUrls.size(), size_t(1));
        QCOMPARE(ui.openedUrls[0], QUrl::fromLocalFile(QFileInfo(inside).canonicalFilePath()));

        for (const QString &refused : {outside, script.fileName(), folder.path() + QStringLiteral("courses/../elsewhere/crs_4.png"),
                                       folder.path() + QStringLiteral("courses/link.png"),
                                       folder.path() + QStringLiteral("courses/missing.png")}) {
            QString why;
            QVERIFY2(SafeTargetUrl(refused, &why).isEmpty(), qPrintable(refused));
            QVERIFY(!why.isEmpty());
        }
        ViewCourseInfo(outside);
        QCOMPARE(ui.openedUrls.size(), size_t(1));
        QCOMPARE(ui.messages.size(), size_t(1));
    }

    // A map is judged by the file that links lead to, and is always a local
    // file: a link with a picture's name to something else is refused, and a
    // relative course-map folder setting counts from the program folder.
    void courseMapTargets_data()
    {
        QTest::addColumn<QString>("folderSetting");   // ApplicationDirectory, empty: not set
        QTest::addColumn<QString>("file");            // what the map path names, in the courses folder
        QTest::addColumn<QString>("target");          // what it leads to, in the courses folder (empty: itself)
        QTest::addColumn<bool>("opens");
        QTest::newRow("picture") << QString() << "crs_3.png" << QString() << true;
        QTest::newRow("picture-named link to a script") << QString() << "crs_4.png" << "run.sh" << false;
        QTest::newRow("script-named link to a picture") << QString() << "crs_5.sh" << "crs_3.png" << true;
        QTest::newRow("relative folder setting") << "maps/" << "crs_6.png" << QString() << true;
        QTest::newRow("relative folder setting, link to a script") << "maps/" << "crs_7.png" << "run.sh" << false;
    }
    void courseMapTargets()
    {
        QFETCH(QString, folderSetting);
        QFETCH(QString, file);
        QFETCH(QString, target);
        QFETCH(bool, opens);
        TTestProgramFolder folder;
        TRecordingUi ui;
        SetCoursesBaseFolder(folderSetting);
        const QString courses = CoursesFolder();
        QVERIFY2(QFileInfo(courses).isAbsolute(), qPrintable(courses));
        QVERIFY(QDir().mkpath(courses));
        WriteImage(courses + QStringLiteral("/crs_3.png"));
        QFile script(courses + QStringLiteral("/run.sh"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.close();
        const QString path = courses + QLatin1Char('/') + file;
        if (target.isEmpty()) {
            if (!QFile::exists(path))
                WriteImage(path);
        } else {
            QVERIFY(QFile::link(courses + QLatin1Char('/') + target, path));
        }
        // The main window opens the copy of the course's map by its path.
        ViewCourseMap(TReferenceData::CourseMapCopyPath(
            file.section(QLatin1Char('_'), 1).section(QLatin1Char('.'), 0, 0).toInt(), file));
        if (opens) {
            QCOMPARE(ui.openedUrls.size(), size_t(1));
            QVERIFY(ui.openedUrls[0].isLocalFile());
            QCOMPARE(ui.openedUrls[0],
                     QUrl::fromLocalFile(QFileInfo(courses + QLatin1Char('/') + (target.isEmpty() ? file : target))
                                             .canonicalFilePath()));
        } else {
            QVERIFY(ui.openedUrls.empty());
            QCOMPARE(ui.messages.size(), size_t(1));
        }
        SetCoursesBaseFolder(QString());
    }
};

QTEST_MAIN(TestReference)
#include "test_reference.moc"

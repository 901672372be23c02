// The event tree's branches (weeks, filter, captions, images) and the shared
// event texts: week captions, default captions and the time addition.

#include "AppState.h"
#include "DataModule.h"
#include "EventText.h"
#include "Lookups.h"
#include "TestSupport.h"

#include <QtTest>

namespace {
// Event types 1 to 5 of classes Run, Bike, Swim, Multisport and Other; courses
// 1 "Park" and 2 "Harbour 10K", the second linked to a race; an unlinked race
// (course link 0) as well.
void FillCaches()
{
    // Clearing first makes the cache hold exactly these five types, whatever an earlier test left
    // in it. The course and race caches below are cleared the same way.
    gblEventTypes.clear();
    const char *names[] = {"Tempo", "Ride", "Pool", "Triathlon", "Yoga"};
    for (int i = 0; i < 5; ++i) {
        auto t = std::make_shared<TEventTypeStructure>();
        t->et_id = i + 1;
        t->et_name = QString::fromLatin1(names[i]);
        // The class is the index, so a type's identifier is its class plus one: Tempo 0, Ride 1,
        // Pool 2, Triathlon 3, Yoga 4. In classFilter the filter value is one above the class it
        // keeps, so filter 1 keeps Tempo and filter 3 keeps Pool.
        t->et_class = i;
        gblEventTypes.push_back(t);
    }
    gblCourseInfo.clear();
    // Each braced pair deduces std::pair<int, const char *>, so the structured binding yields an
    // int identifier and a C string name.
    for (const auto &[id, name] : {std::pair{1, "Park"}, std::pair{2, "Harbour 10K"}}) {
        auto c = std::make_shared<TCourseInfoStructure>();
        c->crs_id = id;
        c->crs_name = QString::fromLatin1(name);
        gblCourseInfo.push_back(c);
    }
    gblRaceInfo.clear();
    for (const int course : {2, 0}) {
        auto r = std::make_shared<TRaceInfoStructure>();
        // Race identifiers are the course plus 10: race 12 is linked to course 2, and race 10 has
        // course link 0.
        r->race_id = course + 10;
        r->race_name = QStringLiteral("Race");
        r->rc_course_id = course;
        gblRaceInfo.push_back(r);
    }
}

// Stores one event for the current user and returns the identifier the store hands out. With no
// extra arguments it stores a logged type 1 event on course 1.
int AddEvent(const QDate &date, int eventType = 1, int status = EVENT_LOGGED, const QString &title = QString(),
             int course = 1)
{
    TEventInfoStructure e;
    e.evt_user_id = frmMainState().CurrentUser;
    e.evt_title = title;
    e.evt_crs_id = course;
    e.evt_et_id = eventType;
    e.evt_wx_id = -1;
    // Five, with the miles scale, is what produces the "5 Mile(s)" part of the captions checked
    // below.
    e.evt_distance = QStringLiteral("5");
    e.evt_scale_id = ScaleId("SCALE_DISTANCE_MI");
    e.evt_date = date;
    e.evt_start_time = QTime(6, 0);
    e.evt_end_time = QStringLiteral("00:40:00.00");
    e.evt_type = status;
    // An older data file may hold events whose type or course is gone; the
    // store refuses to write such an event, so the row it points at is there
    // only while the event is stored.
    TdbModule &db = *dbModule();
    const bool noType = db.Query(QStringLiteral("select 1 from event_type where et_id = ?"), {eventType}).empty();
    // A course of 0 or below is never looked up or inserted, so an event without a course is
    // stored exactly as given. The planned event with course 0 in captionsAndImages relies on
    // this.
    const bool noCourse =
        course > 0 && db.Query(QStringLiteral("select 1 from course where crs_id = ?"), {course}).empty();
    if (noType)
        db.RunSQL(QStringLiteral("insert into event_type (et_id, et_name) values (?, 'gone')"), {eventType});
    if (noCourse)
        db.RunSQL(QStringLiteral("insert into course (crs_id, crs_name) values (?, 'gone')"), {course});
    // The identifier is taken before the temporary rows are deleted, so callers get it even when
    // the type or course is removed again.
    const int id = db.SaveNewEvent(e);
    // Deleting after the save leaves the stored event pointing at a type or course the data file
    // no longer has, such as type 42 or course 3 in captionsAndImages.
    if (noType)
        db.RunSQL(QStringLiteral("delete from event_type where et_id = ?"), {eventType});
    if (noCourse)
        db.RunSQL(QStringLiteral("delete from course where crs_id = ?"), {course});
    return id;
}

// "caption: id id id; caption: id" for a compact comparison.
QString Shape(const std::vector<TWeekGroup> &weeks)
{
    // Weeks and their events are written in the order UserEvents returns them, so the expected
    // strings check the ordering as well. An empty vector gives an empty string.
    QStringList parts;
    for (const auto &w : weeks) {
        QStringList ids;
        for (const auto &n : w.events)
            ids << QString::number(n.record.evt_id);
        parts << w.caption + QStringLiteral(": ") + ids.join(QLatin1Char(' '));
    }
    return parts.join(QStringLiteral("; "));
}

// Stores one logged event of type 1 for each date (identifiers 1, 2, ... in
// that order) and compares the weeks the events are grouped in.
void CompareWeeks(const QList<QDate> &dates, int weekStartsOn, const QString &shape)
{
    // The database and UI recorder are locals of this call, so every data row starts over. The
    // QCOMPARE below checks that the events really get identifiers 1, 2, ... in order.
    TTestDatabase t;
    TRecordingUi ui;
    t.addUser();
    FillCaches();
    for (int i = 0; i < dates.size(); ++i)
        QCOMPARE(AddEvent(dates[i]), i + 1);
    // The week start is set after the events are stored; only the read below groups by it.
    frmMainState().WeekStartsOn = weekStartsOn;
    QCOMPARE(Shape(UserEvents(t.db(), EVENT_LOGGED)), shape);
}
} // namespace

// Each private slot is a QtTest case. A slot ending in _data fills the rows that QFETCH reads in
// the slot of the same name.
class TestEventTree : public QObject {
    Q_OBJECT
private slots:
    // The days back to the week's first day, by week start (rows, 1 = Sunday)
    // and the date's weekday (columns, Monday first).
    void daysBackTable()
    {
        // Each row is the row above shifted one place to the right. For example, start 4
        // (Wednesday) on a Monday gives 5, back to the previous Wednesday. A date that falls on
        // the start day always gives 0.
        const int table[7][7] = {
            {1, 2, 3, 4, 5, 6, 0}, {0, 1, 2, 3, 4, 5, 6}, {6, 0, 1, 2, 3, 4, 5}, {5, 6, 0, 1, 2, 3, 4},
            {4, 5, 6, 0, 1, 2, 3}, {3, 4, 5, 6, 0, 1, 2}, {2, 3, 4, 5, 6, 0, 1},
        };
        // 3 July 2006 is a Monday, so adding 0 to 6 days walks Monday to Sunday in the table's
        // column order.
        const QDate monday(2006, 7, 3);
        for (int start = 1; start <= 7; ++start)
            for (int day = 0; day < 7; ++day)
                QCOMPARE(DaysBackToWeekStart(monday.addDays(day), start), table[start - 1][day]);
    }

    void weekCaption_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("weekStartsOn");
        QTest::addColumn<QString>("caption");
        // Captions run from the week's first day to six days later, written MM/dd/yyyy. Here 31
        // December 2005 is a Saturday, and six days back is Sunday 25 December.
        QTest::newRow("Sunday start, Saturday") << QDate(2005, 12, 31) << 1 << "12/25/2005 - 12/31/2005";
        QTest::newRow("Sunday start, New Year's Day") << QDate(2006, 1, 1) << 1 << "01/01/2006 - 01/07/2006";
        QTest::newRow("Monday start, across the year") << QDate(2006, 1, 1) << 2 << "12/26/2005 - 01/01/2006";
        QTest::newRow("Monday start, Monday") << QDate(2006, 1, 2) << 2 << "01/02/2006 - 01/08/2006";
        // 2 January 2006 is a Monday, six days after Tuesday 27 December, so with a Tuesday start
        // the week ends on the date itself.
        QTest::newRow("Tuesday start") << QDate(2006, 1, 2) << 3 << "12/27/2005 - 01/02/2006";
        QTest::newRow("Wednesday start") << QDate(2006, 1, 2) << 4 << "12/28/2005 - 01/03/2006";
        QTest::newRow("Thursday start") << QDate(2006, 1, 2) << 5 << "12/29/2005 - 01/04/2006";
        QTest::newRow("Friday start") << QDate(2006, 1, 2) << 6 << "12/30/2005 - 01/05/2006";
        QTest::newRow("Saturday start") << QDate(2006, 1, 2) << 7 << "12/31/2005 - 01/06/2006";
        // 29 February 2008 is a Friday. Five days back is Sunday 24 February, and six days on from
        // there crosses the leap day into 1 March.
        QTest::newRow("leap day") << QDate(2008, 2, 29) << 1 << "02/24/2008 - 03/01/2008";
    }
    void weekCaption()
    {
        QFETCH(QDate, date);
        QFETCH(int, weekStartsOn);
        QFETCH(QString, caption);
        QCOMPARE(GetEventWeek(date, weekStartsOn), caption);
    }

    void weeksNewestFirst_data()
    {
        QTest::addColumn<int>("weekStartsOn");
        QTest::addColumn<QString>("shape");   // ids: 1 Mon 07/03, 2 Wed 07/05, 3 Mon 07/10 (2006)
        // Weeks come newest first, and so do the events inside a week, which is why event 2
        // (Wednesday) comes before event 1 (Monday).
        QTest::newRow("Monday start") << 2 << "07/10/2006 - 07/16/2006: 3; 07/03/2006 - 07/09/2006: 2 1";
        // With a Tuesday start, Monday 3 July closes the week from 27 June. Wednesday 5 July and
        // Monday 10 July share the week from 4 July.
        QTest::newRow("Tuesday start") << 3 << "07/04/2006 - 07/10/2006: 3 2; 06/27/2006 - 07/03/2006: 1";
        QTest::newRow("Sunday start") << 1 << "07/09/2006 - 07/15/2006: 3; 07/02/2006 - 07/08/2006: 2 1";
    }
    void weeksNewestFirst()
    {
        QFETCH(int, weekStartsOn);
        QFETCH(QString, shape);
        CompareWeeks({QDate(2006, 7, 3), QDate(2006, 7, 5), QDate(2006, 7, 10)}, weekStartsOn, shape);
    }

    void weeksAcrossTheYearEnd_data()
    {
        QTest::addColumn<int>("weekStartsOn");
        QTest::addColumn<QString>("shape");   // ids: 1 Fri 12/30/2005, 2 Mon 01/02/2006
        QTest::newRow("Sunday start") << 1 << "01/01/2006 - 01/07/2006: 2; 12/25/2005 - 12/31/2005: 1";
        // Friday 30 December 2005 ends the week that starts Saturday 24 December, so a Saturday
        // start splits the two events at the year end.
        QTest::newRow("Saturday start") << 7 << "12/31/2005 - 01/06/2006: 2; 12/24/2005 - 12/30/2005: 1";
        // A Friday start opens a week on 30 December itself, and Monday 2 January falls in that
        // same week.
        QTest::newRow("Friday start") << 6 << "12/30/2005 - 01/05/2006: 2 1";
    }
    void weeksAcrossTheYearEnd()
    {
        QFETCH(int, weekStartsOn);
        QFETCH(QString, shape);
        CompareWeeks({QDate(2005, 12, 30), QDate(2006, 1, 2)}, weekStartsOn, shape);
    }

    // Only the current user's events of the branch's status, by class filter;
    // weeks without a kept event get no node.
    void classFilter_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("shape");   // ids: 1 run 07/03, 2 swim 07/05, 3 run 07/10 (2006)
        // Filter 0 keeps every class. Ids 1 and 3 are type 1 (Tempo); id 2 is type 3 (Pool).
        QTest::newRow("all") << 0 << "07/09/2006 - 07/15/2006: 3; 07/02/2006 - 07/08/2006: 2 1";
        QTest::newRow("run") << 1 << "07/09/2006 - 07/15/2006: 3; 07/02/2006 - 07/08/2006: 1";
        QTest::newRow("swim") << 3 << "07/02/2006 - 07/08/2006: 2";
        // No bike event exists, so no week node is built at all and the shape is empty.
        QTest::newRow("bike") << 2 << "";
        // Filter values that match no class keep nothing; they do not fall back to all events.
        QTest::newRow("out of range") << 6 << "";
        QTest::newRow("negative") << -1 << "";
    }
    void classFilter()
    {
        QFETCH(int, filter);
        QFETCH(QString, shape);
        TTestDatabase t;
        TRecordingUi ui;
        const int me = t.addUser();
        FillCaches();
        QCOMPARE(AddEvent(QDate(2006, 7, 3), 1), 1);
        QCOMPARE(AddEvent(QDate(2006, 7, 5), 3), 2);
        QCOMPARE(AddEvent(QDate(2006, 7, 10), 1), 3);
        // The planned event falls in a week that is kept (the week of event 3), yet reading
        // EVENT_LOGGED must still leave it out.
        QCOMPARE(AddEvent(QDate(2006, 7, 11), 3, EVENT_PLANNED), 4);   // other branch
        // The newly added user becomes the one AddEvent stores under, so event 5 belongs to that
        // user. The line after it switches back before the read.
        t.addUser(QStringLiteral("Sam"));
        // Tuesday 4 July is in the same week as events 1 and 2, so the "swim" row would show this
        // event if the user check failed.
        QCOMPARE(AddEvent(QDate(2006, 7, 4), 3), 5);                   // other user
        frmMainState().CurrentUser = me;
        frmMainState().FilterByClass = filter;
        QCOMPARE(Shape(UserEvents(t.db(), EVENT_LOGGED)), shape);
    }

    // No caches are filled and no events are stored. Both branches must come back empty, with
    // nothing reported through the recorded UI.
    void noEventsNoWeeks()
    {
        TTestDatabase t;
        TRecordingUi ui;
        t.addUser();
        QVERIFY(UserEvents(t.db(), EVENT_LOGGED).empty());
        QVERIFY(UserEvents(t.db(), EVENT_PLANNED).empty());
        QVERIFY(ui.messages.empty());
    }

    void captionsAndImages()
    {
        TTestDatabase t;
        TRecordingUi ui;
        t.addUser();
        FillCaches();
        // Every event shares one date, so they all land in a single week node and are found below
        // by identifier.
        const QDate day(2005, 6, 24);
        const int untitled = AddEvent(day, 1);
        // A title of only blanks counts as no title and falls back to the default caption, like
        // the untitled event.
        const int blankTitle = AddEvent(day, 2, EVENT_LOGGED, QStringLiteral("   "));
        // A real title becomes the caption, with its surrounding blanks trimmed.
        const int titled = AddEvent(day, 3, EVENT_LOGGED, QStringLiteral("  Open water  "));
        // Course 2 is linked to race 12, so this event gets the race image instead of its class
        // image.
        const int race = AddEvent(day, 1, EVENT_LOGGED, QString(), 2);
        // Course 3 is not in the course cache, and its temporary row is removed after the save.
        // Only images and classes are checked for these events.
        const int multi = AddEvent(day, 4, EVENT_LOGGED, QString(), 3);
        const int other = AddEvent(day, 5, EVENT_LOGGED, QString(), 3);
        // Type 42 exists only while the event is being stored, so the loaded record finds no
        // cached type for it.
        const int unknownType = AddEvent(day, 42, EVENT_LOGGED, QString(), 3);
        const int plannedNoCourse = AddEvent(day, 1, EVENT_PLANNED, QString(), 0);

        const auto logged = UserEvents(t.db(), EVENT_LOGGED);
        // There is only one week node, since every logged event is on 24 June 2005.
        QCOMPARE(logged.size(), size_t(1));
        QHash<int, const TLoadedEventNode *> byId;
        for (const auto &n : logged[0].events)
            byId.insert(n.record.evt_id, &n);
        // Seven events, because the planned one belongs to the other branch.
        QCOMPARE(byId.size(), 7);
        QCOMPARE(byId[untitled]->caption, QStringLiteral("06/24/2005 :: Park :: 5 Mile(s)"));
        QCOMPARE(byId[untitled]->image, IMG_RUN);
        QCOMPARE(byId[blankTitle]->caption, QStringLiteral("06/24/2005 :: Park :: 5 Mile(s)"));
        QCOMPARE(byId[blankTitle]->image, IMG_BIKE);
        QCOMPARE(byId[titled]->caption, QStringLiteral("Open water"));
        QCOMPARE(byId[titled]->image, IMG_SWIM);
        QCOMPARE(byId[race]->caption, QStringLiteral("06/24/2005 :: Harbour 10K :: 5 Mile(s)"));
        QCOMPARE(byId[race]->image, IMG_RACE);
        QCOMPARE(byId[multi]->image, IMG_MULTISPORT);
        QCOMPARE(byId[multi]->record.event_class, EVENT_CLASS_MULTISPORT);
        QCOMPARE(byId[other]->image, IMG_OTHER);
        // A type that is not cached reads as class 0.
        QCOMPARE(byId[unknownType]->record.event_class, 0);
        QCOMPARE(byId[unknownType]->image, IMG_RUN);

        // A planned event without a course: course -1, no course in the caption,
        // and the unlinked race (course link 0) does not make it a race.
        const auto planned = UserEvents(t.db(), EVENT_PLANNED);
        QCOMPARE(planned.size(), size_t(1));
        const TLoadedEventNode &p = planned[0].events.at(0);
        QCOMPARE(p.record.evt_id, plannedNoCourse);
        QCOMPARE(p.record.evt_crs_id, -1);
        QCOMPARE(p.record.node_type, EVENT_PLANNED);
        // With no course, the course part is left out of the default caption entirely rather than
        // shown empty.
        QCOMPARE(p.caption, QStringLiteral("06/24/2005 :: 5 Mile(s)"));
        QCOMPARE(p.image, IMG_RUN);
        // The image recomputed from the record alone matches the one the node was given, for both
        // the planned event and the race event.
        QCOMPARE(EventNodeImage(p.record), IMG_RUN);
        QCOMPARE(EventNodeImage(byId[race]->record), IMG_RACE);
    }

    void defaultCaption_data()
    {
        QTest::addColumn<QString>("titleTemplate");
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<int>("eventClass");
        QTest::addColumn<QString>("caption");
        // The codes are D date, E type, C course, T distance with unit and L class. A + shows a
        // part, a - hides it, and the shown parts are joined with " :: " in template order; here
        // D, C and T are shown.
        QTest::newRow("worked example") << "+D%-E%+C%+T%-L%" << "Park" << "5" << 0 << "06/24/2005 :: Park :: 5 Mile(s)";
        QTest::newRow("no course") << "+D%-E%+C%+T%-L%" << "" << "5" << 0 << "06/24/2005 :: 5 Mile(s)";
        // A distance of exactly "0" drops the distance part. The "0.0" on the next row is not
        // equal to "0" and is still shown.
        QTest::newRow("distance 0") << "+D%-E%+C%+T%-L%" << "Park" << "0" << 0 << "06/24/2005 :: Park";
        QTest::newRow("distance 0.0 is shown") << "+D%-E%+C%+T%-L%" << "" << "0.0" << 0 << "06/24/2005 :: 0.0 Mile(s)";
        QTest::newRow("every part, reordered") << "+L%+E%+D%+C%+T%" << "Park" << "5" << 1
                                               << "Bike :: Tempo :: 06/24/2005 :: Park :: 5 Mile(s)";
        // When no part is shown, the date is used on its own. The same happens for unknown codes,
        // an empty template and a class with no name.
        QTest::newRow("nothing shown") << "-D%-E%-C%-T%-L%" << "Park" << "5" << 0 << "06/24/2005";
        // Class -1 has no name, so the only shown part yields nothing and the date fallback
        // applies.
        QTest::newRow("class none only") << "+L%-D%-E%-C%-T%" << "Park" << "5" << -1 << "06/24/2005";
        QTest::newRow("unknown codes") << "+X%+Y%" << "Park" << "5" << 0 << "06/24/2005";
        QTest::newRow("empty template") << "" << "Park" << "5" << 0 << "06/24/2005";
        // "+C" lacks its closing %, so only T is taken. One shown part is enough, and no date is
        // added.
        QTest::newRow("short template") << "+T%+C" << "Park" << "5" << 0 << "5 Mile(s)";
    }
    void defaultCaption()
    {
        QFETCH(QString, titleTemplate);
        QFETCH(QString, course);
        QFETCH(QString, distance);
        QFETCH(int, eventClass);
        QFETCH(QString, caption);
        TEventInfoStructure e;
        e.evt_date = QDate(2005, 6, 24);
        e.evt_distance = distance;
        e.event_class = eventClass;
        // The third argument supplies, in this order, the type name, the course name and the
        // distance unit that the template parts print.
        QCOMPARE(BuildDefaultNodeCaption(titleTemplate, e, {QStringLiteral("Tempo"), course, QStringLiteral("Mile(s)")}),
                 caption);
    }

    // The public form takes the template and reads the names from the caches.
    void defaultCaptionFromTheCaches()
    {
        TTestDatabase t;
        FillCaches();
        TEventInfoStructure e;
        e.evt_date = QDate(2005, 6, 24);
        e.evt_crs_id = 1;
        e.evt_et_id = 1;
        e.evt_distance = QStringLiteral("5");
        e.evt_scale_id = ScaleId("SCALE_DISTANCE_MI");
        // Type 1 and course 1 resolve to Tempo and Park through the caches filled above, and the
        // miles scale resolves to "Mile(s)".
        QCOMPARE(GetDefaultNodeCaption(e, QStringLiteral("+D%-E%+C%+T%-L%")),
                 QStringLiteral("06/24/2005 :: Park :: 5 Mile(s)"));
        // Type 1 has class 0, which prints as "Run".
        QCOMPARE(GetDefaultNodeCaption(e, QStringLiteral("+E%+L%-D%-C%-T%")), QStringLiteral("Tempo :: Run"));
    }

    void eventTime_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("ok");
        // Times are hh:mm:ss.cc. Hundredths carry into seconds, seconds into minutes and minutes
        // into hours, and hours have no upper bound.
        QTest::newRow("from zero") << "00:00:00.00" << "01:02:03.04" << "01:02:03.04" << true;
        QTest::newRow("carry into 100 hours") << "99:59:59.99" << "00:00:00.01" << "100:00:00.00" << true;
        // Worked: 50 + 60 hundredths is 110, giving .10 and one carried second. 59 + 1 seconds
        // carries a minute, and 59 + 1 minutes carries an hour, so the result is 01:00:00.10.
        QTest::newRow("carry through every part") << "00:59:59.50" << "00:00:00.60" << "01:00:00.10" << true;
        QTest::newRow("past 24 hours") << "23:30:00.00" << "01:45:30.00" << "25:15:30.00" << true;
        // .30 + .70 carries a second; 20 + 40 + 1 seconds carries a minute; 10 + 50 + 1 minutes
        // carries an hour; so the hours are 1234 + 10 + 1 = 1245.
        QTest::newRow("long hours") << "1234:10:20.30" << "10:50:40.70" << "1245:01:01.00" << true;
        // A letter in any part of the addend makes the addition fail.
        QTest::newRow("bad addend") << "01:00:00.00" << "0a:00:00.00" << "01:00:00.00" << false;
        QTest::newRow("empty addend") << "01:00:00.00" << "" << "01:00:00.00" << false;
        QTest::newRow("bad total") << "x:00:00.00" << "01:00:00.00" << "x:00:00.00" << false;
        // A total with no colon is refused, even though it is a number.
        QTest::newRow("total without colon") << "100" << "01:00:00.00" << "100" << false;
    }
    void eventTime()
    {
        QFETCH(QString, total);
        QFETCH(QString, time);
        QFETCH(QString, result);
        QFETCH(bool, ok);
        TTestProgramFolder folder(false);
        TRecordingUi ui;
        // Starting from a marker shows that the output is always written. It holds the sum on
        // success and a copy of the unchanged total on every failing row.
        QString sum = QStringLiteral("unset");
        QCOMPARE(GetEventTime(total, time, sum), ok);
        QCOMPARE(sum, result);
        QVERIFY(ui.messages.empty());   // the caller decides what a failure means and reports it
    }

    void gearDistance_data()
    {
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("into");
        QTest::addColumn<double>("expected");
        QTest::newRow("same scale") << "5.5" << "SCALE_DISTANCE_MI" << "SCALE_DISTANCE_MI" << 5.5;
        // 5.125 lies exactly halfway between 5.12 and 5.13 and goes to the even 5.12. Results are
        // rounded to two decimals; for example, 3 mi is 4.828 km and gives 4.83.
        QTest::newRow("same scale, ties to even") << "5.125" << "SCALE_DISTANCE_MI" << "SCALE_DISTANCE_MI" << 5.12;
        QTest::newRow("miles into km") << "3" << "SCALE_DISTANCE_MI" << "SCALE_DISTANCE_KM" << 4.83;
        QTest::newRow("km into miles") << "10" << "SCALE_DISTANCE_KM" << "SCALE_DISTANCE_MI" << 6.21;
        QTest::newRow("metres into km") << "1500" << "SCALE_DISTANCE_MTR" << "SCALE_DISTANCE_KM" << 1.5;
        QTest::newRow("yards into miles") << "1760" << "SCALE_DISTANCE_YD" << "SCALE_DISTANCE_MI" << 1.0;
        // Text that is not a number gives 0, and so does an empty distance.
        QTest::newRow("not a number") << "far" << "SCALE_DISTANCE_MI" << "SCALE_DISTANCE_KM" << 0.0;
        QTest::newRow("empty, same scale") << "" << "SCALE_DISTANCE_MI" << "SCALE_DISTANCE_MI" << 0.0;
    }
    void gearDistance()
    {
        QFETCH(QString, distance);
        QFETCH(QString, from);
        QFETCH(QString, into);
        QFETCH(double, expected);
        TTestProgramFolder folder(false);
        // Appends the four distance scales with identifiers 7, 8, 9 and 10 in this order, so
        // GetSystemLookupTableID can turn each code into an identifier.
        int id = 7;
        for (const char *code : {"SCALE_DISTANCE_YD", "SCALE_DISTANCE_MTR", "SCALE_DISTANCE_KM", "SCALE_DISTANCE_MI"})
            gblSystemLookup.push_back({id++, QStringLiteral("SCALE_DISTANCE"), QString::fromLatin1(code)});
        QCOMPARE(GetGearDistance(distance, GetSystemLookupTableID(from), GetSystemLookupTableID(into)), expected);
    }
};

QTEST_MAIN(TestEventTree)
#include "test_eventtree.moc"

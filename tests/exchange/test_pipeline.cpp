// The import pipeline: the date filter, the planned-versus-logged rule, the
// zone conversion, duplicate answers, failed events and the error log, and
// one transaction per stored event.

#include "DataModule.h"
#include "ImportErrorLog.h"
#include "ImportNumbers.h"
#include "ImportPipeline.h"
#include "ImportReference.h"
#include "ImportTestSupport.h"
#include "Importer.h"
#include "ImporterRegistry.h"
#include "TimeZones.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <functional>

namespace {
// Builds a logged run with everything the store needs, so each test changes only the fields it
// checks. The default elapsed time is 30 minutes. The weight of "70" is what
// handedValuesFollowTheirField expects to survive when an unreadable weight is handed over.
TImportedEvent Run(const QDate &date, const QTime &start, const QString &distance,
                   const QString &elapsed = QStringLiteral("00:30:00.00"))
{
    TImportedEvent e;
    e.date = date;
    e.startTime = start;
    e.distance = distance;
    e.elapsed = elapsed;
    // Type and course are looked up by name in the loaded reference data. Tests that expect Stored
    // rely on the fixture having both names. failedEventsLogTheirReason shows that an id not in
    // the data file fails the event.
    e.eventTypeId = GetEventTypeID(QStringLiteral("Training Run"));
    e.eventClass = EVENT_CLASS_RUN;
    e.courseId = GetCourseID(QStringLiteral("General"));
    e.vitals.ev_weight = QStringLiteral("70");
    return e;
}

// An importer whose reading is a function of the test.
struct TScriptedImporter {
    // Called once by operator() with the pipeline it is given. The path argument is ignored, which
    // is why the tests pass QString() to RunImport.
    std::function<void(TImportPipeline &)> read;
    void operator()(const QString &, TImportPipeline &pipeline) const { read(pipeline); }
};

// Another program reading the data file: while it holds its read lock, a
// commit cannot finish.
struct TOtherReader {
    // Uses its own connection name, so it is a second SQLite connection on the fixture's file
    // rather than a handle to the fixture's one.
    QSqlDatabase db;
    explicit TOtherReader(const QString &file)
    {
        // BEGIN followed by a read leaves this connection holding SQLite's shared lock until the
        // destructor rolls back. A writer on the same file then cannot take the exclusive lock its
        // commit needs.
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other reader"));
        db.setDatabaseName(file);
        // qFatal stops the whole run if the lock cannot be taken, so the commit-failure test can
        // never pass without the lock being held.
        if (!db.open() || !QSqlQuery(db).exec(QStringLiteral("BEGIN"))
            || !QSqlQuery(db).exec(QStringLiteral("select count(*) from event")))
            qFatal("the other reader could not start");
    }
    // Ends the read transaction to release the lock. The member handle is reset before
    // removeDatabase, because Qt keeps a named connection that a live QSqlDatabase object still
    // refers to.
    ~TOtherReader()
    {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other reader"));
    }
};

// Gives an empty string when the file is missing or unreadable. A contains() check on a log that
// was never written is then simply false.
QString LogText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data supplies the rows for the slot
// of the same name, and cleanup runs after every test function.
class TestPipeline : public QObject {
    Q_OBJECT
private slots:
    // Tests change shared state such as frmMainState's scales and user weight, and the global
    // reference caches. Resetting after each one keeps a test's changes from leaking into the
    // next.
    void cleanup() { TTestProgramFolder::resetProgramState(); }

    // Every kind includes its bounds, as the dialogs' hints promise: 10 May
    // picked, "Between Dates" from 10 to 12 May.
    void filterIncludesItsBounds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("passes");
        const QDate may9(2007, 5, 9), may10(2007, 5, 10), may11(2007, 5, 11), may12(2007, 5, 12),
            may13(2007, 5, 13);
        QTest::newRow("before: the day before") << SEARCH_BEFORE_DATE << may9 << true;
        QTest::newRow("before: the picked day") << SEARCH_BEFORE_DATE << may10 << true;
        QTest::newRow("before: the day after") << SEARCH_BEFORE_DATE << may11 << false;
        QTest::newRow("after: the day before") << SEARCH_AFTER_DATE << may9 << false;
        QTest::newRow("after: the picked day") << SEARCH_AFTER_DATE << may10 << true;
        QTest::newRow("after: the day after") << SEARCH_AFTER_DATE << may11 << true;
        QTest::newRow("specified: the day before") << SEARCH_SPECIFIED_DATE << may9 << false;
        QTest::newRow("specified: the day") << SEARCH_SPECIFIED_DATE << may10 << true;
        QTest::newRow("specified: the day after") << SEARCH_SPECIFIED_DATE << may11 << false;
        QTest::newRow("between: the day before") << SEARCH_BETWEEN_DATES << may9 << false;
        QTest::newRow("between: first") << SEARCH_BETWEEN_DATES << may10 << true;
        QTest::newRow("between: inside") << SEARCH_BETWEEN_DATES << may11 << true;
        QTest::newRow("between: last") << SEARCH_BETWEEN_DATES << may12 << true;
        QTest::newRow("between: the day after") << SEARCH_BETWEEN_DATES << may13 << false;
        // 13 May lies outside the 10 to 12 May range and still passes, so "all" ignores both
        // bounds.
        QTest::newRow("all") << SEARCH_ALL_DATES << may13 << true;
    }
    void filterIncludesItsBounds()
    {
        QFETCH(int, kind);
        QFETCH(QDate, day);
        QFETCH(bool, passes);
        // Every row uses the same range. The before, after and specified kinds are checked against
        // 10 May, and between uses both dates.
        const TImportFilter filter{kind, QDate(2007, 5, 10), QDate(2007, 5, 12)};
        QCOMPARE(filter.Passes(day), passes);
    }

    void plannedRule_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("elapsed");
        QTest::addColumn<bool>("ownFormat");
        QTest::addColumn<int>("eventClass");
        QTest::addColumn<bool>("planned");
        // In short: an event counts as logged only when it is not after today and has both a
        // distance and a time. Own-format events of the Other class are also logged without
        // either, but still planned when in the future.
        const QDate today(2010, 6, 1), tomorrow(2010, 6, 2);
        const QString time = QStringLiteral("00:30:00.00"), zero = QStringLiteral("00:00:00.00");
        // The date is today itself, so a same-day event with distance and time counts as logged
        // and not planned.
        QTest::newRow("past, valid") << today << "5" << time << false << EVENT_CLASS_RUN << false;
        QTest::newRow("tomorrow") << tomorrow << "5" << time << false << EVENT_CLASS_RUN << true;
        QTest::newRow("no time") << today << "5" << zero << false << EVENT_CLASS_RUN << true;
        QTest::newRow("no distance") << today << "0" << time << false << EVENT_CLASS_RUN << true;
        // Own format plus EVENT_CLASS_OTHER is the only combination that lets a zero distance and
        // a zero time through as logged. The next row shows a Run in own format gets no such
        // allowance.
        QTest::newRow("own, Other, no time") << today << "0" << zero << true << EVENT_CLASS_OTHER << false;
        QTest::newRow("own, Run, no time") << today << "5" << zero << true << EVENT_CLASS_RUN << true;
        QTest::newRow("own, Other, tomorrow") << tomorrow << "0" << zero << true << EVENT_CLASS_OTHER << true;
    }
    void plannedRule()
    {
        QFETCH(QDate, date);
        QFETCH(QString, distance);
        QFETCH(QString, elapsed);
        QFETCH(bool, ownFormat);
        QFETCH(int, eventClass);
        QFETCH(bool, planned);
        // A fixed moment rather than the clock keeps "today" and "tomorrow" in the rows true
        // whenever the test runs.
        const QDateTime now(QDate(2010, 6, 1), QTime(12, 0));
        QCOMPARE(IsPlannedImport(now, date, distance, elapsed, ownFormat, eventClass), planned);
    }

    void zoneConversion_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QTime>("time");
        // New York is UTC-4 in July, so 12:30Z gives 8:30. The winter row is UTC-5 and gives 7:30.
        QTest::newRow("New York summer") << "America/New_York" << "2007-07-04T12:30:00Z" << QDate(2007, 7, 4)
                                         << QTime(8, 30);
        QTest::newRow("New York winter") << "America/New_York" << "2007-01-15T12:30:00Z" << QDate(2007, 1, 15)
                                         << QTime(7, 30);
        // Sydney is UTC+10 in its July winter, so 12:30Z gives 22:30. In January it is UTC+11 and
        // gives 23:30.
        QTest::newRow("Sydney winter") << "Australia/Sydney" << "2007-07-04T12:30:00Z" << QDate(2007, 7, 4)
                                       << QTime(22, 30);
        QTest::newRow("Sydney summer") << "Australia/Sydney" << "2007-01-15T12:30:00Z"
                                                 << QDate(2007, 1, 15) << QTime(23, 30);
        // Kolkata is UTC+5:30, so 12:30Z gives 18:00. QTime comparison includes milliseconds, so
        // the .500 fraction must be dropped for this row to pass.
        QTest::newRow("Kolkata, half hour") << "Asia/Kolkata" << "2007-07-04T12:30:00.500Z" << QDate(2007, 7, 4)
                                            << QTime(18, 0);
        QTest::newRow("UTC") << "UTC" << "2007-07-04T12:30:00Z" << QDate(2007, 7, 4) << QTime(12, 30);
        // 23:30Z plus 5:30 is 05:00, which crosses both midnight and the year into 1 January 2008.
        QTest::newRow("Kolkata across midnight") << "Asia/Kolkata" << "2007-12-31T23:30:00Z" << QDate(2008, 1, 1)
                                                 << QTime(5, 0);
        // 02:15:09Z minus 5 hours is 21:15:09 on the previous day. In 2007, a non-leap year, that
        // day is 28 February.
        QTest::newRow("New York back a day") << "America/New_York" << "2007-03-01T02:15:09Z" << QDate(2007, 2, 28)
                                             << QTime(21, 15, 9);
    }
    void zoneConversion()
    {
        QFETCH(QString, zone);
        QFETCH(QString, stamp);
        QFETCH(QDate, day);
        QFETCH(QTime, time);
        TImportFixture f;
        TImportContext c = f.context();
        // The zone is built from its IANA id. isValid is checked so that missing zone data fails
        // the row outright instead of comparing against a conversion in an invalid zone.
        c.ImportTimeZoneOffset = QTimeZone(zone.toLatin1());
        QVERIFY(c.ImportTimeZoneOffset.isValid());
        TImportPipeline pipeline(c);
        QDate gotDay;
        QTime gotTime;
        // The stamp is parsed and converted into the context's zone. The bool reports whether the
        // stamp could be read, and the day and time come back through the reference arguments.
        QVERIFY(pipeline.ParseLapDateTime(stamp, gotDay, gotTime));
        QCOMPARE(gotDay, day);
        QCOMPARE(gotTime, time);
    }

    // A zone's entry carries its standard offset, also while daylight saving
    // is in force, and offsets off the whole hour.
    void zoneEntries_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("display");
        QTest::addColumn<int>("offset");
        // The reference moment is in July, when New York runs at UTC-4. The entry must still show
        // the standard -05:00 and -300 minutes.
        QTest::newRow("New York in summer") << QByteArray("America/New_York")
                                            << "America/New_York (UTC-05:00)" << -300;
        // 330 minutes is the +05:30 offset, which checks that offsets off the whole hour keep
        // their minutes.
        QTest::newRow("Kolkata") << QByteArray("Asia/Kolkata") << "Asia/Kolkata (UTC+05:30)" << 330;
        QTest::newRow("UTC") << QByteArray("UTC") << "UTC (UTC+00:00)" << 0;
    }
    void zoneEntries()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, display);
        QFETCH(int, offset);
        // A summer moment is chosen so that the New York row exercises the daylight-saving case.
        const QDateTime july(QDate(2007, 7, 4), QTime(12, 0), QTimeZone::utc());
        const TTimeZoneStructure entry = CreateTimeZoneObject(zone, QTimeZone(zone), july);
        QCOMPARE(entry.zoneId, zone);
        QCOMPARE(entry.displayName, display);
        QCOMPARE(entry.offset, offset);
        QVERIFY(!entry.flag);
    }

    // The bad event's date and time are null, so its stamp is the only source for them. The
    // unparseable stamp fails that event alone, and the following event is still stored with the
    // day taken from its stamp.
    void unreadableStampFailsOnlyItsEvent()
    {
        TImportFixture f;
        TImportPipeline pipeline(f.context());
        TImportedEvent bad = Run(QDate(), QTime(), QStringLiteral("3"));
        bad.utcStamp = QStringLiteral("2007-13-45T99:00:00Z");
        bad.notes = QStringLiteral("bad stamp");
        TImportedEvent good = Run(QDate(), QTime(), QStringLiteral("3"));
        good.utcStamp = QStringLiteral("2007-07-04T12:30:00Z");
        QCOMPARE(pipeline.Submit(bad), TImportPipeline::Failed);
        QCOMPARE(pipeline.Submit(good), TImportPipeline::Stored);
        const TImportResult r = pipeline.TakeResult();
        QCOMPARE(r.failedCount, 1);
        QCOMPARE(int(r.imported.size()), 1);
        QCOMPARE(r.imported[0].evt_date, QDate(2007, 7, 4));
        QVERIFY(r.errorLogWritten);
        const QString log = LogText(r.errorLogPath);
        // The log keeps the raw stamp text as the start time, because no converted time exists for
        // a failed stamp.
        QVERIFY(log.contains(QStringLiteral("Event Start Time:\t2007-13-45T99:00:00Z")));
        QVERIFY(log.contains(QStringLiteral("Event Notes:\t\tbad stamp")));
    }

    void duplicateAnswersHoldForTheImport()
    {
        TImportFixture f;
        const QList<TImportedEvent> events = {Run(QDate(2007, 5, 1), QTime(6, 0), QStringLiteral("3")),
                                              Run(QDate(2007, 5, 2), QTime(6, 0), QStringLiteral("4")),
                                              Run(QDate(2007, 5, 3), QTime(6, 0), QStringLiteral("5"))};
        // Each call makes a fresh pipeline, so prompt answers last for one import only. That is
        // what lets the third import ask again after No to All.
        auto importAll = [&] {
            TImportPipeline pipeline(f.context());
            for (const TImportedEvent &e : events)
                pipeline.Submit(e);
            return pipeline.TakeResult();
        };
        // Into an empty data file nothing matches, so all three are stored without a question.
        QCOMPARE(int(importAll().imported.size()), 3);
        QVERIFY(f.prompt.questions.isEmpty());

        // No to All at the first duplicate: nothing more is asked or stored.
        f.prompt.answers = {TImportPrompt::DuplicateNoToAll};
        TImportResult r = importAll();
        QCOMPARE(f.prompt.questions.size(), 1);
        QCOMPARE(int(r.imported.size()), 0);
        QCOMPARE(r.duplicateCount, 3);
        // The question shows the stored event as an MM/dd/yyyy date, a 12-hour time and the
        // distance with the fixture's mile unit.
        QVERIFY(f.prompt.questions[0].contains(QStringLiteral("\tDate:\t\t05/01/2007")));
        QVERIFY(f.prompt.questions[0].contains(QStringLiteral("\tTime:\t\t6:00 AM")));
        QVERIFY(f.prompt.questions[0].contains(QStringLiteral("\tDistance:\t3 Mile(s)")));

        // A new import asks again: No, then Yes to All.
        f.prompt.questions.clear();
        // No skips 1 May. Yes to All then stores 2 and 3 May, asking only once more. The table
        // holds the first three plus these two, which makes five.
        f.prompt.answers = {TImportPrompt::DuplicateNo, TImportPrompt::DuplicateYesToAll};
        r = importAll();
        QCOMPARE(f.prompt.questions.size(), 2);
        QCOMPARE(int(r.imported.size()), 2);
        QCOMPARE(TableCount(f.db.db(), QStringLiteral("event")), 5);
    }

    // 2 June 2010 counts as future for the fixture's context, as the plannedCount of 1 and
    // EVENT_PLANNED show. The second pipeline's event differs only in start time and is still
    // reported as Duplicate.
    void plannedDuplicatesMatchPlannedEvents()
    {
        TImportFixture f;
        // An event of tomorrow is planned; its duplicate is found by day and
        // distance whatever its start time.
        TImportPipeline first(f.context());
        QCOMPARE(first.Submit(Run(QDate(2010, 6, 2), QTime(6, 0), QStringLiteral("3"))), TImportPipeline::Stored);
        QCOMPARE(first.Result().plannedCount, 1);
        QCOMPARE(first.Result().imported[0].evt_type, EVENT_PLANNED);
        TImportPipeline second(f.context());
        QCOMPARE(second.Submit(Run(QDate(2010, 6, 2), QTime(9, 0), QStringLiteral("3"))), TImportPipeline::Duplicate);
    }

    // An event stored in miles is recognised when it comes back in
    // kilometres (a file in km, the program's own export after a switch to
    // metric), at the precision its texts carry; another user's is not.
    void duplicatesAcrossUnits_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("imported");
        QTest::addColumn<bool>("planned");
        QTest::addColumn<bool>("duplicate");
        // 3.11 miles is 5.00506 km. At two places that is 5.01, and at one place 5.0, which "5"
        // and "5.0" match. "5.2" and "6" match neither, so those events are stored.
        QTest::newRow("logged 2 places") << "3.11" << "5.01" << false << true;
        QTest::newRow("logged, 1 place") << "3.11" << "5" << false << true;
        QTest::newRow("logged, other distance") << "3.11" << "5.2" << false << false;
        QTest::newRow("planned") << "3.11" << "5.0" << true << true;
        QTest::newRow("planned, other distance") << "3.11" << "6" << true << false;
    }
    void duplicatesAcrossUnits()
    {
        QFETCH(QString, stored);
        QFETCH(QString, imported);
        QFETCH(bool, planned);
        QFETCH(bool, duplicate);
        TImportFixture f;
        // Planned rows use a date after the fixture's present so the miles event is stored as
        // planned. Logged rows use a past date.
        const QDate day = planned ? QDate(2010, 6, 20) : QDate(2007, 5, 1);
        {
            TImportPipeline miles(f.context());
            QCOMPARE(miles.Submit(Run(day, QTime(6, 0), stored)), TImportPipeline::Stored);
        }
        // The km pipeline's context is taken after this switch, so its imported texts are read as
        // kilometres.
        TMainState &state = frmMainState();
        state.DefaultMeasurementScale = MEASURE_METRIC;
        state.DistanceScaleID = ScaleId("SCALE_DISTANCE_KM");
        // Answering No keeps a recognised duplicate from being stored. The question count then
        // shows whether the match was found.
        f.prompt.answers = {TImportPrompt::DuplicateNo};
        TImportPipeline km(f.context());
        QCOMPARE(km.Submit(Run(day, QTime(6, 0), imported)),
                 duplicate ? TImportPipeline::Duplicate : TImportPipeline::Stored);
        QCOMPARE(f.prompt.questions.size(), duplicate ? 1 : 0);
        // The same event for another user is that user's own.
        f.db.addUser(QStringLiteral("Sam"));
        TImportPipeline sam(f.context());
        QCOMPARE(sam.Submit(Run(day, QTime(6, 0), imported)), TImportPipeline::Stored);
    }

    void failedStoreInTheMiddle()
    {
        TImportFixture f;
        // The data file refuses the middle event's weather row: the whole event
        // is rolled back, the others are stored and counted.
        f.db.db().RunSQL(QStringLiteral("create trigger refuse before insert on event_weather "
                                        "when new.ew_measurement = 99 begin select raise(abort, 'refused'); end"));
        TImportPipeline pipeline(f.context());
        TImportedEvent a = Run(QDate(2007, 5, 1), QTime(6, 0), QStringLiteral("3"));
        TImportedEvent b = Run(QDate(2007, 5, 2), QTime(6, 0), QStringLiteral("4"));
        b.temperature = QStringLiteral("99");
        b.notes = QStringLiteral("the refused one");
        TImportedEvent c = Run(QDate(2007, 5, 3), QTime(6, 0), QStringLiteral("5"));
        c.temperature = QStringLiteral("72");
        QCOMPARE(pipeline.Submit(a), TImportPipeline::Stored);
        QCOMPARE(pipeline.Submit(b), TImportPipeline::Failed);
        QCOMPARE(pipeline.Submit(c), TImportPipeline::Stored);
        const TImportResult r = pipeline.TakeResult();
        QCOMPARE(int(r.imported.size()), 2);
        QCOMPARE(r.failedCount, 1);
        // Positive, increasing ids show each event got its row in order. Event b's rolled-back
        // insert left no row, since no event with distance '4' exists.
        QVERIFY(r.imported[0].evt_id > 0 && r.imported[1].evt_id > r.imported[0].evt_id);
        QCOMPARE(TableCount(f.db.db(), QStringLiteral("event")), 2);
        QCOMPARE(QueryCount(f.db.db(), QStringLiteral("select count(*) from event where evt_distance = '4'")), 0);
        QCOMPARE(TableCount(f.db.db(), QStringLiteral("event_weather")), 1);
        // The one weather row left belongs to c. It carries the Fahrenheit scale, the unit its
        // temperature text was taken in.
        QCOMPARE(QueryCell(f.db.db(), QStringLiteral("select ew_scale_id from event_weather")),
                 QString::number(ScaleId("SCALE_TEMP_FAHR")));
        QVERIFY(LogText(r.errorLogPath).contains(QStringLiteral("the refused one")));
    }

    // File contents that the store could not read back are refused by it:
    // such an event fails alone, goes to the error log, and the import goes on.
    void unreadableEventFailsAndTheImportGoesOn()
    {
        TImportFixture f;
        TImportPipeline pipeline(f.context());
        // An elapsed time with three-digit hours, an unreadable time and year 10000 each fail. The
        // fourth, ordinary event shows the import carries on after them.
        TImportedEvent longTime = Run(QDate(2007, 5, 1), QTime(6, 0), QStringLiteral("3"), QStringLiteral("123:00:00.00"));
        longTime.notes = QStringLiteral("three-digit hours");
        TImportedEvent unreadable = Run(QDate(2007, 5, 2), QTime(6, 0), QStringLiteral("4"));
        unreadable.elapsed = QStringLiteral("00:3x:00.00");
        unreadable.notes = QStringLiteral("unreadable time");
        TImportedEvent farAway = Run(QDate(10000, 1, 1), QTime(6, 0), QStringLiteral("5"));
        farAway.notes = QStringLiteral("year 10000");
        QCOMPARE(pipeline.Submit(longTime), TImportPipeline::Failed);
        QCOMPARE(pipeline.Submit(unreadable), TImportPipeline::Failed);
        QCOMPARE(pipeline.Submit(farAway), TImportPipeline::Failed);
        QCOMPARE(pipeline.Submit(Run(QDate(2007, 5, 3), QTime(6, 0), QStringLiteral("6"))), TImportPipeline::Stored);
        const TImportResult r = pipeline.TakeResult();
        QCOMPARE(r.failedCount, 3);
        QCOMPARE(int(r.imported.size()), 1);
        QCOMPARE(TableCount(f.db.db(), QStringLiteral("event")), 1);
        const QString log = LogText(r.errorLogPath);
        // Each failed event's notes must appear in the log, which checks that all three were
        // written and not just the first.
        for (const char *notes : {"three-digit hours", "unreadable time", "year 10000"})
            QVERIFY2(log.contains(QString::fromLatin1(notes)), notes);
    }

    // A file whose commit fails keeps nothing: neither in the data file nor in
    // the caches, so the next import cannot point at rows that do not exist.
    void failedCommitLeavesNothingInTheCaches()
    {
        TImportFixture f;
        // A 20 ms busy timeout makes the blocked commit give up almost at once instead of waiting
        // out the default.
        f.db.db().RunSQL(QStringLiteral("PRAGMA busy_timeout = 20"));
        // Cache sizes are taken before the import so the end of the test can show nothing was
        // added to or reloaded into them.
        const size_t courses = gblCourseInfo.size(), types = gblEventTypes.size(), gear = gblGearInfo.size();
        std::unique_ptr<TOtherReader> other;
        TScriptedImporter importer;
        importer.read = [&](TImportPipeline &pipeline) {
            TImportedEvent e = Run(QDate(2007, 5, 1), QTime(6, 0), QStringLiteral("3"));
            const TImportContext &context = pipeline.Context();
            e.courseId = ImportCourseID(context, QStringLiteral("Hill loop"), e.distance, context.distanceScaleId);
            e.eventTypeId = context.FindOrCreateEventType(QStringLiteral("Hill Repeats"), QString(), EVENT_CLASS_RUN);
            e.gearName = ImportShoes(context, QStringLiteral("Racers"), context.distanceScaleId);
            // The new course, type and gear are visible through the pipeline's context during the
            // import. Later checks show the global lookups never see them.
            QVERIFY(e.courseId > 0 && context.EventTypeID(QStringLiteral("Hill Repeats")) > 0 && e.gearName == "Racers");
            QCOMPARE(pipeline.Submit(e), TImportPipeline::Stored);
            // The reader takes its lock after the event is stored but before RunImport commits.
            // Only the commit fails, and the whole file is then expected to be discarded.
            other = std::make_unique<TOtherReader>(f.db.db().ConnectPath());
        };
        const TImportResult failed = RunImport(importer, QString(), f.context());
        // The lock is released at once so that the second import's commit can succeed.
        other.reset();
        QVERIFY(!failed.fileError.isEmpty());
        QCOMPARE(int(failed.imported.size()), 0);
        QCOMPARE(TableCount(f.db.db(), QStringLiteral("event")), 0);
        QCOMPARE(GetCourseID(QStringLiteral("Hill loop")), -1);
        QCOMPARE(GetEventTypeID(QStringLiteral("Hill Repeats")), -1);
        // Gear is looked up by the upper-case name.
        // referenceDataMadeByAFileIsFoundByItsLaterEvents shows that finds "Racers", so -1 here
        // means the gear is absent.
        QCOMPARE(GetGearID(QStringLiteral("RACERS")), -1);
        // Nothing was reloaded: the caches are as they were before the import.
        QCOMPARE(gblCourseInfo.size(), courses);
        QCOMPARE(gblEventTypes.size(), types);
        QCOMPARE(gblGearInfo.size(), gear);

        // The next import creates another course; every stored event points
        // at a course, a type and gear that exist with the names it was given.
        importer.read = [&](TImportPipeline &pipeline) {
            TImportedEvent e = Run(QDate(2007, 5, 2), QTime(6, 0), QStringLiteral("4"));
            e.courseId = ImportCourseID(pipeline.Context(), QStringLiteral("River path"), e.distance,
                                        pipeline.Context().distanceScaleId);
            pipeline.Submit(e);
        };
        const TImportResult stored = RunImport(importer, QString(), f.context());
        QVERIFY2(stored.fileError.isEmpty(), qPrintable(stored.fileError));
        QCOMPARE(int(stored.imported.size()), 1);
        QCOMPARE(QueryCell(f.db.db(), QStringLiteral("select crs_name from course, event where crs_id = evt_crs_id")),
                 QStringLiteral("River path"));
        QCOMPARE(GetCourseNameValue(stored.imported[0].evt_crs_id), QStringLiteral("River path"));
        QCOMPARE(GetCourseID(QStringLiteral("Hill loop")), -1);
    }

    // Two events of one file naming the same new course, type and gear (in
    // any letter case) make each once and both point at it; the caches learn
    // of them at the commit, not while the import runs.
    void referenceDataMadeByAFileIsFoundByItsLaterEvents()
    {
        TImportFixture f;
        TScriptedImporter importer;
        bool cachesKnewEarly = false;
        importer.read = [&](TImportPipeline &pipeline) {
            const TImportContext &context = pipeline.Context();
            // The second spellings differ in letter case and by a leading or trailing space. Each
            // pair must still resolve to one new row.
            const QStringList courses{QStringLiteral("Hill loop"), QStringLiteral(" HILL LOOP")};
            const QStringList types{QStringLiteral("Hill Repeats"), QStringLiteral("hill repeats")};
            const QStringList shoes{QStringLiteral("Racers"), QStringLiteral("racers ")};
            for (int i = 0; i < 2; ++i) {
                TImportedEvent e = Run(QDate(2007, 5, 1 + i), QTime(6, 0), QStringLiteral("3"));
                e.courseId = ImportCourseID(context, courses[i], e.distance, context.distanceScaleId);
                e.eventTypeId = context.FindOrCreateEventType(types[i], QString(), EVENT_CLASS_RUN);
                e.gearName = ImportShoes(context, shoes[i], context.distanceScaleId);
                QCOMPARE(pipeline.Submit(e), TImportPipeline::Stored);
                // The global lookups are sampled after every submit. Any hit would mean the caches
                // learned of the new rows before the commit.
                cachesKnewEarly = cachesKnewEarly || GetCourseID(QStringLiteral("Hill loop")) > 0
                                  || GetEventTypeID(QStringLiteral("Hill Repeats")) > 0
                                  || GetGearID(QStringLiteral("RACERS")) > 0;
            }
        };
        // A named copy is kept so that its created counters can be read through the pointer after
        // RunImport.
        TImportContext context = f.context();
        const TImportResult r = RunImport(importer, QString(), context);
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        QVERIFY(!cachesKnewEarly);
        QCOMPARE(int(r.imported.size()), 2);
        QCOMPARE(context.created->courses, 1);
        QCOMPARE(context.created->eventTypes, 1);
        QCOMPARE(context.created->gear, 1);
        // Each name exists once in its table, as first spelled, even though the second event gave
        // a different spelling.
        QCOMPARE(QueryCount(f.db.db(), QStringLiteral("select count(*) from course where crs_name = ?"), {QStringLiteral("Hill loop")}), 1);
        QCOMPARE(QueryCount(f.db.db(), QStringLiteral("select count(*) from event_type where et_name = ?"), {QStringLiteral("Hill Repeats")}), 1);
        QCOMPARE(QueryCount(f.db.db(), QStringLiteral("select count(*) from gear where gear_name = ?"), {QStringLiteral("Racers")}), 1);

        const TEventInfoStructure &first = r.imported[0], &second = r.imported[1];
        QCOMPARE(first.evt_crs_id, GetCourseID(QStringLiteral("Hill loop")));
        QCOMPARE(second.evt_crs_id, first.evt_crs_id);
        QCOMPARE(first.evt_et_id, GetEventTypeID(QStringLiteral("Hill Repeats")));
        QCOMPARE(second.evt_et_id, first.evt_et_id);
        QCOMPARE(first.gear.size(), size_t(1));
        QCOMPARE(second.gear.size(), size_t(1));
        QCOMPARE(first.gear[0].gear_id, GetGearID(QStringLiteral("RACERS")));
        QCOMPARE(second.gear[0].gear_id, first.gear[0].gear_id);
        // Both events link to the one gear row, giving two event_gear rows for a single gear id.
        QCOMPARE(QueryCount(f.db.db(), QStringLiteral("select count(*) from event_gear where eg_gear_id = ?"),
                            {first.gear[0].gear_id}),
                 2);
    }

    // Another copy of the program deleted the import's user: the import ends
    // at the first event with one message; nothing of the file is kept and
    // nothing goes to the error log event by event.
    void deletedUserEndsTheImport()
    {
        TImportFixture f;
        const TImportContext context = f.context();
        // The user is deleted after the context was built for it, so the import starts with a user
        // that no longer exists.
        QVERIFY(f.db.db().Reference().DeleteUser(f.userId));
        int submitted = 0;
        TScriptedImporter importer;
        importer.read = [&](TImportPipeline &pipeline) {
            for (int day = 1; day <= 3; ++day) {
                TImportedEvent e = Run(QDate(2007, 5, day), QTime(6, 0), QStringLiteral("3"));
                e.courseId = ImportCourseID(pipeline.Context(), QStringLiteral("Loop %1").arg(day), e.distance,
                                            pipeline.Context().distanceScaleId);
                ++submitted;
                pipeline.Submit(e);
                // EventFailed after the submit checks that nothing is logged event by event once
                // the import has ended. failedCount stays 0 and no log file is made.
                pipeline.EventFailed(QStringLiteral("x"), 0, QString(), QStringLiteral("unreadable"));
                // Progress returning false is how the reader is told to stop. A submitted count of
                // 1 shows it returned false after the first event.
                if (!pipeline.Progress(day, 3))
                    break;
            }
        };
        const TImportResult r = RunImport(importer, QString(), context);
        QCOMPARE(submitted, 1);
        QVERIFY2(r.fileError.contains(QStringLiteral("no longer exists")), qPrintable(r.fileError));
        QCOMPARE(int(r.imported.size()), 0);
        QCOMPARE(r.failedCount, 0);
        QVERIFY(!QFile::exists(r.errorLogPath));
        QCOMPARE(TableCount(f.db.db(), QStringLiteral("event")), 0);
        // "Loop 1" was made during the import. It must be absent from both the cache and the
        // course table.
        QCOMPARE(GetCourseID(QStringLiteral("Loop 1")), -1);
        QCOMPARE(QueryCount(f.db.db(), QStringLiteral("select count(*) from course where crs_name = 'Loop 1'")), 0);
    }

    // A distance, time or lap count that the event editor would refuse fails
    // its event; the editor's largest values still come in.
    void editorLimitsFailTheEvent_data()
    {
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("elapsed");
        QTest::addColumn<int>("laps");
        QTest::addColumn<QString>("lapDistance");
        QTest::addColumn<QString>("lapTime");
        QTest::addColumn<bool>("stored");
        const QString time = QStringLiteral("00:30:00.00");
        // Rows cover the event distance, the elapsed time, the lap count and each lap's distance
        // and time. Lap rows use a lap distance of "0" so only the count can fail them.
        QTest::newRow("62 billion miles") << "62000000000" << time << 0 << "1" << time << false;
        QTest::newRow("just above the largest") << "100000.01" << time << 0 << "1" << time << false;
        QTest::newRow("not a number") << "abc" << time << 0 << "1" << time << false;
        QTest::newRow("100 hours") << "5" << "100:00:00.00" << 0 << "1" << time << false;
        QTest::newRow("100,000 laps") << "5" << time << 100000 << "0" << time << false;
        QTest::newRow("501 laps") << "5" << time << 501 << "0" << time << false;
        QTest::newRow("lap of 1e9") << "5" << time << 1 << "1e9" << time << false;
        QTest::newRow("lap of 150 hours") << "5" << time << 1 << "1" << "150:00:00.00" << false;
        // 100000, 99:59:59.99, 500 laps and a 200 lap distance are the largest values accepted,
        // and "100000.01" and 501 laps show each bound is exact.
        QTest::newRow("the largest of each") << "100000" << "99:59:59.99" << 500 << "200" << time << true;
    }
    void editorLimitsFailTheEvent()
    {
        QFETCH(QString, distance);
        QFETCH(QString, elapsed);
        QFETCH(int, laps);
        QFETCH(QString, lapDistance);
        QFETCH(QString, lapTime);
        QFETCH(bool, stored);
        TImportFixture f;
        TImportPipeline pipeline(f.context());
        TImportedEvent e = Run(QDate(2007, 5, 1), QTime(6, 0), distance, elapsed);
        e.notes = QStringLiteral("the big one");
        // One lap for each i from 1 to laps, each carrying the row's lap time and distance
        // together with the event's type and distance scale.
        for (int i = 1; i <= laps; ++i)
            e.laps.push_back(TEventLapStructure{0, 0, i, lapTime, {}, lapDistance, e.eventTypeId,
                                                f.context().distanceScaleId, 0.f, {}});
        QCOMPARE(pipeline.Submit(e), stored ? TImportPipeline::Stored : TImportPipeline::Failed);
        const TImportResult r = pipeline.TakeResult();
        QCOMPARE(r.failedCount, stored ? 0 : 1);
        QCOMPARE(TableCount(f.db.db(), QStringLiteral("event")), stored ? 1 : 0);
        // A stored event keeps all its laps, so the 500-lap row must leave 500 rows. A failed
        // event leaves none.
        QCOMPARE(TableCount(f.db.db(), QStringLiteral("event_lap")), stored ? laps : 0);
        // The notes show up in the log only for a failed event, since values that are left out do
        // not log the event itself.
        QCOMPARE(LogText(r.errorLogPath).contains(QStringLiteral("the big one")), !stored);
    }

    // A vital, calorie or weather value that cannot be or is out of range is
    // left out; the event comes in and the day's log names each value.
    void valuesOutOfRangeAreLeftOut()
    {
        TImportFixture f;
        TImportPipeline pipeline(f.context());
        TImportedEvent e = Run(QDate(2007, 5, 1), QTime(6, 0), QStringLiteral("3"));
        // INT_MAX and -3 as heart rates, 1e308 and "seven" as texts, and -50 calories and 200
        // degrees are all dropped. ev_hr_chron 150 and body fat 12.5 are kept, to show only the
        // bad values go.
        e.vitals.ev_hr_resting = 2147483647;
        e.vitals.ev_hr_max = -3;
        e.vitals.ev_hr_chron = 150;
        e.vitals.ev_weight = QStringLiteral("1e308");
        e.vitals.ev_sleep = QStringLiteral("seven");
        e.vitals.ev_body_fat = QStringLiteral("12.5");
        e.calories = -50;
        e.temperature = QStringLiteral("200");
        TImportedEvent own = Run(QDate(2007, 5, 2), QTime(6, 0), QStringLiteral("4"));
        own.ownFormat = true;
        own.vitals.ev_hr_in_zone = 251;
        own.calories = 1e9f;
        // Humidity 150 and the winds text "9" are dropped. The 20 Celsius reading is kept, so
        // exactly one weather row remains for this event.
        own.weather = {{0, QStringLiteral("150"), ScaleId("SCALE_HUMIDITY")},
                       {0, QStringLiteral("20"), ScaleId("SCALE_TEMP_CEL")},
                       {0, QStringLiteral("9"), ScaleId("SCALE_WINDS")}};
        QCOMPARE(pipeline.Submit(e), TImportPipeline::Stored);
        QCOMPARE(pipeline.Submit(own), TImportPipeline::Stored);
        const TImportResult r = pipeline.TakeResult();
        QCOMPARE(r.failedCount, 0);
        const int first = r.imported[0].evt_id, second = r.imported[1].evt_id;
        // Runs one query with the event id bound and returns its single cell as text.
        auto cell = [&](const char *sql, int id) { return QueryCell(f.db.db(), QString::fromLatin1(sql), {id}); };
        QCOMPARE(cell("select coalesce(ev_hr_resting, 'none') from event_vitals where ev_evt_id = ?", first), "none");
        QCOMPARE(cell("select coalesce(ev_hr_max, 'none') from event_vitals where ev_evt_id = ?", first), "none");
        QCOMPARE(cell("select ev_hr_chron from event_vitals where ev_evt_id = ?", first), "150");
        QCOMPARE(cell("select coalesce(ev_weight, 'none') from event_vitals where ev_evt_id = ?", first), "none");
        QCOMPARE(cell("select coalesce(ev_sleep, 'none') from event_vitals where ev_evt_id = ?", first), "none");
        QCOMPARE(cell("select ev_body_fat from event_vitals where ev_evt_id = ?", first), "12.5");
        // A dropped calorie value is stored as 0 rather than left null.
        QCOMPARE(cell("select evt_calories from event where evt_id = ?", first), "0");
        QCOMPARE(cell("select count(*) from event_weather where ew_evt_id = ?", first), "0");
        QCOMPARE(cell("select coalesce(ev_hr_in_zone, 'none') from event_vitals where ev_evt_id = ?", second), "none");
        QCOMPARE(cell("select evt_calories from event where evt_id = ?", second), "0");
        // group_concat over the event's weather rows shows just the Celsius reading, stored as
        // "20.0".
        QCOMPARE(cell("select group_concat(ew_measurement) from event_weather where ew_evt_id = ?", second), "20.0");
        QVERIFY(r.errorLogWritten);
        const QString log = LogText(r.errorLogPath);
        // Numbers appear bare and texts in quotes. 1e9f is written as 1000000000, its whole-number
        // value.
        for (const char *value : {"Resting heart rate 2147483647", "Maximum heart rate -3", "Weight \"1e308\"",
                                  "Hours of sleep \"seven\"", "Calories -50", "Temperature 200",
                                  "Heart rate in zone 251", "Calories 1000000000", "Humidity \"150\"", "\"9\""})
            QVERIFY2(log.contains(QString::fromLatin1(value)), value);
        // Values that were in range are not logged, so the average heart rate and body fat never
        // appear.
        QVERIFY(!log.contains(QStringLiteral("Average heart rate")));
        QVERIFY(!log.contains(QStringLiteral("Body fat")));
        QVERIFY(!log.contains(QStringLiteral("unable to be imported")));
    }

    // A conversion that fails inside an import fails its event only: no box
    // for each event, no zero stored in place of the value.
    void conversionFailureFailsItsEventOnly()
    {
        TImportFixture f;
        // The setting is undone by cleanup after this test.
        frmMainState().CurrentUserWeight = QStringLiteral("heavy");   // calories cannot be worked out
        // The first row has a distance and a time, so its calories must be worked out and fail.
        // The second has neither, so it needs no calories and is stored.
        const QString path = f.writeFile(QStringLiteral("runs.csv"),
                                         "05/10/2007,6:30:00,00:45:10.00,5.25,MILE,Long Run,General,first\n"
                                         "05/11/2007,6:30:00,00:00:00.00,0,MILE,Long Run,General,second\n");
        const TImporter importer = CreateImporterFor(path);
        QVERIFY(importer);
        const TImportResult r = RunImport(importer, path, f.context());
        QVERIFY2(r.fileError.isEmpty(), qPrintable(r.fileError));
        QCOMPARE(r.failedCount, 1);
        QCOMPARE(int(r.imported.size()), 1);   // the second needs no calories
        QCOMPARE(r.imported[0].evt_notes, QStringLiteral("second"));
        QVERIFY(LogText(r.errorLogPath).contains(QStringLiteral("Event Notes:\t\tfirst")));
        // No report was raised, so the failed conversion did not open a message for its event.
        QVERIFY(f.reports.reports.empty());
        // No event with distance 5.25 and zero calories exists, so the failed calorie value was
        // not stored as 0.
        QCOMPARE(QueryCount(f.db.db(), QStringLiteral("select count(*) from event where evt_calories = 0 "
                                                      "and evt_distance = '5.25'")),
                 0);
    }

    // Every event the import fails has its reason in the day's import log,
    // one the store refuses because it points at nothing included.
    void failedEventsLogTheirReason_data()
    {
        QTest::addColumn<int>("courseId");
        QTest::addColumn<int>("eventTypeId");
        QTest::addColumn<bool>("badLapTime");
        QTest::addColumn<QString>("reason");
        // 0: the fixture's own course or type.
        QTest::newRow("course that is gone") << 987654 << 0 << false << "The course of the event (number 987654) is no longer in the data file";
        QTest::newRow("event type that is gone") << 0 << 987655 << false
                                                 << "The event type of the event (number 987655) is no longer in the data file";
        QTest::newRow("lap time that cannot be read")
            << 0 << 0 << true << "The value cannot be read: Lap time \"1:x0\" (not a time).";
    }
    void failedEventsLogTheirReason()
    {
        QFETCH(int, courseId);
        QFETCH(int, eventTypeId);
        QFETCH(bool, badLapTime);
        QFETCH(QString, reason);
        TImportFixture f;
        TImportPipeline pipeline(f.context());
        TImportedEvent e = Run(QDate(2007, 5, 1), QTime(6, 0), QStringLiteral("3"));
        if (courseId != 0)
            e.courseId = courseId;
        if (eventTypeId != 0)
            e.eventTypeId = eventTypeId;
        if (badLapTime)
            e.Unreadable(TImportField::LapDuration, QStringLiteral("1:x0"), QStringLiteral("not a time"));
        QCOMPARE(pipeline.Submit(e), TImportPipeline::Failed);
        const TImportResult r = pipeline.TakeResult();
        QCOMPARE(TableCount(f.db.db(), QStringLiteral("event")), 0);
        const QString log = LogText(r.errorLogPath);
        QVERIFY2(log.contains(QStringLiteral("unable to be imported")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("Reason:\t\t") + reason), qPrintable(log));
    }

    // Values handed over as text follow their field: readable ones are
    // stored, unreadable ones left out (the event keeps what the importer
    // set) and named in the day's import log; the event comes in.
    void handedValuesFollowTheirField()
    {
        TImportFixture f;
        TImportPipeline pipeline(f.context());
        TImportedEvent e = Run(QDate(2007, 5, 1), QTime(6, 0), QStringLiteral("3"));
        // " 48 " is trimmed and stored. "fast" leaves the maximum rate at -1. "heavy" keeps the
        // weight of 70 set by Run.
        e.Hand(VitalField(&TVitalStatsStructure::ev_hr_resting), QStringLiteral(" 48 "));
        e.Hand(VitalField(&TVitalStatsStructure::ev_hr_max), QStringLiteral("fast"));
        e.Hand(VitalField(&TVitalStatsStructure::ev_weight), QStringLiteral("heavy"));   // keeps the 70 set above
        // "61,5" is accepted as readable and kept as the weather row's text exactly as handed.
        e.Hand(TImportField::Temperature, QStringLiteral("61,5"));
        // "0:20:00" is stored in the padded form 00:20:00.00.
        e.Hand(VitalField(&TVitalStatsStructure::ev_hr_time), QStringLiteral("0:20:00"));
        // An empty text counts as absent. Calories stay 0 and nothing about them is logged.
        e.Hand(TImportField::Calories, QString());   // absent
        e.Unreadable(TImportField::TrackHeartRate, QStringLiteral("1x"), QStringLiteral("not a whole number"));
        QCOMPARE(pipeline.Submit(e), TImportPipeline::Stored);
        const TImportResult r = pipeline.TakeResult();
        QCOMPARE(r.failedCount, 0);
        const TEventInfoStructure &stored = r.imported.at(0);
        QCOMPARE(stored.vitals.ev_hr_resting, 48);
        QCOMPARE(stored.vitals.ev_hr_max, -1);
        QCOMPARE(stored.vitals.ev_weight, QStringLiteral("70"));
        QCOMPARE(stored.vitals.ev_hr_time, QStringLiteral("00:20:00.00"));
        QCOMPARE(stored.weather.size(), size_t(1));
        QCOMPARE(stored.weather[0].text, QStringLiteral("61,5"));
        QCOMPARE(stored.evt_calories, 0.0f);
        const QString log = LogText(r.errorLogPath);
        QVERIFY2(!log.contains(QStringLiteral("unable to be imported")), qPrintable(log));
        for (const char *line : {"\tMaximum heart rate \"fast\" (not a whole number)", "\tWeight \"heavy\" (not a number)",
                                 "\tTrack heart rate \"1x\" (not a whole number)"})
            QVERIFY2(log.contains(QString::fromLatin1(line)), line);
        // A readable handed value is not logged, so "Resting" must not appear.
        QVERIFY(!log.contains(QStringLiteral("Resting")));
    }

    void errorLogAppendsBlocksOfTheDay()
    {
        QTemporaryDir dir;
        // The log lives in the given folder and is named after the day as yyyyMMdd.
        const QString path = ImportErrorLogPath(dir.path() + QLatin1Char('/'), QDate(2007, 5, 10));
        QVERIFY(path.endsWith(QStringLiteral("/20070510.log")));
        QVERIFY(WriteXMLImportError(path, QStringLiteral("first"), 2, QStringLiteral("one"), QStringLiteral("why")));
        QVERIFY(WriteXMLImportError(path, QStringLiteral("second"), 0, QString(), QString()));
        const QStringList lines = LogText(path).split(QLatin1Char('\n'));
        // The second write adds a second block after the first rather than replacing it.
        QCOMPARE(lines.count(QStringLiteral("******************** EVENT DATA ********************")), 2);
        QCOMPARE(lines[5], QStringLiteral("Number of Laps:\t\t2"));
        QCOMPARE(lines[7], QStringLiteral("Reason:\t\twhy"));
        // The closing line is 52 asterisks, the same width as the header: 20 stars, " EVENT DATA "
        // and 20 stars.
        QCOMPARE(lines[8], QString(52, QLatin1Char('*')));
        // The second block's start time comes after the first block has closed, which shows the
        // blocks follow each other in write order.
        QVERIFY(lines.indexOf(QStringLiteral("Event Start Time:\tsecond")) > 9);
        // A log that cannot be written is reported as not written.
        QVERIFY(!WriteXMLImportError(dir.path() + QStringLiteral("/missing/x.log"), QStringLiteral("x"), 0, {}, {}));
    }

    void distanceTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        // The float 5.2f widens to about 5.1999998 and must still read as 5.2.
        QTest::newRow("float noise") << double(5.2f) << 1 << "5.2";
        // 5.25 is exact in binary, so this is a true tie, and it goes to the even digit, giving
        // 5.2.
        QTest::newRow("tie to even down") << 5.25 << 1 << "5.2";
        QTest::newRow("tie to even up") << 5.35 << 1 << "5.3";   // 5.35 lies below the tie
        // Trailing zeros are dropped, so 2.0 at two places reads "2".
        QTest::newRow("whole") << 2.0 << 2 << "2";
        QTest::newRow("two decimals") << 3.10686 << 2 << "3.11";
        // -0.001 rounds to zero and must read "0" without a minus sign.
        QTest::newRow("zero") << -0.001 << 2 << "0";
    }
    void distanceTexts()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(ImportDistanceText(value, decimals), text);
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestPipeline)
#include "test_pipeline.moc"
